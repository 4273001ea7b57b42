/*
 * Checks what TDAnalyticsManager hands to its service: event names, keys in order, value types,
 * the login and the bag snapshots. An event operation adds a named property list to the service's
 * events; the first TrackEvent also logs in with the accountId in its map and fills the super and
 * user properties. Tests of single events use a fresh manager, since the login state lives in it,
 * while the start-up and snapshot tests boot a GameWorld and read the shared instance. Expected
 * lists are compared entry by entry, so order and value type both count.
 */
#include <gtest/gtest.h>

#include <functional>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameWorld;

namespace {

// std::get throws when a value is not an int, so this also checks the type while keeping the order
// of the keys.
std::vector<std::pair<std::string, int>> Ints(const AnalyticsProperties& props) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [key, value] : props) out.emplace_back(key, std::get<int>(value));
  return out;
}

TEST(AnalyticsProperties, KeepTheOrderTheyWereAddedInAndRefuseAKeyGivenTwice) {
  engine::log::Capture cap;
  AnalyticsProperties props{{"scene", 1}, {"object", std::string("体力")}, {"number", 100}};
  // A second value for a key is refused with an error in the log and the first stays: scene
  // remains 1 and the size remains 3.
  EXPECT_FALSE(props.Add("scene", 2));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "\"scene\" given twice"));
  ASSERT_EQ(props.size(), 3u);
  std::vector<std::string> keys;
  for (const auto& entry : props) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"scene", "object", "number"}));
  EXPECT_EQ(std::get<int>(props.at("scene")), 1);
  EXPECT_EQ(std::get<std::string>(props.at("object")), "体力");
  EXPECT_EQ(props.Find("missing"), nullptr);
  EXPECT_THROW(props.at("missing"), std::out_of_range);
}

TEST(AnalyticsBagSnapshot, LockedThenLineUpThenBenchInThatKeyOrderWithLevelsOrOnes) {
  GameWorld g;
  g.Boot();
  BagData& bag = DataManager::Instance()->bagData;
  // An id in this list is reported as 0 in both snapshots. The zeros in the line-up below are
  // empty slots and get no entry.
  bag.unLockTower = std::vector<int>{1011};
  bag.BattleTowerItems_id = std::vector<int>{1022, 0, 1031, 0, 0, 0, 0, 0};
  bag.UnBattleTowers = std::vector<int>{1043};
  auto& sent = TDAnalyticsManager::instance().sent;
  // Booting has sent events of its own; clearing them lets the indexes below count from the pause.
  // The pause and the return together give four events, the snapshots being the last two.
  sent.clear();
  g.world.SetApplicationPaused(true);
  g.world.SetApplicationPaused(false);
  ASSERT_EQ(sent.size(), 4u);
  const towersExcelData& cards = DataManager::Instance()->towersData;
  auto des = [&](int id) { return cards.GettowersExcelItem(id)->Des; };
  EXPECT_EQ(sent[2].name, "BagLockTowers");
  // 1011 comes first with 0, then 1022 and 1031 from the line-up and 1043 from the bench, each
  // with 1. The second snapshot keeps that order but gives the levels 2, 1 and 3.
  EXPECT_EQ(Ints(sent[2].properties),
            (std::vector<std::pair<std::string, int>>{{des(1011), 0}, {des(1022), 1}, {des(1031), 1}, {des(1043), 1}}));
  EXPECT_EQ(sent[3].name, "BagTowersLevel");
  EXPECT_EQ(Ints(sent[3].properties),
            (std::vector<std::pair<std::string, int>>{{des(1011), 0}, {des(1022), 2}, {des(1031), 1}, {des(1043), 3}}));
}

using Entries = std::vector<AnalyticsProperties::Entry>;

Entries EntriesOf(const AnalyticsProperties& props) { return Entries(props.begin(), props.end()); }

std::vector<std::string> Names(const std::deque<AnalyticsEvent>& events) {
  std::vector<std::string> out;
  for (const AnalyticsEvent& e : events) out.push_back(e.name);
  return out;
}

