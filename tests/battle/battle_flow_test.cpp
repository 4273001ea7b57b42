// The battle screen's way through a run: a wave's end back to the build phase with its effects
// and coins, the last wave to the result, a defeat, the exit through the pause menu, and a second
// battle in the same run starting clean.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/FinallyPoint.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/ThreeChancePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/battle_fixture.hpp"
#include "support/recorded.hpp"

using testing_support::BattleWorld;

namespace {

// Drives the battle screen to the ends a wave or a run can have, by calling the panel's own
// methods, and then checks panel state, sounds, analytics events and the stored player data. The
// Flow fixture opens a level 1 battle for the tests about waves and results; the exit and
// second-battle tests build their own worlds because they need other levels or several battles.
// Much of the state sits in singletons, so tests that compare events empty the sent list just
// before the step under test. Wave indexes count from zero, and -1 means that no wave has been
// started.
std::vector<std::string> Events() { return testing_support::SentEventNames(); }
// The first n events; the result panel's own reports follow the battle screen's.
std::vector<std::string> FirstEvents(size_t n) {
  std::vector<std::string> all = Events();
  // Taking the smaller size keeps a short list short: with only one event sent, resizing to n
  // would pad it with empty names and blur the failure message.
  all.resize(std::min(n, all.size()));
  return all;
}

// Searches from the newest entry back, so a repeated event yields its latest sending, and null
// means it was never sent. The pointer leads into the sent list itself and must not be used after
// that list is cleared or grows.
const AnalyticsEvent* LastEvent(const std::string& name) {
  const auto& sent = TDAnalyticsManager::instance().sent;
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// Holds one opened level 1 battle per test; the world member is torn down with the fixture, so no
// test has to leave the battle itself.
class Flow : public ::testing::Test {
 protected:
  Flow() { b.OpenBattle(1, {1011}); }
  GameController& gc() { return *GameController::Instance; }
  engine::Transform* Child(const char* name) { return b.plane->transform().Find(name); }
  BattleWorld b;
};

// Follows the wave-end effect along its time line: the round box first, the coin by 1.05 s, the
// reward and the return by 1.9 s, and the finished map fade by 2.5 s. Each stop checks both what
// has happened and what must not have happened yet.
TEST_F(Flow, AWaveEndPlaysTheRoundBoxThenTheCoinThenReopensTheBuildPhaseWithFifteenCoins) {
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  int toBuilding = 0;
  GameAction::PauseToBuilding.Add([&] { ++toBuilding; });
  b.plane->TheRoundIsOver();
  EXPECT_TRUE(gc().isPause());
  EXPECT_EQ(testing_support::ClipPlays("7金币掉落"), 1);
  ASSERT_NE(Child("RoundBoxGet(Clone)"), nullptr);
  EXPECT_TRUE(b.plane->effect);
  // If this call started a second effect, the checks below would find a second coin sound, or 45
  // coins instead of 30.
  b.plane->ShowDargModelPanel();  // a second call while the effect runs
  b.player.Seconds(1.05);
  EXPECT_EQ(Child("RoundBoxGet(Clone)"), nullptr);
  ASSERT_NE(Child("GetCoin(Clone)"), nullptr);
  // The coin is already flying but not yet paid out: the count stays at the starting 15 until the
  // flight ends, and the switch to the build phase waits for the same moment.
  EXPECT_EQ(b.plane->coinNum, 15);
  EXPECT_EQ(toBuilding, 0);
  b.player.Seconds(0.85);
  EXPECT_FALSE(b.plane->effect);
  EXPECT_EQ(b.plane->coinNum, 30);
  EXPECT_EQ(toBuilding, 1);
  // The map fades out and grows as the build phase comes in; the board is back in its build view
  // and the build phase entered 0.6 s later.
  b.player.Seconds(0.6);
  EXPECT_TRUE(gc().isBuilding);
  engine::Transform* map = Child("ShakeParent/bg");
  if (map) {
    EXPECT_FLOAT_EQ(map->gameObject().GetComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_FLOAT_EQ(map->localScale().x, 1.2f);
  }
  EXPECT_EQ(testing_support::ClipPlays("7金币掉落"), 1);
  EXPECT_EQ(b.plane->coinNum, 30) << "one wave, one reward";
}

// Covers two events that fall together: the kill that ends the wave also fills the experience bar.
// The choice has to come first, and the wave end must still follow after the pick instead of
// getting lost.
TEST_F(Flow, ALevelUpOnTheLastKillOfAWaveOpensTheChoiceAndThePickThenLeadsToTheBuildPhase) {
  b.StartWave();
  auto placed = b.PlaceMonsters({{0, 0.5f}});
  // Adding the same queue once more gives the list an entry after the running wave, so its end
  // leads to the build phase and not to the cleared level, which the last check confirms.
  b.plane->queues.push_back(b.plane->queues[0]);  // not the last wave
  b.plane->isPasueWithBuffPlane = false;
  gc().SetIsPause(false);
  // Level 1 needs 115 experience, so at 114 the reward of a single kill is enough to open the
  // choice.
  b.plane->playerExp = 114;
  placed[0]->Hit(1000000);
  // Once the monster is gone, the wave reports its end every frame it runs.
  b.wave()->isCreatMonsetOver = true;
  ASSERT_TRUE(b.player.RunUntil([&] { return b.plane->isPasueWithBuffPlane; }, 60));
  // These frames give the wave time to report its end while the choice is open; without them the
  // check would pass merely because nothing had been reported yet.
  b.player.Frames(5);
  EXPECT_FALSE(b.plane->effect) << "the wave end waits for the pick";
  b.TakeLevelUpPick();
  ASSERT_TRUE(b.player.RunUntil([&] { return bool(b.plane->effect); }, 10));
  EXPECT_FALSE(b.plane->islevelClearance);
}

// Ends the fifth of level 1's five waves while a level-up choice is open. The result has to
// replace the choice, and a repeated report must not produce a second result.
TEST_F(Flow, TheLastWaveClearsTheLevelReportsItAndDropsAnOpenChoice) {
  // The start time is put 90 seconds before the world's own clock, so the reported duration is
  // exactly 90 and does not depend on how long the test takes.
  DataManager::Instance()->buryingPointDate.starBattleTime =
      b.world.clock().LocalNow().AddSeconds(-90).ToGeneralString();
  b.plane->nowMonserQueue = 4;
  b.plane->AddExp(115);
  ThreeChancePlane* choice = ThreeChancePlane::Registered();
  ASSERT_TRUE(choice->isOffering());
  // Cleared only after the choice is open, so that events sent while opening it cannot shift the
  // first four names compared below.
  TDAnalyticsManager::instance().sent.clear();
  b.plane->TheRoundIsOver();
  b.plane->TheRoundIsOver();
  EXPECT_TRUE(b.plane->islevelClearance);
  EXPECT_FALSE(choice->gameObject().activeSelf());
  EXPECT_EQ(FirstEvents(4), (std::vector<std::string>{"Level_Complete_Success", "LevelAndad", "LevelAndadAny", "UI_Complete_Open"}));
  const AnalyticsEvent* done = LastEvent("Level_Complete_Success");
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(std::get<int>(done->properties.at("level")), 1);
  EXPECT_FLOAT_EQ(std::get<float>(done->properties.at("time")), 90);
  EXPECT_EQ(testing_support::ClipPlays("10战斗胜利"), 1);
  // The result gets the number of waves passed, index 4 plus 1. The single entry also proves that
  // the second call opened no second result.
  EXPECT_EQ(b.plane->endPlanePassRounds, (std::vector<int>{5}));
  EXPECT_NE(b.game.store().GetString("PlayerData.txt", ""), "");
}

// A defeat reports the plain zero-based index, 2 here, while a cleared level hands the result the
// index plus one.
TEST_F(Flow, ALostRunReportsTheFailureWithTheWaveIndexAndHoldsTheGame) {
  b.plane->nowMonserQueue = 2;
  TDAnalyticsManager::instance().sent.clear();
  // The pause is lifted first, so the pause found at the end can only come from showing the
  // result.
  gc().SetIsPause(false);
  b.plane->ShowEndPlane();
  EXPECT_EQ(FirstEvents(2), (std::vector<std::string>{"Battle_Complete_Fail", "UI_GameOver_Open"}));
  EXPECT_EQ(std::get<int>(LastEvent("Battle_Complete_Fail")->properties.at("stage")), 2);
  EXPECT_TRUE(gc().isPause());
}

TEST_F(Flow, ADeclinedReviveInTheFirstWaveGivesTheResultTheIndexSteppedBackToMinusOne) {
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  // Each hit of this kind takes one of the base's three hearts, so the third one makes it fall.
  // The lost wave's index then steps back from 0 to -1, which lets the next start play the same
  // wave again.
  for (int i = 0; i < 3; ++i) b.plane->FinallyPointHit(1);
  ASSERT_EQ(b.plane->nowMonserQueue, -1);
  TDAnalyticsManager::instance().sent.clear();
  b.plane->ShowEndPlane();  // the revive offer is closed
  EXPECT_EQ(b.plane->endPlanePassRounds, (std::vector<int>{-1}));
  EXPECT_EQ(std::get<int>(LastEvent("Battle_Complete_Fail")->properties.at("stage")), -1);
}

// Losing the second wave steps the index from 1 back to 0, so the current wave is then the first
// one, which is already finished. The pick resumes the game at that point and must not take that
// old wave for one that has just ended.
TEST_F(Flow, APickWhileTheReviveIsOfferedDoesNotEndTheWaveBeforeTheLostOne) {
  b.StartWave();
  MonsterQueue* before = b.wave();  // a first wave that is over
  // With no monsters left to release and the release marked as done, this wave meets the
  // conditions for being over, which sets up the false wave end the test looks for.
  before->monserIds.clear();
  before->isCreatMonsetOver = true;
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  b.plane->AddExp(115);  // a choice is open when the base falls
  for (int i = 0; i < 3; ++i) b.plane->FinallyPointHit(1);
  ASSERT_TRUE(b.plane->finallyPoint->hasFallen());
  ASSERT_EQ(b.plane->nowMonserQueue, 0);
  b.TakeLevelUpPick();
  // Three seconds is longer than the 1.9 s a wave end needs to pay out, so a wrongly started
  // effect would have raised the coins to 30 by now.
  b.player.Seconds(3);
  EXPECT_FALSE(b.plane->effect);
  EXPECT_EQ(b.plane->coinNum, 15);
}

// Level 2's row has three rates for two sweeps, and its queues are built from level 1's row
// instead. Rebuilding a lost wave must use that same row, or the monsters' health would change
// between two tries.
TEST_F(Flow, AWaveLostAfterTheListFallbackIsRebuiltFromTheRowItWasBuiltFrom) {
  DataManager::Instance()->levelExcelData.Init(R"([
    {"id": 1, "EachRate": "1,2", "EachSweep": "101,102"},
    {"id": 2, "EachRate": "5,5,5", "EachSweep": "201,202"}])");
  GameManager::Instance->nowLevel = 2;
  b.plane->GetLevlelItem(2);
  ASSERT_EQ(b.plane->queues.size(), 2u);
  b.plane->nowMonserQueue = 1;
  // Losing wave index 1 steps the index back to 0 and rebuilds entry 1, whose rate is the second
  // value of "1,2".
  b.plane->ClearMonser();
  EXPECT_EQ(b.plane->nowMonserQueue, 0);
  EXPECT_FLOAT_EQ(b.plane->queues[1]->MosterHpRate, 2) << "level 1's rate, not level 2's 5";
}

// One row of the exit table: the progress before the exit, the situation in the battle, and the
// progress expected afterwards. The wave field is the zero-based index, while the two round fields
// hold counts.
struct ExitCase {
  const char* what;
  int level, levelState, roundNum, allRound, wave;
  bool building;  // in the build phase after the wave, or while it runs
  bool endless;
  int roundNumAfter, allRoundAfter;
  bool saved;
};

// The record is the number of the wave the run was in, whether it still ran or its build phase
// had come back.
TEST(BattleExit, AConfirmedExitRecordsTheFrontiersWaveReachedAndLeavesForTheHub) {
  // With levelState 2, level 3 is the frontier. Index 2 means wave 3, which beats a record of 1,
  // so the record becomes 3 and the total grows by the difference, 10 + (3 - 1) = 12. An equal
  // wave, a level already cleared or an endless run leaves both numbers alone, even when the wave
  // is higher.
  const ExitCase cases[] = {
      {"frontier, during wave 3: 3 beats 1", 3, 2, 1, 10, 2, false, false, 3, 12, true},
      {"frontier, after wave 3: 3 beats 1", 3, 2, 1, 10, 2, true, false, 3, 12, true},
      {"frontier, during wave 2: 2 does not beat 2", 3, 2, 2, 10, 1, false, false, 2, 10, false},
      {"before the first wave", 3, 2, 0, 10, -1, true, false, 0, 10, false},
      {"a cleared level", 2, 2, 1, 10, 3, true, false, 1, 10, false},
      {"endless", 3, 2, 1, 10, 3, true, true, 1, 10, false},
  };
  for (const ExitCase& c : cases) {
    BattleWorld b;
    b.OpenBattle(c.level, {1011});
    PlayerData& p = DataManager::Instance()->playerData;
    p.levelState = c.levelState;
    p.LevelRoundNum = c.roundNum;
    p.LevelAllRound = c.allRound;
    p.guiteIndex = 20;
    DataManager::Instance()->continueToChallengeDate.isNeedContine = true;
    b.plane->nowMonserQueue = c.wave;
    GameController::Instance->isBuilding = c.building;
    b.plane->isEndLess = c.endless;
    b.plane->isSettingPause = true;
    // The stored text is emptied first, so anything found there after the exit was written by the
    // exit itself.
    b.game.store().SetString("PlayerData.txt", "");
    TDAnalyticsManager::instance().sent.clear();
    b.plane->ExitBattle();
    EXPECT_EQ(Events()[0], c.endless ? "UI_EC_Activity_ConfirmExit_Button" : "UI_Battle_ConfirmExit_Button") << c.what;
    EXPECT_EQ(p.LevelRoundNum, c.roundNumAfter) << c.what;
    EXPECT_EQ(p.LevelAllRound, c.allRoundAfter) << c.what;
    EXPECT_EQ(b.game.store().GetString("PlayerData.txt", "") != "", c.saved) << c.what;
    // These flags are reset in all six cases, whether or not the exit stored a record.
    EXPECT_FALSE(DataManager::Instance()->continueToChallengeDate.isNeedContine) << c.what;
    EXPECT_FALSE(b.plane->isSettingPause) << c.what;
    EXPECT_TRUE(GameController::Instance->gameover()) << c.what;
  }
}

// Uses the same frontier level and wave index 2 that would raise the record on a confirmed exit,
// which shows that this other way out skips the bookkeeping.
TEST(BattleExit, TheWayStraightBackToTheHubRecordsAndGrantsNothing) {
  BattleWorld b;
  b.OpenBattle(3, {1011});
  PlayerData& p = DataManager::Instance()->playerData;
  p.levelState = 2;
  p.LevelRoundNum = 1;
  const int coins = p.coin;
  // Kept only to compare addresses: the return to the hub is complete once a different panel has
  // registered itself.
  DesertBattlePlane* first = b.plane;
  b.plane->nowMonserQueue = 2;
  b.plane->BackToMainPlane();
  ASSERT_TRUE(b.player.RunUntil(
      [&] {
        DesertBattlePlane* fresh = DesertBattlePlane::Registered();
        return fresh && fresh != first;
      },
      600));
  EXPECT_EQ(p.LevelRoundNum, 1);
  EXPECT_EQ(p.coin, coins);
}

// The saved guide index and the running guide's own index are separate values. Both are set to the
// middle of the guide, and the exit has to put the running one back to 0.
TEST(BattleExit, AnExitDuringTheGuidedBattleSendsTheGuideBackToItsStart) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  DataManager::Instance()->playerData.guiteIndex = 10;
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  ASSERT_NE(guide, nullptr);
  guide->guiteIndex = 9;
  b.plane->ExitBattle();
  EXPECT_EQ(guide->guiteIndex, 0);
}

// Leaves the first battle with as much unfinished state as possible, namely a buff, an open
// choice, a waiting level-up and a settings pause, and then expects none of it in the next battle.
TEST(BattleRun, ASecondBattleAfterLeavingTheFirstStartsClean) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  DesertBattlePlane* first = b.plane;
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  b.plane->GetAbuff(9910);  // x1.5 experience for the rest of this battle
  b.plane->AddExp(300);
  b.plane->AddExp(1);  // one choice open, one waiting
  b.plane->isSettingPause = true;
  ASSERT_TRUE(GameController::Instance->isAddEXP);
  b.plane->ExitBattle();
  // The hub comes back on a fresh main scene with fresh panels.
  ASSERT_TRUE(b.player.RunUntil(
      [&] {
        DesertBattlePlane* p = DesertBattlePlane::Registered();
        return p && p != first;
      },
      600));
  b.player.Seconds(2.5);
  b.OpenBattle(1, {1011});
  // The checks below mean something only on a new panel. The experience flag lies on the
  // controller instead, so replacing the panel is not enough to clear it.
  ASSERT_NE(b.plane, first);
  ThreeChancePlane* choice = ThreeChancePlane::Registered();
  EXPECT_FALSE(choice->isOffering());
  EXPECT_EQ(b.plane->playerLevel, 1);
  EXPECT_EQ(b.plane->playerExp, 0);
  EXPECT_EQ(b.plane->waitingLevelUps, 0);
  EXPECT_FALSE(b.plane->isPasueWithBuffPlane);
  EXPECT_FALSE(b.plane->isSettingPause);
  EXPECT_FALSE(GameController::Instance->isAddEXP);
  EXPECT_TRUE(b.plane->buffManager->buffs.empty());
  EXPECT_EQ(b.plane->coinNum, 15);
  // The build phase's entry clears the game-over flag that the exit set.
  GameController::Instance->SetGameover(false);
  GameController::Instance->isBuilding = true;
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  // Beyond clean values, the new battle has to work: 115 experience must again reach level 2, open
  // a choice, and let the wave run on after the pick.
  b.plane->AddExp(115);
  EXPECT_EQ(b.plane->playerLevel, 2);
  ASSERT_TRUE(choice->isOffering());
  b.TakeLevelUpPick();
  EXPECT_FALSE(GameController::Instance->isPause());
  MonsterPic* m = b.wave()->monsters.front().get();
  const float before = m->time1;
  b.player.Frames(3);
  EXPECT_NE(m->time1, before) << "the second battle's wave runs";
}

}  // namespace
