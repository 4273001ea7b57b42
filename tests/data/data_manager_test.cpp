/*
 * Runs the data manager against a simulated game world and checks how six saved records are
 * loaded, repaired, saved and replaced by a server answer. Most tests go through Loaded, which
 * fills the store, builds the manager and starts the load, so that the test body only inspects the
 * outcome. The failed-write tests swap in a store that throws on demand, and the log capture shows
 * what was reported. The order matters throughout: stored text and log captures have to be in
 * place before the load begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameWorld;

namespace {

// These are keys in the settings store, not paths, although they end in .txt. The two helpers
// below look at nothing else, so a record whose key is missing here would escape the before and
// after comparisons.
const std::vector<std::string> kKeys = {"PlayerData.txt",      "BagData.txt",
                                        "EndLessDate.txt",     "ContinueToChallengeDate.txt",
                                        "BuryingPointDate.txt", "OtherGameData.txt"};

std::map<std::string, bool> KeysPresent(engine::SettingsStore& store) {
  std::map<std::string, bool> out;
  for (const auto& k : kKeys) out[k] = store.HasKey(k);
  return out;
}

// Copies the text under the six keys, so two snapshots taken around a save can be compared with a
// plain ==.
std::map<std::string, std::string> Stored(engine::SettingsStore& store) {
  std::map<std::string, std::string> out;
  for (const auto& k : kKeys) out[k] = store.GetString(k);
  return out;
}

// One finished start-up. The constructor does all the work, so any log capture has to be created
// before this object. The callback captures this, so the object must stay where it was built while
// the manager can still call back.
struct Loaded {
  GameWorld g;
  DataManager* dm = nullptr;
  bool ready = false;
  // Taken inside the callback, because the store's contents at that moment may differ from what a
  // test sees after the constructor returns.
  std::map<std::string, bool> keysAtReady;

  explicit Loaded(const std::map<std::string, std::string>& stored = {}) {
    // The texts go in before the manager exists, so it meets them as data left by an earlier
    // session.
    for (const auto& [k, v] : stored) g.store().SetString(k, v);
    g.BuildDataManagerOnly();
    dm = DataManager::Instance();
    // Has to be set before GetAllData, or a load that finishes within that call would leave ready
    // false.
    dm->getDataSuccess = [this] {
      ready = true;
      keysAtReady = KeysPresent(g.store());
    };
    dm->GetAllData();
  }
};

TEST(DataManager, FirstStartMakesDefaultsAndWritesThreeOfThemBeforeDataReady) {
  Loaded l;
  ASSERT_TRUE(l.ready);
  // By the time the callback runs, the last three records have already been written, while the
  // player, bag and endless records exist in memory only.
  EXPECT_EQ(l.keysAtReady, (std::map<std::string, bool>{{"PlayerData.txt", false},
                                                         {"BagData.txt", false},
                                                         {"EndLessDate.txt", false},
                                                         {"ContinueToChallengeDate.txt", true},
                                                         {"BuryingPointDate.txt", true},
                                                         {"OtherGameData.txt", true}}));
  const PlayerData& p = l.dm->playerData;
  ASSERT_TRUE(p.playerID);
  EXPECT_TRUE(std::regex_match(*p.playerID, std::regex("test-device[0-9]{13}"))) << *p.playerID;
  // The id ends in the creation time in milliseconds, 13 digits long. Comparing it with a later
  // reading works only while the world's clock stands still between the two.
  EXPECT_EQ(*p.playerID, std::string("test-device") + std::to_string(DataManager::GetCurrentUnixTimestampMillis()));
  EXPECT_EQ(p.power, 30);
  EXPECT_TRUE(p.isDebris);
  EXPECT_EQ(p.AudioVolme, 1.0f);
  EXPECT_EQ(p.MusicVolme, 1.0f);
  EXPECT_TRUE(p.isZhenDong);
  // The optional has to hold an empty string; an optional without a value would not compare equal.
  EXPECT_EQ(p.Version, std::optional<std::string>(""));
  EXPECT_EQ(p.AcitveTime, testing_support::TestNow().ToGeneralString());
  ASSERT_TRUE(p.boxRewardLevelRecord && p.boxRewardLevelToId);
  EXPECT_EQ(p.boxRewardLevelRecord->size(), 0u);
  ASSERT_TRUE(l.dm->bagData.debrisType);
  EXPECT_EQ(l.dm->bagData.debrisType->size(), 99u);
  ASSERT_TRUE(l.dm->endLessDate.isReward);
  EXPECT_EQ(l.dm->endLessDate.isReward->size(), 4u);
}

TEST(DataManager, UnixMillisCountFromTheEpochInUtc) {
  GameWorld g;
  // The fake device is eight hours ahead of UTC: 10:30:15 local is 02:30:15 UTC.
  EXPECT_EQ(DataManager::GetCurrentUnixTimestampMillis(), 1798338615000LL);
}

// Records are decided one by one: a stored bag does not make the manager treat the absent player
// record as present, so the player still starts with 30 power.
TEST(DataManager, StoreHoldingOnlyBagDataLoadsItAndDefaultsTheRest) {
  BagData stored;
  stored.Init();
  stored.lockNum = 6;
  stored.UnBattleTowers = std::vector<int>{1010, 1020};
  Loaded l(std::map<std::string, std::string>{{"BagData.txt", engine::json::ToJson(stored)}});
  ASSERT_TRUE(l.ready);
  EXPECT_EQ(l.dm->bagData.lockNum, 6);
  EXPECT_EQ(l.dm->bagData.UnBattleTowers, (std::vector<int>{1010, 1020}));
  EXPECT_EQ(l.dm->playerData.power, 30);
  EXPECT_TRUE(l.dm->playerData.isDebris);
}

TEST(DataManager, UnreadableRecordFallsBackToItsDefaultKeepsTheTextAndStartUpGoesOn) {
  struct Case {
    std::string key, text;
  };
  // The cases mix text that is not valid JSON, such as an object cut off early, with valid JSON of
  // the wrong shape, such as a word where a number belongs. Both kinds have to end in the same
  // fallback.
  const std::vector<Case> cases = {
      {"PlayerData.txt", "{\"coin\":12"},
      {"PlayerData.txt", "{\"coin\":\"lots\"}"},
      {"BagData.txt", "[1,2,3]"},
      {"BagData.txt", "{\"lockNum\":true}"},
      {"EndLessDate.txt", "not json at all"},
      {"EndLessDate.txt", "{\"exp\":\"x\"}"},
      {"ContinueToChallengeDate.txt", "{\"battleTowerId\":{\"a\":1}}"},
      {"BuryingPointDate.txt", "{\"loginCount\":[]}"},
      {"OtherGameData.txt", "{\"LookVedioToUnlock\":[1,2]}"},
  };
  for (const Case& c : cases) {
    engine::log::Capture cap;
    Loaded l(std::map<std::string, std::string>{{c.key, c.text}});
    EXPECT_TRUE(l.ready) << c.key << " " << c.text;
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "\"" + c.key + "\" is unreadable")) << c.text;
    // The rejected text is kept under the record's key, then ".unreadable.", then the time in
    // milliseconds. The test rebuilds that key from the clock, so it too relies on the time not
    // moving.
    const std::string backup = c.key + ".unreadable." + std::to_string(DataManager::GetCurrentUnixTimestampMillis());
    EXPECT_EQ(l.g.store().GetString(backup), c.text) << c.key;
    // The default stands in: a fresh player gets its stamina, the bag its fragment array.
    EXPECT_EQ(l.dm->playerData.power, 30);
    ASSERT_TRUE(l.dm->bagData.debrisType);
    EXPECT_EQ(l.dm->bagData.debrisType->size(), 99u);
  }
}

TEST(DataManager, UnreadableRecordIsReportedWithoutQuotingItsText) {
  const std::string secret = "device-4f2a9c-1767348000000";
  // The first text breaks after the id, at the missing closing brace; the second breaks in the id
  // itself, which has no quotes. A parser message that cites nearby input could leak the id in
  // either case.
  for (const std::string& text : {"{\"playerID\":\"" + secret + "\",\"coin\":12", "{\"playerID\":" + secret + "}"}) {
    engine::log::Capture cap;
    Loaded l(std::map<std::string, std::string>{{"PlayerData.txt", text}});
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "\"PlayerData.txt\" is unreadable")) << text;
    // Looks for a fragment rather than the whole id, so a partly quoted id also fails the test.
    EXPECT_FALSE(cap.Contains(engine::log::Level::Error, "4f2a9c")) << text;
    EXPECT_FALSE(cap.Contains(engine::log::Level::Error, "last read")) << text;
  }
}

// A JSON list of n copies of the value.
std::string Numbers(size_t n, int value) {
  std::string out = "[";
  // The comma goes in front of every element but the first, so Numbers(3, 7) gives [7,7,7] and n =
  // 0 gives [].
  for (size_t i = 0; i < n; ++i) out += (i ? "," : "") + std::to_string(value);
  return out + "]";
}

TEST(DataManager, TamperedNumbersAreBroughtIntoRangeWithOneLinePerRecord) {
  struct Case {
    // The list expected in the warning. Its order need not follow the JSON text: the first case
    // stores power before coin but expects "AllAdAcount" first. Members within range, such as
    // diamond at 7, must not appear.
    std::string key, text, members;
  };
  const std::vector<Case> cases = {
      {"PlayerData.txt", "{\"power\":2147483647,\"coin\":-5,\"AllAdAcount\":2147483647,\"diamond\":7}",
       "\"AllAdAcount\", \"coin\", \"power\""},
      {"PlayerData.txt", "{\"AudioVolme\":7.5,\"MusicVolme\":-1,\"onelineTime\":-3}",
       "\"onelineTime\", \"AudioVolme\", \"MusicVolme\""},
      {"BagData.txt", "{\"lockNum\":-2,\"debrisNum\":{\"3\":-12,\"4\":2000000000}}", "\"debrisNum\", \"lockNum\""},
      {"EndLessDate.txt", "{\"exp\":-1,\"count\":2147483647}", "\"exp\", \"count\""},
      {"BuryingPointDate.txt", "{\"loginCount\":-4,\"lastFailMonsterIndex\":-1}", "\"loginCount\""},
      {"OtherGameData.txt", "{\"LookVedioToUnlock\":{\"2\":-9}}", "\"LookVedioToUnlock\""},
      {"ContinueToChallengeDate.txt",
       "{\"hp\":-3,\"coin\":2147483647,\"expLevel\":2147483647,\"getBuffIds\":" + Numbers(201, 9004) + "}",
       "\"hp\", \"coin\" (-15 to 1000000000), \"expLevel\" (0 to 1000000), \"getBuffIds\" (first 200 of 201 kept)"},
  };
  for (const Case& c : cases) {
    engine::log::Capture cap;
    Loaded l(std::map<std::string, std::string>{{c.key, c.text}});
    // Drops the four characters of ".txt", since the log names the record without it:
    // "BagData.txt" becomes "BagData".
    const std::string record = c.key.substr(0, c.key.size() - 4);
    // Counts the lines instead of just finding one, so a warning per member would fail even if the
    // combined line were there too.
    const auto lines = std::count_if(cap.Lines().begin(), cap.Lines().end(), [&](const engine::log::Line& line) {
      return line.level == engine::log::Level::Warning && line.text.find(record + ": stored ") == 0 &&
             line.text.find("out of range") != std::string::npos;
    });
    EXPECT_EQ(lines, 1) << c.text;
    EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, record + ": stored " + c.members + " out of range"))
        << c.text;
  }
  // The cases above check the wording; this load checks the resulting values. Numbers below the
  // range rise to its lower bound and numbers above it drop to the upper one, so a volume of 7.5
  // becomes 1 and -1 becomes 0.
  Loaded l(std::map<std::string, std::string>{
      {"PlayerData.txt", "{\"power\":2147483647,\"coin\":-5,\"AudioVolme\":7.5,\"MusicVolme\":-1,\"guiteIndex\":-1}"},
      {"BagData.txt", "{\"debrisNum\":{\"3\":-12,\"4\":2000000000}}"},
      {"BuryingPointDate.txt", "{\"lastFailMonsterIndex\":-1}"}});
  const PlayerData& p = l.dm->playerData;
  EXPECT_EQ(p.power, kCounterCeiling);
  EXPECT_EQ(p.coin, 0);
  EXPECT_EQ(p.AudioVolme, 1.0f);
  EXPECT_EQ(p.MusicVolme, 0.0f);
  EXPECT_EQ(p.guiteIndex, -1) << "not a counter";
  EXPECT_EQ(l.dm->bagData.debrisNum->at(3), 0);
  EXPECT_EQ(l.dm->bagData.debrisNum->at(4), kCounterCeiling);
  EXPECT_EQ((*l.dm->bagData.debrisType)[4], kCounterCeiling) << "the mirror follows the clamped count";
  EXPECT_EQ(l.dm->buryingPointDate.lastFailMonsterIndex, -1) << "not a counter";
}

TEST(DataManager, TheContinueRecordIsHeldToWhatABoardTrayAndBattleCanHold) {
  // Each list of numbers here is longer than its limit, playerHaveSquare by just one entry, 36
  // against 35. Several single values lie below a lower bound that is itself negative, so clamping
  // them to 0 would be wrong.
  const std::string record = "{\"isNeedContine\":true,\"nowMonsterIndex\":-9,\"coin\":-2147483648,"
                             "\"zanCunTowerId\":-5,\"expLevel\":2147483647,\"exp\":2147483647,"
                             "\"battleTowerId\":" + Numbers(10000, 1011) + ",\"battleTowerPos\":" + Numbers(10000, -1) +
                             ",\"UnlockItemIndex\":" + Numbers(100000, 0) + ",\"UnlockItemIndexState\":[false,true]" +
                             ",\"playerHaveSquare\":" + Numbers(36, 17) +
                             ",\"getBuffIds\":" + Numbers(5000, 9004) + "}";
  engine::log::Capture cap;
  Loaded l(std::map<std::string, std::string>{{"ContinueToChallengeDate.txt", record}});
  ASSERT_TRUE(l.ready);
  const ContinueToChallengeDate& c = l.dm->continueToChallengeDate;
  EXPECT_TRUE(c.isNeedContine) << "a damaged run is still offered, held within bounds";
  EXPECT_EQ(c.nowMonsterIndex, -1) << "before the first wave";
  EXPECT_EQ(c.coin, -15) << "no fewer than the 15 start coins";
  EXPECT_EQ(c.zanCunTowerId, -1) << "an empty slot";
  EXPECT_EQ(c.expLevel, ContinueToChallengeDate::kMaxBattleLevel);
  EXPECT_EQ(c.exp, kCounterCeiling);
  // Towers and their positions are cut to the same length, 45, which leaves 10 tray places beside
  // the 35 seats.
  EXPECT_EQ(c.battleTowerId->size(), 45u) << "35 seats and a tray";
  EXPECT_EQ(c.battleTowerPos->size(), 45u);
  EXPECT_EQ(c.UnlockItemIndex->size(), 10u);
  EXPECT_EQ(c.UnlockItemIndexState, (std::vector<bool>{false, true})) << "a short list is left alone";
  EXPECT_EQ(c.playerHaveSquare->size(), 35u);
  EXPECT_EQ(c.getBuffIds->size(), 200u);
  // Many members are corrected in this load, yet they have to share a single log line.
  EXPECT_EQ(std::count_if(cap.Lines().begin(), cap.Lines().end(),
                          [](const engine::log::Line& line) { return line.text.find("ContinueToChallengeDate") == 0; }),
            1);
  EXPECT_EQ(l.g.store().GetString("ContinueToChallengeDate.txt"), record) << "the stored text waits for the next save";

  // What the game writes, signed members at their lowest, passes untouched.
  ContinueToChallengeDate fine;
  // These values and list lengths sit exactly on the limits, so a check that is off by one would
  // change the record or log a warning.
  fine.nowMonsterIndex = -1;
  fine.coin = -15;
  fine.zanCunTowerId = -1;
  fine.battleTowerId = std::vector<int>(45, 1011);
  fine.battleTowerPos = std::vector<int>(45, -1);
  fine.playerHaveSquare = std::vector<int>(35, 0);
  // A new capture is needed because cap already holds the warning from the first load.
  engine::log::Capture quiet;
  Loaded again(std::map<std::string, std::string>{{"ContinueToChallengeDate.txt", engine::json::ToJson(fine)}});
  EXPECT_EQ(again.dm->continueToChallengeDate, fine);
  EXPECT_FALSE(quiet.Contains(engine::log::Level::Warning, "ContinueToChallengeDate"));
}

TEST(RecordRanges, CountersSaturateInsteadOfWrapping) {
  struct Case {
    int value, n, sum;
  };
  // Signed overflow is undefined in C++, so Grow must stop at the limit: INT_MAX - 5 plus 10 gives
  // INT_MAX, and INT_MIN + 1 minus 5 gives INT_MIN. The last row has two extreme operands, but
  // their sum, -1, fits and has to be exact.
  for (const Case& c : std::vector<Case>{{1, 2, 3},
                                         {INT_MAX - 5, 10, INT_MAX},
                                         {INT_MAX, 1, INT_MAX},
                                         {INT_MIN + 1, -5, INT_MIN},
                                         {-3, 10, 7},
                                         {INT_MAX, INT_MIN, -1}}) {
    int counter = c.value;
    Grow(counter, c.n);
    EXPECT_EQ(counter, c.sum) << c.value << " + " << c.n;
  }
}

TEST(DataManager, OldRecordsWithoutIndexedListsGetTheirInitialValues) {
  Loaded l(std::map<std::string, std::string>{{"BagData.txt", "{\"lockNum\":6,\"debrisNum\":{\"3\":12}}"},
                                             {"EndLessDate.txt", "{\"exp\":5}"}});
  ASSERT_TRUE(l.dm->bagData.debrisType);
  ASSERT_EQ(l.dm->bagData.debrisType->size(), 99u);
  // debrisType is absent from the stored text, so it is created with 99 entries and then filled
  // from debrisNum: the count 12 under key 3 lands at index 3.
  EXPECT_EQ((*l.dm->bagData.debrisType)[3], 12);
  EXPECT_EQ(l.dm->bagData.lockNum, 6);
  ASSERT_TRUE(l.dm->endLessDate.isReward);
  // The missing list becomes four false entries, while the stored exp of 5 in the same record
  // survives.
  EXPECT_EQ(*l.dm->endLessDate.isReward, std::vector<bool>(4, false));
  EXPECT_EQ(l.dm->endLessDate.exp, 5);
}

TEST(DataManager, SaveWritesAllSixAndItsFlagChangesNothing) {
  Loaded l;
  l.dm->SaveData(true);
  auto first = Stored(l.g.store());
  l.dm->SaveData(false);
  EXPECT_EQ(Stored(l.g.store()), first);
  // Stored has an entry for all six keys whether or not they were written, so the text itself has
  // to be checked.
  for (const auto& [k, v] : first) EXPECT_FALSE(v.empty()) << k;
  EXPECT_EQ(first["PlayerData.txt"], engine::json::ToJson(l.dm->playerData));
}

// A store that fails on the n-th text write, like a full disk.
class FailingStore : public engine::MemoryStore {
 public:
  // The count of writes starts at 1, so -1 never matches and the store works normally until a test
  // sets another number.
  int failAt = -1;
  int writes = 0;
  bool full = false;  // every write fails as on a device without room
  void SetString(std::string_view key, std::string_view value) override {
    // Checked before the counter, so writes refused for lack of room do not move the count towards
    // failAt.
    if (full) throw engine::StoreError("database or disk is full", true);
    if (++writes == failAt) throw std::runtime_error("disk full");
    // Reached only when nothing was thrown, so a failed write leaves the old text under its key.
    MemoryStore::SetString(key, value);
  }
};

TEST(DataManager, FailedSaveKeepsThePreviousSixAndSaysSo) {
  auto store = std::make_unique<FailingStore>();
  // Taken before the pointer is moved into the world. It does not own the store and may be used
  // only while g is alive.
  FailingStore* raw = store.get();
  GameWorld g(std::move(store));
  g.BuildDataManagerOnly();
  DataManager* dm = DataManager::Instance();
  dm->GetAllData();
  dm->playerData.coin = 10;
  dm->SaveData(true);
  auto before = Stored(g.store());
  dm->playerData.coin = 20;
  // Changes the last record in the key list as well as the player record, the first, so a save
  // that stopped halfway would show. value() throws if the load left this map unset.
  dm->otherGameData.LookVedioToUnlock.value()[1] = 3;
  // Restarting the count makes the sixth write of the next save fail, after five have gone
  // through. All six keys must nevertheless read as they did before that save.
  raw->writes = 0;
  raw->failAt = 6;
  engine::log::Capture cap;
  dm->SaveData(true);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "disk full"));
  EXPECT_EQ(Stored(g.store()), before);
  // The failed save must not block later ones: coin is still 20 in memory, so the retry changes
  // the player text.
  raw->failAt = -1;
  dm->SaveData(true);
  EXPECT_NE(Stored(g.store())["PlayerData.txt"], before["PlayerData.txt"]);
}

TEST(DataManager, FullDeviceIsReportedOnceWithTheRoomNeededAndTheNextSaveTriesAgain) {
  auto store = std::make_unique<FailingStore>();
  FailingStore* raw = store.get();
  GameWorld g(std::move(store));
  g.BuildDataManagerOnly();
  DataManager* dm = DataManager::Instance();
  dm->GetAllData();
  dm->SaveData(true);
  const auto before = Stored(g.store());
  raw->full = true;
  engine::log::Capture cap;
  // Five saves fail in a row with a different coin each time, yet only one error may be logged.
  for (int coin = 1; coin <= 5; ++coin) {
    dm->playerData.coin = coin;
    dm->SaveData(true);
  }
  std::vector<std::string> errors;
  for (const auto& line : cap.Lines())
    if (line.level == engine::log::Level::Error) errors.push_back(line.text);
  ASSERT_EQ(errors.size(), 1u);
  // The first digit must be 1 to 9, so an estimate of 0 KB fails.
  EXPECT_TRUE(std::regex_search(errors[0], std::regex("the device is full; about [1-9][0-9]* KB of free space")))
      << errors[0];
  EXPECT_EQ(Stored(g.store()), before);
  raw->full = false;
  dm->SaveData(true);
  // The latest value, 5, is what gets written, not one from an earlier failed attempt. The comma
  // in the pattern keeps a number such as 50 from matching.
  EXPECT_NE(Stored(g.store())["PlayerData.txt"].find("\"coin\":5,"), std::string::npos);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "works again"));
}

TEST(DataManager, TypedStoreRules) {
  GameWorld g;
  g.BuildDataManagerOnly();
  DataManager* dm = DataManager::Instance();
  // The explicit type selects the keyed template rather than the SaveData(bool) that writes the
  // six records. Flags are stored as one character each, so true, false, true becomes "101".
  dm->SaveData<std::vector<bool>>("flags", {true, false, true});
  EXPECT_EQ(g.store().GetString("flags"), "101");
  // Only the character 1 reads as true. The x, the 0 and the space each count as false and still
  // take a place, so five characters give five flags.
  g.store().SetString("odd", "1x0 1");
  EXPECT_EQ(dm->LoadData<std::vector<bool>>("odd"), (std::vector<bool>{true, false, false, false, true}));
  dm->SaveData<bool>("on", true);
  EXPECT_EQ(g.store().GetInt("on"), 1);
  EXPECT_TRUE(dm->LoadData<bool>("on"));
  // A bool is stored as an integer, and only 1 loads as true; 2 is not treated as true merely for
  // being nonzero.
  g.store().SetInt("two", 2);
  EXPECT_FALSE(dm->LoadData<bool>("two"));
  EXPECT_EQ(dm->LoadData<std::string>("missing"), "");
  EXPECT_EQ(dm->LoadData<int>("missing"), 0);
  EXPECT_EQ(dm->LoadData<float>("missing"), 0.0f);
  dm->SaveData<int>("n", 7);
  dm->SaveData<float>("f", 0.5f);
  EXPECT_EQ(dm->LoadData<int>("n"), 7);
  EXPECT_EQ(dm->LoadData<float>("f"), 0.5f);
  dm->SaveData<double>("ignored", 1.5);  // other types store nothing
  EXPECT_FALSE(g.store().HasKey("ignored"));
  dm->DeleteSavingData<int>("n");
  EXPECT_FALSE(g.store().HasKey("n"));
}

TEST(DataManager, CloudAnswerReplacesRecordsOnSuccessAndAlwaysCallsBack) {
  Loaded l;
  int calls = 0;
  // Replaces the callback set by Loaded, so the start-up load is not counted.
  l.dm->getDataSuccess = [&] { ++calls; };
  PlayerData cloud;
  cloud.coin = 4242;
  Result ok;
  ok.code = 200;
  SimpleData d;
  d.dataId = 9;
  d.dataType = 0;
  d.text = engine::json::ToJson(cloud);
  // No record belongs to type 7 here, so this entry has to be passed over without spoiling the
  // player entry beside it.
  SimpleData unknown;
  unknown.dataType = 7;
  unknown.text = "{}";
  ok.data = std::vector<SimpleData>{d, unknown};
  l.dm->OnInitToSever(engine::json::ToJson(ok));
  EXPECT_EQ(l.dm->playerData.coin, 4242);
  EXPECT_EQ(calls, 1);

  // The refused answer carries a valid player record with coin 1. If the code were ignored, coin
  // would change from 4242 to 1.
  Result refused;
  refused.code = 500;
  cloud.coin = 1;
  d.text = engine::json::ToJson(cloud);
  refused.data = std::vector<SimpleData>{d};
  l.dm->OnInitToSever(engine::json::ToJson(refused));
  EXPECT_EQ(l.dm->playerData.coin, 4242);
  // Even text that cannot be parsed has to reach the callback, which makes three calls for three
  // answers; otherwise a caller waiting for the data would never continue.
  l.dm->OnInitToSever("garbage");
  EXPECT_EQ(calls, 3);
}

}  // namespace
