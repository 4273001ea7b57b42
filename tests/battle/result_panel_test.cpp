// The result panel: the reward row by tier for the waves passed, the level progress after a win
// and a defeat saved with the reward, the doubling by a video, the confirm that acts once, and
// the frontier's best wave as a defeat and an exit record it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/GameEndPlane.hpp"
#include "board/DargModelPanel.hpp"
#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "support/save_log.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;
using testing_support::SaveLogStore;

namespace {

const std::string kRevive = "Canvas/DesertBattlePlane(Clone)/ShakeParent/AgainLiving";
const std::string kTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)";

int Count(const std::vector<std::string>& events, const char* name) {
  return int(std::count(events.begin(), events.end(), name));
}

const AnalyticsEvent* LastEvent(const std::string& name) {
  const auto& sent = TDAnalyticsManager::instance().sent;
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

struct ResultWorld {
  GameWorld g;
  GameEndPlane* end = nullptr;
  DesertBattlePlane* battle = nullptr;

  explicit ResultWorld(std::unique_ptr<engine::SettingsStore> store = nullptr, bool developer = false)
      : g(std::move(store)) {
    DeveloperSwitch::on = developer;
    g.Boot();
    if (!RunToHub(g.player)) return;
    end = GameEndPlane::Registered();
    battle = DesertBattlePlane::Registered();
  }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  // The player record as a process ended now would leave it.
  PlayerData Stored() {
    auto p = engine::json::FromJson<PlayerData>(g.store().GetString("PlayerData.txt", ""));
    return p ? *p : PlayerData{};
  }
  int Fragments() {
    int total = 0;
    if (const auto& d = DataManager::Instance()->bagData.debrisNum)
      for (const auto& [type, count] : *d) total += count;
    return total;
  }
  // The texts of the rows shown, in order.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const auto& row : end->games)
      if (engine::GameObject* go = row.get())
        if (engine::Transform* num = go->transform().Find("Num")) out.push_back(num->gameObject().GetComponent<engine::Text>()->text);
    return out;
  }
  void Enter(int level) {
    GameManager::Instance->nowLevel = level;
    battle->EnterPanel();
  }
  // The hearts go in the wave of that number and the revive offer is closed.
  testing::AssertionResult Lose(int wave) {
    battle->nowMonserQueue = wave - 1;
    GameController::Instance->isBuilding = false;
    battle->FinallyPointHit(2);
    return ClickPath(g.player, kRevive + "/close");
  }
  // The last wave ends.
  void Win() {
    battle->nowMonserQueue = int(battle->queues.size()) - 1;
    battle->TheRoundIsOver();
  }
};

struct TierCase {
  const char* name;
  int levelState;
  int levelRoundNum;
  int lostWave;   // the number of the wave the hearts went in; 0 for a win
  int passRound;  // what the panel is given
  int coins;      // granted
  int fragments;  // granted, all qualities
  int levelStateAfter;
  int levelRoundNumAfter;
  int levelAllRoundGrowth;
};

void PrintTo(const TierCase& c, std::ostream* os) { *os << c.name; }

class ResultTiers : public testing::TestWithParam<TierCase> {};

