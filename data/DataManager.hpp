#pragma once
// The single owner of the six save records and the seventeen configuration tables.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/records.hpp"
#include "data/tables/ExcelData.hpp"
#include "data/tables/TableValidation.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"

// A write that start-up cannot do without was refused by the device; the text names the write
// and, on a full device, the room it needs. Start-up stops on it with nothing changed.
struct StartUpWriteRefused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The seventeen tables come from ExcelTables, indexed when the manager is first used.
class DataManager : public engine::Component, public ExcelTables {
 public:
  PlayerData playerData;
  BagData bagData;
  EndLessDate endLessDate;
  ContinueToChallengeDate continueToChallengeDate;
  BuryingPointDate buryingPointDate;
  OtherGameData otherGameData;

  std::function<void()> getDataSuccess;

  // Problems found in the shipped tables at start-up; the game does not start with any.
  std::vector<std::string> tableProblems;

  DataManager();

  // Finds the scene object "DataManager" on first use and initialises it.
  static DataManager* Instance();

  void GetAllData();
  // Whether the record of that class name ("BagData") was read from the store by the last load;
  // false when it was made new, an unreadable one included.
  bool WasLoadedFromStore(std::string_view name) const;
  // Writes all six records at once; the flag changes nothing.
  void SaveData(bool isToSever);
  void SavePlayerData(const PlayerData& data);
  void SaveBagData(const BagData& data);

  template <class T>
  void SaveData(std::string_view saveName, const T& value);
  template <class T>
  T LoadData(std::string_view saveName);
  template <class T>
  void DeleteSavingData(std::string_view saveName);

  static int64_t GetCurrentUnixTimestampMillis();
  // "\"key\" could not be written: ..." with the room a text of that many bytes needs on a full
  // device, or the store's own reason otherwise.
  static std::string RefusedWrite(std::string_view key, size_t bytes, const engine::StoreError& e);

  // The address of the simple-data server (a setting; none is configured).
  static inline std::string simpleDataServer;
  static void ResetStatics() { m_Instance = nullptr; }

  // The receiving half of the cloud save; nothing in the game calls it.
  void OnInitToSever(const std::string& obj);
  void SetSeverData(int dataType, const std::string& data);

 private:
  void Init();
  void CheckToSetData();
  // Loads one record into its field, or makes its default when it is missing or unreadable.
  template <class T, class MakeDefault>
  void LoadRecord(std::string_view name, T& field, MakeDefault makeDefault);
  template <class T>
  void GetDataBySteamAsset(std::string_view name, const std::function<void(std::optional<T>)>& callBack);
  // A default record written at once; a device that refuses it leaves the record in memory.
  void WriteDefaultAtOnce(std::string_view name, const std::string& text);
  void SaveEndLessData(const EndLessDate& data);
  void SaveContinueToChallengeDate(const ContinueToChallengeDate& data);
  void SaveBuryingPointDate(const BuryingPointDate& data);
  void SaveOtherGameData(const OtherGameData& data);
  static engine::SettingsStore& Store();

  static inline engine::Ref<DataManager> m_Instance;
  std::map<DataType, int64_t> dataIds;
  std::vector<std::string> loadedFromStore;
  // The bytes of the six records as a save writes them.
  size_t RecordsSize() const;
  bool diskFullReported_ = false;  // once a run
  bool saveFailedForRoom_ = false;
  AllSimpleData allSimpleDataInit;
  std::string serverDataInitUrl;
  std::string serverDataSelectUrl;
  std::string serverDataSaveUrl;
};

template <class T>
void DataManager::SaveData(std::string_view saveName, const T& value) {
  auto& store = Store();
  if constexpr (std::is_same_v<T, int>) {
    store.SetInt(saveName, value);
  } else if constexpr (std::is_same_v<T, float>) {
    store.SetFloat(saveName, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    store.SetString(saveName, value);
  } else if constexpr (std::is_same_v<T, bool>) {
    store.SetInt(saveName, value ? 1 : 0);
  } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
    std::string text;
    for (bool b : value) text += b ? '1' : '0';
    store.SetString(saveName, text);
  }
  // Any other type stores nothing.
}

template <class T>
T DataManager::LoadData(std::string_view saveName) {
  auto& store = Store();
  if constexpr (std::is_same_v<T, int>) {
    return store.GetInt(saveName, 0);
  } else if constexpr (std::is_same_v<T, float>) {
    return store.GetFloat(saveName, 0);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return store.GetString(saveName, "");
  } else if constexpr (std::is_same_v<T, bool>) {
    return store.GetInt(saveName, 0) == 1;
  } else if constexpr (std::is_same_v<T, std::vector<bool>>) {
    std::vector<bool> out;
    for (char c : store.GetString(saveName, "")) out.push_back(c == '1');
    return out;
  } else {
    return T{};
  }
}

template <class T>
void DataManager::DeleteSavingData(std::string_view saveName) {
  Store().DeleteKey(saveName);
}