TEST(AnalyticsLogin, FirstTrackEventLogsInWithTheMapsAccountIdSetsTheProfileOnceThenTracks) {
  struct Case {
    const char* what;
    AnalyticsProperties map;
    std::vector<std::string> logins;
  };
  const Case cases[] = {
      {"text id", {{"accountId", "p-1"}}, {"p-1"}},
      {"int id is sent as its text", {{"accountId", 42}}, {"42"}},
      {"no id: nobody to log in", {{"steps", 20}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::log::Capture cap;
    // A new manager for each case, because the login happens on the first TrackEvent of a manager
    // and not again.
    TDAnalyticsManager m;
    m.TrackEvent("Login", c.map);
    EXPECT_EQ(m.service().logins, c.logins);
    ASSERT_EQ(Names(m.service().events), std::vector<std::string>{"Login"});
    // The event keeps the map as given: 42 stays an int here although the login received the text
    // 42.
    EXPECT_EQ(EntriesOf(m.service().events[0].properties), EntriesOf(c.map));
    EXPECT_EQ(cap.Contains(engine::log::Level::Error, "without an \"accountId\""), c.logins.empty());
    if (c.logins.empty()) {
      EXPECT_TRUE(m.service().superProperties.empty());
      continue;
    }
    const std::string id = c.logins[0];
    EXPECT_EQ(m.accoundId, id);
    // Super properties hold three entries, the once-set user profile two: GameValue is not part of
    // the profile.
    EXPECT_EQ(EntriesOf(m.service().superProperties),
              (Entries{{"accountId", id}, {"GameVersion", "0.1"}, {"GameValue", kAnalyticsGameValue}}));
    EXPECT_EQ(EntriesOf(m.service().userProperties), (Entries{{"accountId", id}, {"GameVersion", "0.1"}}));

    // The second call brings another id but must not change the account; its event is still sent,
    // which makes two.
    m.TrackEvent("Login", {{"accountId", "someone-else"}});
    EXPECT_EQ(m.service().logins, c.logins);
    EXPECT_EQ(std::get<std::string>(m.service().superProperties.at("accountId")), id);
    EXPECT_EQ(m.service().events.size(), 2u);
  }
}

TEST(AnalyticsLogin, EventOperationsBeforeTheFirstTrackEventGoOutWithoutLoggingIn) {
  TDAnalyticsManager m;
  // Event operations bypass the login step, so they go out with no account and no super properties
  // set. A later TrackEvent still counts as the first and logs in.
  m.One_Power_Number(30);
  m.Game_Start_Loading2(20);
  EXPECT_EQ(Names(m.service().events), (std::vector<std::string>{"One_Power_Number", "Game_Start_Loading2"}));
  EXPECT_TRUE(m.service().logins.empty());
  EXPECT_TRUE(m.service().superProperties.empty());
  EXPECT_TRUE(m.accoundId.empty());

  m.TrackEvent("Login", {{"accountId", "p-1"}});
  m.Guide_Step(1);
  EXPECT_EQ(m.service().logins, std::vector<std::string>{"p-1"});
  EXPECT_EQ(m.service().events.size(), 4u);
}

TEST(AnalyticsLogin, StartUpLogsInOnceWithThePlayersId) {
  GameWorld g;
  g.Boot();
  const AnalyticsService& service = TDAnalyticsManager::instance().service();
  const std::string id = DataManager::Instance()->playerData.playerID.value();
  EXPECT_EQ(service.logins, std::vector<std::string>{id});
  EXPECT_EQ(std::get<std::string>(service.superProperties.at("accountId")), id);
}

// One or two events of each group: the name on the wire, the keys in order, and each
// value with its type (the variant compares both, so 42.0f never passes for 42).
struct EventCase {
  // A label for failure messages only; the name actually sent is in event and can differ, as
  // GuidFinish is sent as Guide_Finish.
  const char* op;
  std::function<void(TDAnalyticsManager&)> call;
  std::string event;
  Entries properties;
};

const std::vector<EventCase>& SampledEvents() {
  using M = TDAnalyticsManager;
  // Built once and shared by the two tests that walk it. Names and keys are compared byte for
  // byte, so a space or an invisible byte in one counts. Value types follow the operation, not the
  // literal passed: GameHide(42) expects 42.0f, while PowerConsume(0) expects an int.
  static const std::vector<EventCase> cases = {
      // level progress and results
      {"Level_Success_NextLevel", [](M& m) { m.Level_Success_NextLevel(1, ""); }, "Level_Success_NextLevel",
       {{"next_level", 1}, {" time", ""}}},
      {"Battle_Complete_Fail", [](M& m) { m.Battle_Complete_Fail(7, 3, 90.5f); }, "Battle_Complete_Fail",
       {{"level", 7}, {"stage", 3}, {"time", 90.5f}}},
      // battle screens
      {"UI_Statistics_Close", [](M& m) { m.UI_Statistics_Close(4); }, "UI_Statistics_Close", {{"level", 4}}},
      {"UI_EC_Activity_ConfirmExit_Button", [](M& m) { m.UI_EC_Activity_ConfirmExit_Button(); },
       "UI_EC_Activity_ConfirmExit_Button", {}},
      // start-up and background
      {"Log_In_Fail", [](M& m) { m.Log_In_Fail(3, "e"); }, "Log_In\xEF\xBB\xBF_Fail",
       {{"steps", 3}, {"error_code", "e"}}},
      {"GameHide", [](M& m) { m.GameHide(42); }, "GameHide", {{"time", 42.0f}}},
      // new-player guide
      {"Guide_Start", [](M& m) { m.Guide_Start("2026/12/27 10:30:15"); }, "Guide_Start",
       {{"guide_setp", "2026/12/27 10:30:15"}}},
      {"GuidFinish", [](M& m) { m.GuidFinish(12.5f); }, "Guide_Finish", {{"duration", 12.5f}}},
      // currencies
      {"CoinConsume", [](M& m) { m.CoinConsume(2, "包子", 300); }, "CoinConsume",
       {{"scene", 2}, {"object", "包子"}, {"number", 300}}},
      {"PowerConsume", [](M& m) { m.PowerConsume(0); }, "PowerConsume", {{"number", 0}}},
      // menus outside battle
      {"UI_SomeTower_Open", [](M& m) { m.UI_SomeTower_Open("(tower_name:包子,tower_level:2)"); }, "UI_Towers_Open",
       {{"name", "(tower_name:包子,tower_level:2)"}}},
      {"UI_SomeTowerUpgrade_Click", [](M& m) { m.UI_SomeTowerUpgrade_Click("label", "包子", 3); },
       "UI_SomeTowerUpgrade_Click", {{"name", "label"}, {"towerName", "包子"}, {"level", 3}}},
      {"UI_EC_ActivityOut_Click", [](M& m) { m.UI_EC_ActivityOut_Click(); }, "UI_All_Activity_Close", {}},
      {"UI_BattleMain__Setting_Close", [](M& m) { m.UI_BattleMain__Setting_Close(); },
       "UI_BattleMain__Setting_Close", {}},
      // video counts
      {"LevelAndadWithFail", [](M& m) { m.LevelAndadWithFail(2, 7); }, "LevelAndadWithFail",
       {{"num", 2}, {"level", 7}}},
      // battle funnels: scene, step and fail shapes
      {"Ad_RefreshSilverCoin_Scene", [](M& m) { m.Ad_RefreshSilverCoin_Scene(1, 3, -1, 0); },
       "Ad_RefreshSilverCoin_Scene", {{"type", 1}, {"level", 3}, {"stage", -1}, {"total_number", 0.0f}}},
      {"Ad_3xSpeed_Click", [](M& m) { m.Ad_3xSpeed_Click(2, 5, 0, 1); }, "Ad_3xSpeed_Click",
       {{"type", 2}, {"level", 5}, {"stage", 0}, {"count", 1.0f}}},
      {"Ad_Get2ndLevelEquipment_GetRewardFal", [](M& m) { m.Ad_Get2ndLevelEquipment_GetRewardFal(1, 5, 4, 3, ""); },
       "Ad_Get2ndLevelEquipment_GetRewardFal",
       {{"type", 1}, {"level", 5}, {"stage", 4}, {"count", 3.0f}, {"error_code", ""}}},
      // further battle and result videos
      {"Ad_Revive_Scene(level, stage, count)", [](M& m) { m.Ad_Revive_Scene(4, 2, 6); }, "Ad_Revive_Scene",
       {{"level", 4}, {"stage", 2}, {"count", 6.0f}}},
      {"Ad_Share_Scene(level, count)", [](M& m) { m.Ad_Share_Scene(4, 2); }, "Ad_Revive_Scene",
       {{"level", 4}, {"count", 2.0f}}},
      {"ChanceCharacteristicWithEndLess", [](M& m) { m.ChanceCharacteristicWithEndLess(); },
       "ChanceCharacteristicWithEndLess", {}},
      // shop and other placements
      {"Ad_SpecialShop_Scene", [](M& m) { m.Ad_SpecialShop_Scene(); }, "Ad_SpecialShop_Scene",
       {{"scene", "特惠商店"}}},
      {"Ad_GiftBoxShop_Scene", [](M& m) { m.Ad_GiftBoxShop_Scene(); }, "Ad_GiftBoxShop_Scene",
       {{"scene", "美食盲盒"}}},
      {"Ad_SpecialShop_GetGem_GetRewardFall", [](M& m) { m.Ad_SpecialShop_GetGem_GetRewardFall(""); },
       "Ad_SpecialShop_GetGem_GetRewardFall", {{"scene", ""}}},
      {"Ad_OrdinaryBox_PlayFall", [](M& m) { m.Ad_OrdinaryBox_PlayFall("0:激励广告加载失败"); },
       "Ad_OrdinaryBox_PlayFall", {{"error_code", "0:激励广告加载失败"}}},
      {"Ad_Shop_GetCoin_Scene", [](M& m) { m.Ad_Shop_GetCoin_Scene("广告变现对应广告位场景,金币", 3); },
       "Ad_Shop_GetCoin_Scene", {{"scene", "广告变现对应广告位场景,金币"}, {"total_number", 3}}},
  };
  return cases;
}

TEST(AnalyticsEvents, EventsGoOutUnderTheirWireNameWithKeysInOrderTypedAsListedAndNoneAsAnEmptyMap) {
  for (const EventCase& c : SampledEvents()) {
    SCOPED_TRACE(c.op);
    TDAnalyticsManager m;
    c.call(m);
    ASSERT_EQ(m.service().events.size(), 1u);
    EXPECT_EQ(m.service().events[0].name, c.event);
    EXPECT_EQ(EntriesOf(m.service().events[0].properties), c.properties);
  }
}

TEST(AnalyticsEvents, UserLevelSendsTheLevelPlusAHundredthPerWaveAsAFloat) {
  struct Case {
    int steps, waves;
    float level;
  };
  // 3 waves on level 12 give 12.03, and 10 waves on level 7 give 7.1. A hundred waves would reach
  // the next whole number, so the sum is unambiguous only below that.
  for (const Case& c : {Case{12, 3, 12.03f}, Case{3, 5, 3.05f}, Case{1, 0, 1.0f}, Case{7, 10, 7.1f}}) {
    TDAnalyticsManager m;
    m.User_Level(c.steps, c.waves);
    ASSERT_EQ(m.service().events.size(), 1u);
    const AnalyticsEvent& e = m.service().events[0];
    EXPECT_EQ(e.name, "User_Level");
    ASSERT_EQ(e.properties.size(), 1u);
    // Even level 1 with 0 waves has to be a float, so the type is checked before the value.
    ASSERT_TRUE(std::holds_alternative<float>(e.properties.at("level"))) << c.steps;
    EXPECT_FLOAT_EQ(std::get<float>(e.properties.at("level")), c.level);
  }
}

TEST(AnalyticsSwitch, OffSendsNothingNotEvenTheLoginOrTheBagSnapshots) {
  GameWorld g;
  g.Boot();
  // Only this manager is switched off; the booted world supplies the bag that the snapshots read,
  // so their silence comes from the switch and not from missing data.
  TDAnalyticsManager off(false);
  off.TrackEvent("Login", {{"accountId", "p-1"}});
  // Login is also called directly, because the switch has to hold without TrackEvent in front of
  // it.
  off.Login("p-1");
  off.BagLockTowers();
  off.BagTowersLevel();
  for (const EventCase& c : SampledEvents()) c.call(off);
  // The text after the check is evaluated only on failure, when there is at least one event to
  // name.
  EXPECT_TRUE(off.service().events.empty()) << off.service().events.front().name;
  EXPECT_TRUE(off.service().logins.empty());
  EXPECT_TRUE(off.service().superProperties.empty());
  EXPECT_TRUE(off.service().userProperties.empty());
  EXPECT_TRUE(off.accoundId.empty());
}

TEST(AnalyticsBagSnapshot, AnUnknownTowerIsLeftOutAndASharedDescriptionKeepsTheFirstValueBothLogged) {
  GameWorld g;
  g.Boot();
  DataManager* dm = DataManager::Instance();
  // A small table made for the collisions: 11 and 21 share one description, and 999 has no row.
  dm->towersData.Init(
      R"([{"id":11,"Level":2,"Type":1,"Des":"包子"},{"id":21,"Level":4,"Type":2,"Des":"包子"},)"
      R"({"id":31,"Level":3,"Type":3,"Des":"馒头"}])");
  dm->bagData.unLockTower = std::vector<int>{};
  dm->bagData.BattleTowerItems_id = std::vector<int>{11, 999, 0};
  dm->bagData.UnBattleTowers = std::vector<int>{21, 31};
  auto& sent = TDAnalyticsManager::instance().sent;
  sent.clear();
  engine::log::Capture cap;
  TDAnalyticsManager::instance().BagTowersLevel();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].name, "BagTowersLevel");
  // 11 sets the shared key to 2, 999 is skipped with a warning and 0 is an empty slot. 21 then
  // offers 4 for the same key and is refused, and 31 adds its 3.
  EXPECT_EQ(Ints(sent[0].properties), (std::vector<std::pair<std::string, int>>{{"包子", 2}, {"馒头", 3}}));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "bag tower 999 has no card"));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "\"包子\" given twice"));
}

}  // namespace
