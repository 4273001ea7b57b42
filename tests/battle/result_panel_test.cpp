// The result panel: the reward row by tier for the waves passed, the level progress after a win
// and a defeat, the doubling by a video, and the confirm that acts once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/GameEndPlane.hpp"
#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"

using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::GameWorld;
using testing_support::RunToHub;

namespace {

int Count(const std::vector<std::string>& events, const char* name) {
  return int(std::count(events.begin(), events.end(), name));
}

struct ResultWorld {
  GameWorld g;
  GameEndPlane* end = nullptr;
  DesertBattlePlane* battle = nullptr;

  ResultWorld() {
    g.Boot();
    if (!RunToHub(g.player)) return;
    end = GameEndPlane::Registered();
    battle = DesertBattlePlane::Registered();
  }
  PlayerData& player() { return DataManager::Instance()->playerData; }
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
};

struct TierCase {
  const char* name;
  bool defeat;
  int levelState;
  int levelRoundNum;
  int lostWaveIndex;  // defeat: the index of the wave the hearts were lost in
  int coins;          // granted
  int fragments;      // granted, all qualities
  int levelStateAfter;
  int levelRoundNumAfter;
  int levelAllRoundGrowth;
};

void PrintTo(const TierCase& c, std::ostream* os) { *os << c.name; }

class ResultTiers : public testing::TestWithParam<TierCase> {};

// Level 2 of the shipped tables: six waves; the row for three waves pays 64 coins and 2 green
// fragments, the one for six 160 coins, 6 green and 1 blue; the one for none 16 coins.
TEST_P(ResultTiers, GrantTheRowOfTheWavesPassedScaledByOutcomeAndFrontierAndRecordTheProgress) {
  const TierCase& c = GetParam();
  ResultWorld w;
  ASSERT_TRUE(w.end && w.battle);
  GameManager::Instance->nowLevel = 2;
  w.player().levelState = c.levelState;
  w.player().LevelRoundNum = c.levelRoundNum;
  w.player().LevelAllRound = 10;
  const int coins = w.player().coin;
  const int fragments = w.Fragments();
  if (c.defeat) {
    // The hearts gone: the battle screen steps back one wave before the revive is declined.
    w.battle->nowMonserQueue = c.lostWaveIndex - 1;
    w.battle->ShowEndPlane();
  } else {
    w.end->passRound = 6;
    w.end->EnterPanel();
  }
  EXPECT_TRUE(w.end->gameObject().activeSelf());
  EXPECT_EQ(w.end->FailTarget->activeSelf(), c.defeat);
  EXPECT_EQ(w.end->passRound, c.defeat ? c.lostWaveIndex : 6);
  w.g.player.Frames(3);
  EXPECT_EQ(w.end->rewardCoin, c.coins);
  EXPECT_EQ(w.player().coin - coins, c.coins);
  EXPECT_EQ(w.Fragments() - fragments, c.fragments);
  std::vector<std::string> rows = w.Rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], "X" + std::to_string(c.coins));
  EXPECT_EQ(w.player().levelState, c.levelStateAfter);
  EXPECT_EQ(w.player().LevelRoundNum, c.levelRoundNumAfter);
  EXPECT_EQ(w.player().LevelAllRound - 10, c.levelAllRoundGrowth);
  EXPECT_FALSE(DataManager::Instance()->continueToChallengeDate.isNeedContine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultTiers,
    testing::Values(
        TierCase{"AFirstClearPaysTheRowInFullAndRaisesTheLevel", false, 1, 4, 0, 160, 7, 2, 0, 0},
        TierCase{"AWinOnAClearedLevelPaysHalfRoundedUp", false, 5, 0, 0, 80, 4, 5, 0, 0},
        TierCase{"ADefeatBeyondTheBestWavePaysInFullAndRaisesIt", true, 1, 1, 3, 64, 2, 1, 3, 2},
        TierCase{"ADefeatShortOfANewBestPaysAQuarterRoundedUp", true, 1, 3, 3, 16, 1, 1, 3, 0},
        TierCase{"ADefeatOnAClearedLevelPaysHalf", true, 5, 0, 3, 32, 1, 5, 0, 0},
        TierCase{"ADefeatInTheFirstWavePassesNoneNotMinusOne", true, 1, 0, 0, 4, 0, 1, 0, 0}),
    [](const testing::TestParamInfo<TierCase>& info) { return std::string(info.param.name); });

TEST(ResultPanel, NoRowForTheWavesPassedGrantsNothingButStillShows) {
  ResultWorld w;
  ASSERT_TRUE(w.end && w.battle);
  // Level 1 has no row for four waves.
  GameManager::Instance->nowLevel = 1;
  w.battle->nowMonserQueue = 3;
  const int coins = w.player().coin;
  w.battle->ShowEndPlane();
  w.g.player.Frames(3);
  EXPECT_TRUE(w.end->gameObject().activeSelf());
  EXPECT_EQ(w.end->passRound, 4);
  EXPECT_EQ(w.player().coin, coins);
  EXPECT_TRUE(w.end->games.empty());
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
  w.battle->nowMonserQueue = 2;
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

// A defeat and an exit in the same wave of the frontier level leave the same record: the waves
// passed before it, and the exit after that wave's build phase has come back counts it.
TEST(FrontierRecord, ADefeatAndAnExitInTheSameWaveRecordTheWavesPassed) {
  struct Case {
    const char* what;
    bool defeat;
    bool building;  // exit only: from the build phase after the wave
    int recordAfter;
  };
  const Case cases[] = {
      {"lost in wave 3", true, false, 2},
      {"left during wave 3", false, false, 2},
      {"left after wave 3", false, true, 3},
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
    EXPECT_EQ(w.player().LevelRoundNum, c.recordAfter) << c.what;
    EXPECT_EQ(w.player().LevelAllRound, 10 + c.recordAfter - 1) << c.what;
  }
}

}  // namespace
