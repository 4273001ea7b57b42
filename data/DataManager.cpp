/*
 * Loads the six save records from the settings store into memory, and writes them back there as
 * JSON. Instance() finds the scene component and runs Init once for it, which prepares the tables;
 * the records keep their member defaults until GetAllData runs. Each record then passes through
 * LoadRecord, which either repairs the parsed one or builds a default. A full save puts all six
 * into one batch, and two flags shared with WriteDefaultAtOnce decide what is logged about a full
 * device.
 */
#include "data/DataManager.hpp"

#include "engine/datetime.hpp"
#include "engine/device.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "framework/GameTrace.hpp"
#include "framework/TipManger.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {
// The store key of a record: "BagData" becomes "BagData.txt". Loading and saving both build their
// keys here, so they meet at the same entry.
std::string Key(std::string_view name) { return std::string(name) + ".txt"; }
}  // namespace

// The three addresses are joined once, at construction; assigning simpleDataServer later does not
// change them.
DataManager::DataManager()
    : serverDataInitUrl(simpleDataServer + "/simple-data/init"),
      serverDataSelectUrl(simpleDataServer + "/simple-data/select"),
      serverDataSaveUrl(simpleDataServer + "/simple-data/save") {}

// Looked up in the current world on each call, so no store of a former world is held on to.
engine::SettingsStore& DataManager::Store() { return engine::World::Current().store(); }

// Returns null, after logging, when the scene lacks the object or its component. Nothing is
// remembered in that case, so the next call searches again.
DataManager* DataManager::Instance() {
  if (DataManager* held = m_Instance.get()) return held;
  engine::GameObject* go = engine::World::Current().Find("DataManager");
  DataManager* dm = go ? go->GetComponent<DataManager>() : nullptr;
  if (!dm) {
    engine::log::Error("the start scene has no object \"DataManager\" with its component");
    return nullptr;
  }
  // Set before Init runs: a call to Instance() made during Init then gets this object instead of
  // starting a second Init.
  m_Instance = dm;
  dm->Init();
  return dm;
}

void DataManager::Init() {
  engine::World& world = engine::World::Current();
  world.DontDestroyOnLoad(&gameObject());
  gameObject().AddComponent<TipManger>().Init();
  InitAll();
  // Comes after InitAll because the check reads this manager's tables. Problems are kept and
  // logged here, but Init itself does not stop on them.
  tableProblems = ValidateTables(*this);
  for (const auto& p : tableProblems) engine::log::Error("table data: {}", p);
  GameTrace::Note(fmt::format("tables indexed ({} problems)", tableProblems.size()));
}

// Replaces all six records in memory with what the store holds, so changes not yet saved are lost
// on a repeated call. StartUpWriteRefused passes through, and getDataSuccess is then not called.
void DataManager::GetAllData() {
  allSimpleDataInit = AllSimpleData{};
  allSimpleDataInit.simpleDatas = std::vector<SimpleData>{};
  CheckToSetData();
  if (getDataSuccess) getDataSuccess();
}

// Reads and parses one record and hands it to callBack, or hands over an empty optional when there
// is none to use. The call happens before this method returns, which lets LoadRecord capture its
// arguments by reference.
template <class T>
void DataManager::GetDataBySteamAsset(std::string_view name, const std::function<void(std::optional<T>)>& callBack) {
  const std::string key = Key(name);
  std::string text = LoadData<std::string>(key);
  std::optional<T> record;
  try {
    record = engine::json::FromJson<T>(text);
  } catch (const std::exception& e) {
    // An unreadable record must not lock the player out: keep its text aside and use the default.
    const std::string backup = fmt::format("{}.unreadable.{}", key, engine::World::Current().clock().UnixMillis());
    // The clock value in the backup key keeps copies made at different times apart: at 5000 ms the
    // key is "BagData.txt.unreadable.5000".
    try {
      Store().SetString(backup, text);
    } catch (const engine::StoreError& refused) {
      // Without the copy, the default's first save would overwrite the only text there is.
      throw StartUpWriteRefused(fmt::format("save record \"{}\" is unreadable ({}), and its copy {}; nothing is changed",
                                            key, e.what(), RefusedWrite(backup, text.size(), refused)));
    }
    engine::log::Error("save record \"{}\" is unreadable ({}); its default is used and the stored text is kept under \"{}\"",
                       key, e.what(), backup);
    record.reset();
  }
  GameTrace::Note(fmt::format("{} {}", key, record ? "loaded" : "created"));
  // Outside the try block, so an exception from a repair or a default maker is not mistaken for
  // unreadable text.
  callBack(std::move(record));
}