// Level 10 of the shipped tables: eight waves; a defeat's rows are Wave 0 to 6 (30 coins, then
// 30 more a wave; wave 2's row 1 fragment, wave 6's 5), a win's is Wave 8 (400 coins, 16).
TEST_P(ResultTiers, PayTheRowOfTheWavesPassedByTierAndSaveItWithTheProgressAtOnce) {
  const TierCase& c = GetParam();
  ResultWorld w;
  ASSERT_TRUE(w.end && w.battle);
  w.Enter(10);
  w.player().levelState = c.levelState;
  w.player().LevelRoundNum = c.levelRoundNum;
  w.player().LevelAllRound = 10;
  const int coins = w.player().coin;
  const int fragments = w.Fragments();
  TDAnalyticsManager::instance().sent.clear();
  if (c.lostWave > 0) {
    ASSERT_TRUE(w.Lose(c.lostWave));
  } else {
    w.Win();
  }
  ASSERT_TRUE(w.end->gameObject().activeSelf());
  EXPECT_EQ(w.end->FailTarget->activeSelf(), c.lostWave > 0);
  EXPECT_EQ(w.end->passRound, c.passRound);
  if (c.lostWave > 0) {
    EXPECT_EQ(std::get<int>(LastEvent("Battle_Complete_Fail")->properties.at("stage")), c.passRound);
  }
  // Credited and saved as the panel opens: a process ended now keeps the progress with its reward.
  EXPECT_EQ(w.player().coin - coins, c.coins);
  EXPECT_EQ(w.Fragments() - fragments, c.fragments);
  EXPECT_EQ(w.player().levelState, c.levelStateAfter);
  EXPECT_EQ(w.player().LevelRoundNum, c.levelRoundNumAfter);
  EXPECT_EQ(w.player().LevelAllRound - 10, c.levelAllRoundGrowth);
  const PlayerData stored = w.Stored();
  EXPECT_EQ(stored.coin, w.player().coin);
  EXPECT_EQ(stored.levelState, c.levelStateAfter);
  EXPECT_EQ(stored.LevelRoundNum, c.levelRoundNumAfter);
  EXPECT_FALSE(DataManager::Instance()->continueToChallengeDate.isNeedContine);
  w.g.player.Frames(3);
  EXPECT_EQ(w.end->rewardCoin, c.coins);
  EXPECT_EQ(w.player().coin - coins, c.coins) << "credited once";
  const std::vector<std::string> rows = w.Rows();
  if (c.coins > 0) {
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "X" + std::to_string(c.coins));
  } else {
    EXPECT_TRUE(rows.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTiers,
    testing::Values(
        TierCase{"AFirstClearPaysTheRowInFullAndRaisesTheLevel", 9, 3, 0, 8, 400, 16, 10, 0, 0},
        TierCase{"AWinOnAClearedLevelPaysHalfRoundedUp", 12, 0, 0, 8, 200, 8, 12, 0, 0},
        TierCase{"ADefeatInTheFirstWaveFindsNoRowAndPaysNothing", 9, 0, 1, -1, 0, 0, 9, 1, 1},
        TierCase{"ADefeatInAMiddleWavePaysTheRowOfTheWavesBeforeIt", 9, 0, 4, 2, 90, 1, 9, 4, 4},
        TierCase{"ADefeatInTheLastWavePaysTheRowOfTheWavesBeforeIt", 9, 0, 8, 6, 210, 5, 9, 8, 8},
        TierCase{"ADefeatOneWaveBeyondTheBestPaysInFull", 9, 7, 8, 6, 210, 5, 9, 8, 1},
        TierCase{"ADefeatInTheBestWaveAgainPaysAQuarterRoundedUp", 9, 8, 8, 6, 53, 2, 9, 8, 0},
        TierCase{"ADefeatOnAClearedLevelPaysHalfAndRecordsNothing", 12, 0, 8, 6, 105, 3, 12, 0, 0}),
    [](const testing::TestParamInfo<TierCase>& info) { return std::string(info.param.name); });

TEST(ResultPanel, NoRowForTheWavesPassedGrantsNothingStillShowsAndSaysWhy) {
  struct Case {
    const char* what;
    int passRound;
    engine::log::Level level;
    const char* line;
  };
  // Level 1 has five waves: no row for four waves passed, none for a loss in the first wave.
  const Case cases[] = {
      {"lost in the first wave", -1, engine::log::Level::Info, "level 1 was lost in its first wave"},
      {"a row missing from the table", 4, engine::log::Level::Warning, "level 1 has no reward row for 4 waves passed"},
  };
  for (const Case& c : cases) {
    ResultWorld w;
    ASSERT_TRUE(w.end && w.battle) << c.what;
    GameManager::Instance->nowLevel = 1;
    const int coins = w.player().coin;
    engine::log::Capture log;
    w.end->SetPassRound(c.passRound);
    w.end->ShowFalsePlane();
    w.g.player.Frames(3);
    EXPECT_TRUE(w.end->gameObject().activeSelf()) << c.what;
    EXPECT_EQ(w.player().coin, coins) << c.what;
    EXPECT_TRUE(w.end->games.empty()) << c.what;
    EXPECT_TRUE(log.Contains(c.level, c.line)) << c.what;
  }
}

// A first clear as a player reaches it: level 2 started from the battle tab and ended as cleared
// by the developer key. Each completed save is what a process killed right after it leaves.
TEST(ResultPanel, NoSaveHoldsAFirstClearWithoutItsRewardOrTheRewardWithoutTheClear) {
  std::vector<SaveLogStore::State> saves;
  ResultWorld w(std::make_unique<SaveLogStore>(std::vector<std::string>{"PlayerData.txt"}, &saves), true);
  ASSERT_TRUE(w.end && w.battle);
  w.player().levelState = 1;
  w.player().power = 40;
  Hub()->GetPanel<MainToBattlePlane>("MainToBattlePlane")->EnterPanel();
  ASSERT_EQ(GameManager::Instance->nowLevel, 2);
  ASSERT_TRUE(ClickPath(w.g.player, kTab + "/GameStarButton"));
  ASSERT_TRUE(w.g.player.RunUntil(
      [] {
        DargModelPanel* build = DargModelPanel::Registered();
        return build && build->gameObject().activeInHierarchy();
      },
      300));
  const int coins = w.player().coin;
  saves.clear();
  engine::Input& input = engine::Input::Of(w.g.world);
  input.PressKey(engine::KeyCode::Space);
  input.ReleaseKey(engine::KeyCode::Space);
  w.g.player.Frame();
  ASSERT_TRUE(w.end->gameObject().activeSelf());
  int cleared = 0;
  for (size_t i = 0; i < saves.size(); ++i) {
    const auto p = engine::json::FromJson<PlayerData>(saves[i]["PlayerData.txt"]);
    ASSERT_TRUE(p) << "save " << i;
    cleared += p->levelState == 2;
    EXPECT_EQ(p->levelState == 2, p->coin == coins + 160) << "save " << i << " holds one of the clear and its coins";
  }
  EXPECT_GT(cleared, 0) << "the clear was saved";
}

TEST(ResultPanel, AFirstClearOfLevelOneStartsTheIdleClockOnce) {
  ResultWorld w;
  ASSERT_TRUE(w.end);
  GameManager::Instance->nowLevel = 1;
  w.player().IDleTime.reset();
  w.end->passRound = 5;
  w.end->EnterPanel();
  EXPECT_EQ(w.player().levelState, 1);
  ASSERT_TRUE(w.player().IDleTime.has_value());
  const std::string started = *w.player().IDleTime;
  w.g.clock->Advance(3600);
  w.end->SavePlayerLevelDate();
  EXPECT_EQ(*w.player().IDleTime, started);
}

TEST(ResultPanel, DoublingPaysTheSameAgainOnlyForAWatchedVideo) {
  ResultWorld w;
  ASSERT_TRUE(w.end && w.battle);
  GameManager::Instance->nowLevel = 2;
  w.player().levelState = 5;
  // Lost in wave 5 of level 2: the row for three waves passed, 64 coins, half on a cleared level.
  w.battle->nowMonserQueue = 3;
  w.battle->ShowEndPlane();
  w.g.player.Frames(3);
  const int coins = w.player().coin;
  ASSERT_EQ(w.end->rewardCoin, 32);

  NextAdOutcome::Of(w.g.world).Set(AdOutcome::Closed);
  w.end->doubleGiftClick();
  w.g.player.Frames(3);
  EXPECT_EQ(w.player().coin, coins);
  EXPECT_TRUE(w.end->doubleGift->gameObject().activeSelf()) << "a closed video leaves the button";
  EXPECT_EQ(Count(testing_support::SentEventNames(), "Ad_DodoubleShare_Success"), 0);

  NextAdOutcome::Of(w.g.world).Set(AdOutcome::Watched);
  w.end->doubleGiftClick();
  EXPECT_EQ(w.Stored().coin, coins + 32) << "the second half is kept as the video ends";
  w.g.player.Frames(3);
  EXPECT_EQ(w.player().coin, coins + 32);
  EXPECT_FALSE(w.end->doubleGift->gameObject().activeSelf());
  EXPECT_EQ(w.Rows()[0], "X64");
  EXPECT_EQ(Count(testing_support::SentEventNames(), "Ad_DodoubleShare_Success"), 1);
  EXPECT_EQ(Count(testing_support::SentEventNames(), "Ad_DodoubleShare_Click"), 2);

  // Gone, the button does nothing more even when reached.
  w.end->doubleGiftClick();
  w.g.player.Frames(3);
  EXPECT_EQ(w.player().coin, coins + 32);
}

TEST(ResultPanel, AVideoThatCannotBeShownIsReportedWithTheFailureCountAsItStands) {
  ResultWorld w;
  ASSERT_TRUE(w.end && w.battle);
  GameManager::Instance->nowLevel = 2;
  w.battle->nowMonserQueue = 3;
  w.battle->ShowEndPlane();
  w.end->FailsCallback(1, "激励广告加载失败");
  w.end->FailsCallback(1, "激励广告加载失败");
  w.end->CanNotCallBack();
  const AnalyticsEvent* sent = LastEvent("Ad_DodoubleShare_PlayFall");
  ASSERT_NE(sent, nullptr);
  EXPECT_FLOAT_EQ(std::get<float>(sent->properties.at("count")), 2);
  EXPECT_EQ(std::get<std::string>(sent->properties.at("error_code")), "");
  EXPECT_EQ(std::get<int>(sent->properties.at("level")), 2);
  EXPECT_EQ(std::get<int>(sent->properties.at("stage")), 3);
  EXPECT_EQ(DataManager::Instance()->buryingPointDate.getDodoubleShareGiftfail, 2);
}

TEST(ResultPanel, TheConfirmLeavesForTheHubOnceAndSaves) {
  ResultWorld w;
  ASSERT_TRUE(w.end);
  GameManager::Instance->nowLevel = 2;
  w.end->passRound = 6;
  w.end->EnterPanel();
  w.g.player.Frames(3);
  const int coins = w.player().coin;
  w.end->ToMainPlane();
  w.end->ToMainPlane();
  EXPECT_EQ(Count(testing_support::SentEventNames(), "UI_Complete_Close"), 1);
  EXPECT_NE(w.g.store().GetString("PlayerData.txt").find("\"coin\":" + std::to_string(coins)), std::string::npos);
  // The main scene is loaded again: a fresh result panel, hidden.
  ASSERT_TRUE(RunToHub(w.g.player));
  GameEndPlane* fresh = GameEndPlane::Registered();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(fresh->gameObject().activeSelf());
}

}  // namespace