template <class T, class MakeDefault>
void DataManager::LoadRecord(std::string_view name, T& field, MakeDefault makeDefault) {
  GetDataBySteamAsset<T>(name, [&](std::optional<T> data) {
    if (data) {
      // Noted only for a record that parsed; this list is what WasLoadedFromStore answers from.
      loadedFromStore.emplace_back(name);
      field = std::move(*data);
      field.RepairAfterLoad();
      return;
    }
    // Starts from a fresh T because makeDefault may set only some members; the others must not
    // keep values from an earlier load.
    field = T();
    makeDefault(field);
  });
}

// Expects the bare name without ".txt". Before the first load the answer is false for every name.
bool DataManager::WasLoadedFromStore(std::string_view name) const {
  for (const std::string& n : loadedFromStore)
    if (n == name) return true;
  return false;
}

void DataManager::CheckToSetData() {
  // Without this, a name from an earlier load would still count as loaded after its record had to
  // be made new.
  loadedFromStore.clear();
  LoadRecord("PlayerData", playerData, [](PlayerData& p) {
    engine::World& world = engine::World::Current();
    // Device identifier followed by the time in milliseconds: "abc" at 5000 gives "abc5000".
    p.playerID = world.device().uniqueIdentifier + std::to_string(GetCurrentUnixTimestampMillis());
    p.power = 30;
    // Repeats the amount set just above; the two have to be changed together. A loaded record does
    // not come through here, so nothing is passed on for it.
    TDAnalyticsManager::instance().One_Power_Number(30);
    p.isDebris = true;
    // Both volumes have a member default of 0, so a new record needs them set.
    p.AudioVolme = 1.0f;
    p.MusicVolme = 1.0f;
    p.isZhenDong = true;
    p.Version = "";
    p.AcitveTime = world.clock().LocalNow().ToGeneralString();
    // Present but empty: the member default is null, and RepairAfterLoad gives a loaded record the
    // same shape.
    p.boxRewardLevelRecord = engine::IntDict<std::vector<bool>>{};
    p.boxRewardLevelToId = engine::IntDict<std::vector<int>>{};
  });
  LoadRecord("BagData", bagData, [](BagData& b) { b.Init(); });
  LoadRecord("EndLessDate", endLessDate, [](EndLessDate& e) { e.Init(); });
  // These three defaults are written at once, each on its own, outside any batch; the others
  // wait for the first save. A kill between them leaves one to three records, and the next
  // start makes the missing ones again, so nothing is lost.
  LoadRecord("ContinueToChallengeDate", continueToChallengeDate, [this](ContinueToChallengeDate& c) {
    WriteDefaultAtOnce("ContinueToChallengeDate", engine::json::ToJson(c));
  });
  LoadRecord("BuryingPointDate", buryingPointDate,
             [this](BuryingPointDate& b) { WriteDefaultAtOnce("BuryingPointDate", engine::json::ToJson(b)); });
  LoadRecord("OtherGameData", otherGameData,
             [this](OtherGameData& o) { WriteDefaultAtOnce("OtherGameData", engine::json::ToJson(o)); });
}

// Catches only StoreError; other exceptions reach the caller of the load.
void DataManager::WriteDefaultAtOnce(std::string_view name, const std::string& text) {
  const std::string key = Key(name);
  try {
    SaveData(key, text);
  } catch (const engine::StoreError& e) {
    // Nothing was stored under the key, so nothing is lost: the game plays on with the record in
    // memory, as it does when the device fills up during play, and every save tries again.
    engine::log::Error("the new record {}; it is kept in memory and the next save tries again",
                       RefusedWrite(key, text.size(), e));
    // The first flag keeps SaveData from reporting the full device again, the second makes the
    // next successful save log that saving works.
    if (e.diskFull) diskFullReported_ = saveFailedForRoom_ = true;
  }
}

// The size is divided down to whole KB and one is added, so the text never asks for 0 KB: 1023
// bytes give 1, 1024 give 2, 5000 give 5.
std::string DataManager::RefusedWrite(std::string_view key, size_t bytes, const engine::StoreError& e) {
  if (e.diskFull)
    return fmt::format("\"{}\" could not be written: the device is full; about {} KB of free space is needed", key,
                       bytes / 1024 + 1);
  return fmt::format("\"{}\" could not be written ({})", key, e.what());
}

void DataManager::SaveData(bool /*isToSever*/) {
  // All six land together or not at all; a failed save keeps the previous one whole.
  try {
    // Opened on the same store the six methods below write to. An exception before Commit leaves
    // the previous save in place.
    engine::StoreBatch batch(Store());
    SavePlayerData(playerData);
    SaveBagData(bagData);
    SaveEndLessData(endLessDate);
    SaveContinueToChallengeDate(continueToChallengeDate);
    SaveBuryingPointDate(buryingPointDate);
    SaveOtherGameData(otherGameData);
    batch.Commit();
    // Has to be tested before the next line clears it.
    if (saveFailedForRoom_) engine::log::Info("saving the records works again");
    saveFailedForRoom_ = false;
  } catch (const engine::StoreError& e) {
    // Failures other than a full device are logged each time. For a full one, three refused saves
    // in a row give a single error, and a later full spell in the same run gives none.
    if (!e.diskFull) {
      engine::log::Error("saving the records failed ({}); the previous save is kept", e.what());
    } else if (!diskFullReported_) {
      // Every save would say the same; the records stay in memory and each later save tries again.
      diskFullReported_ = true;
      engine::log::Error(
          "saving the records failed: the device is full; about {} KB of free space is needed. The previous save "
          "is kept, and the next save tries again",
          RecordsSize() / 1024 + 1);
    }
    // A failure for another reason clears the flag, so the next good save is not announced.
    saveFailedForRoom_ = e.diskFull;
  } catch (const std::exception& e) {
    engine::log::Error("saving the records failed ({}); the previous save is kept", e.what());
  }
}

// Must cover the same six records as SaveData. Keys and the store's own overhead are not counted,
// hence the "about" in the message.
size_t DataManager::RecordsSize() const {
  return engine::json::ToJson(playerData).size() + engine::json::ToJson(bagData).size() +
         engine::json::ToJson(endLessDate).size() + engine::json::ToJson(continueToChallengeDate).size() +
         engine::json::ToJson(buryingPointDate).size() + engine::json::ToJson(otherGameData).size();
}

// The names in these six methods must match those in CheckToSetData, or the next start would not
// find what was saved. Called outside SaveData, they let a StoreError reach the caller.
void DataManager::SavePlayerData(const PlayerData& data) { SaveData(Key("PlayerData"), engine::json::ToJson(data)); }
void DataManager::SaveBagData(const BagData& data) { SaveData(Key("BagData"), engine::json::ToJson(data)); }
void DataManager::SaveEndLessData(const EndLessDate& data) { SaveData(Key("EndLessDate"), engine::json::ToJson(data)); }
void DataManager::SaveContinueToChallengeDate(const ContinueToChallengeDate& data) {
  SaveData(Key("ContinueToChallengeDate"), engine::json::ToJson(data));
}
void DataManager::SaveBuryingPointDate(const BuryingPointDate& data) {
  SaveData(Key("BuryingPointDate"), engine::json::ToJson(data));
}
void DataManager::SaveOtherGameData(const OtherGameData& data) {
  SaveData(Key("OtherGameData"), engine::json::ToJson(data));
}

int64_t DataManager::GetCurrentUnixTimestampMillis() { return engine::World::Current().clock().UnixMillis(); }

// getDataSuccess is called in every outcome handled here, also when the answer is unreadable or
// its code is not 200.
void DataManager::OnInitToSever(const std::string& obj) {
  std::optional<Result> result;
  try {
    result = engine::json::FromJson<Result>(obj);
  } catch (const std::exception& e) {
    engine::log::Error("cloud save answer is unreadable: {}", e.what());
  }
  if (result && result->code == 200 && result->data) {
    for (const SimpleData& d : *result->data) {
      SetSeverData(d.dataType, d.text.value_or(""));
      // The id is kept even if the text was not taken over; when a type occurs twice, the last id
      // stays.
      dataIds[DataType(d.dataType)] = d.dataId;
    }
  }
  if (getDataSuccess) getDataSuccess();
}

// Replaces a whole record in memory, without merging; the store sees it at the next save.
void DataManager::SetSeverData(int dataType, const std::string& data) {
  // A record that does not parse keeps the one in memory.
  try {
    // Compared as int because the type arrives as a plain number: 0, 1 and 2 select a record,
    // while 7 falls to the default and changes nothing.
    switch (dataType) {
      case int(DataType::playerData):
        if (auto r = engine::json::FromJson<PlayerData>(data)) {
          playerData = std::move(*r);
          // A cloud record needs the same repair as one read from the store before the game
          // indexes it.
          playerData.RepairAfterLoad();
        }
        break;
      case int(DataType::bagData):
        if (auto r = engine::json::FromJson<BagData>(data)) {
          bagData = std::move(*r);
          bagData.RepairAfterLoad();
        }
        break;
      case int(DataType::EndLessDate):
        if (auto r = engine::json::FromJson<EndLessDate>(data)) {
          endLessDate = std::move(*r);
          endLessDate.RepairAfterLoad();
        }
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    engine::log::Error("cloud record of type {} is unreadable: {}", dataType, e.what());
  }
}