namespace {

// The frontier's best wave is the number of the wave a run was in when it was lost or left, the
// same for both, whether the wave was still running or its build phase had come back.
TEST(FrontierRecord, ADefeatAndAnExitInTheSameWaveRecordThatWave) {
  struct Case {
    const char* what;
    bool defeat;
    bool building;  // exit only: from the build phase after the wave
  };
  const Case cases[] = {
      {"lost in wave 3", true, false},
      {"left during wave 3", false, false},
      {"left after wave 3", false, true},
  };
  for (const Case& c : cases) {
    ResultWorld w;
    ASSERT_TRUE(w.end && w.battle) << c.what;
    GameManager::Instance->nowLevel = 2;
    w.player().levelState = 1;
    w.player().LevelRoundNum = 1;
    w.player().LevelAllRound = 10;
    if (c.defeat) {
      // The hearts gone in wave 3: the index is stepped back for a replay before the revive is
      // declined.
      w.battle->nowMonserQueue = 1;
      GameController::Instance->isBuilding = false;
      w.battle->ShowEndPlane();
    } else {
      w.battle->nowMonserQueue = 2;
      GameController::Instance->isBuilding = c.building;
      w.battle->ExitBattle();
    }
    EXPECT_EQ(w.player().LevelRoundNum, 3) << c.what;
    EXPECT_EQ(w.player().LevelAllRound, 12) << c.what;
    EXPECT_EQ(w.Stored().LevelRoundNum, 3) << c.what << ": saved";
  }
}

// Shut on the frontier while the best wave is at most the box's key wave: a run lost or left in
// the key wave leaves it shut, one that reached the next wave opens it.
TEST(FrontierRecord, AFrontierBoxOpensOnceARunHasPassedItsKeyWave) {
  struct Case {
    const char* what;
    bool defeat;
    int wave;
    const char* look;
  };
  // Level 1's first box has key wave 2.
  const Case cases[] = {
      {"lost in wave 2", true, 2, "Lock"},
      {"lost in wave 3", true, 3, "Get"},
      {"left in wave 3", false, 3, "Get"},
  };
  for (const Case& c : cases) {
    ResultWorld w;
    ASSERT_TRUE(w.end && w.battle) << c.what;
    GameManager::Instance->nowLevel = 1;
    w.player().levelState = 0;
    w.player().LevelRoundNum = 0;
    if (c.defeat) {
      w.battle->nowMonserQueue = c.wave - 2;
      w.battle->ShowEndPlane();
      ASSERT_TRUE(ClickPath(w.g.player, "Canvas/GameEndPlane(Clone)/Button_queren")) << c.what;
    } else {
      w.battle->nowMonserQueue = c.wave - 1;
      w.battle->ExitBattle();
    }
    ASSERT_TRUE(RunToHub(w.g.player)) << c.what;
    w.g.player.Frames(2);
    ASSERT_EQ(GameManager::Instance->nowLevel, 1) << c.what;
    const std::string box = kTab + "/BoxBtns/Box1/";
    engine::GameObject* shown = w.g.world.Find(box + c.look);
    EXPECT_TRUE(shown && shown->activeInHierarchy()) << c.what << ": box 1 shows " << c.look;
  }
}

}  // namespace
