// The battle screen's wave controller: path, waves of a level, wave start, experience, the end of
// a wave and the damage numbers.
#include <gtest/gtest.h>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

// Returns -1 for an effect that does not exist and 0 for one that has not played, so a misspelt
// name cannot pass a check for silence.
int Plays(const char* effect) {
  auto& sounds = GameManager::Instance->audioSourceManager->AudioSources;
  auto it = sounds.find(effect);
  return it == sounds.end() ? -1 : int(it->second->events().size());
}

// The framework makes a new fixture for each test, so each starts from a freshly opened level 1
// with one tower type and may change its state freely.
class BattleScreen : public ::testing::Test {
 protected:
  BattleScreen() { b.OpenBattle(1, {1011}); }
  BattleWorld b;
};

TEST_F(BattleScreen, ThePathIsReadInChildOrderAndSetsTheMonsterSpeed) {
  const auto& path = b.plane->monsterPath;
  ASSERT_EQ(path.size(), 9u);
  // The same points read straight from the scene: nine children, of which the first and the last
  // have to be the ends of the path.
  engine::Transform* points = b.plane->transform().Find("ShakeParent/MonsterPath");
  EXPECT_EQ(path.front(), points->GetChild(0)->position());
  EXPECT_EQ(path.back(), points->GetChild(8)->position());
  // Eight segments, 5400 units in all: a monster of table speed 75 walks them in 60 s.
  EXPECT_FLOAT_EQ(b.plane->monsterMoveSpeed, 90);
}

TEST_F(BattleScreen, ALevelBuildsOneWavePerSweepWithItsHealthRate) {
  ASSERT_EQ(b.plane->queues.size(), 5u);
  const float rates[] = {1, 1.1f, 1.2f, 1.3f, 1.4f};
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(b.plane->queues[i]->MosterHpRate, rates[i]);
  EXPECT_EQ(b.plane->queues[0]->monserIds.size(), 8u);
  // No wave has begun: the index moves to 0 only when the first one starts, and the battle stays
  // paused until then.
  EXPECT_EQ(b.plane->nowMonserQueue, -1);
  EXPECT_TRUE(GameController::Instance->isPause());
}

// Level 2 names three rates for two waves. The fallback replaces the five waves built on opening
// by the two of level 1, whose second rate of 2 tells them apart from level 2's own rates of 1.
TEST_F(BattleScreen, ALevelWhoseListsDisagreeIsPlayedWithThePreviousLevelsWaves) {
  DataManager::Instance()->levelExcelData.Init(R"([
    {"id": 1, "EachRate": "1,2", "EachSweep": "101,102"},
    {"id": 2, "EachRate": "1,1,1", "EachSweep": "201,202"}])");
  engine::log::Capture cap;
  b.plane->GetLevlelItem(2);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "Level表内怪物波次和系数数量不匹配，读取上一关数据防卡死"));
  ASSERT_EQ(b.plane->queues.size(), 2u);
  EXPECT_FLOAT_EQ(b.plane->queues[1]->MosterHpRate, 2);
}

// The unknown wave still gets a queue, an empty one, so the index of each wave keeps matching its
// place in the level's list.
TEST_F(BattleScreen, AWaveIdWithoutARowIsLoggedAndBringsNoMonsters) {
  DataManager::Instance()->levelExcelData.Init(R"([{"id": 1, "EachRate": "1,1", "EachSweep": "101,99999"}])");
  engine::log::Capture cap;
  b.plane->GetLevlelItem(1);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "99999"));
  ASSERT_EQ(b.plane->queues.size(), 2u);
  EXPECT_TRUE(b.plane->queues[1]->monserIds.empty());
}

// The index, the round signal and the list of monsters change in the call itself; only the run
// waits. At 60 frames a second the pause still holds after 119 frames and is over after 121.
TEST_F(BattleScreen, AWaveStartsAtOnceAndRunsAfterTwoSeconds) {
  int rounds = 0;
  GameAction::AddRound.Add([&] { ++rounds; });
  b.StartWave();
  EXPECT_EQ(b.plane->nowMonserQueue, 0);
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(b.wave()->perMonster.size(), 8u);
  b.player.Frames(119);
  EXPECT_TRUE(GameController::Instance->isPause());
  b.player.Frames(2);
  EXPECT_FALSE(GameController::Instance->isPause());
}

TEST_F(BattleScreen, AnOpenChoiceKeepsTheWaveWaitingInTwoSecondSteps) {
  // Set before the start, since the wait looks at it only when a step of two seconds ends. It is
  // still set at frame 120, so the next look comes at about 240. Clearing it at 200 therefore
  // frees the wave within the 125 frames that follow.
  b.plane->isPasueWithBuffPlane = true;
  b.StartWave();
  b.player.Frames(200);
  EXPECT_TRUE(GameController::Instance->isPause());
  b.plane->isPasueWithBuffPlane = false;
  b.player.Frames(125);
  EXPECT_FALSE(GameController::Instance->isPause());
}

// "held" tells whether the gain opened a choice that keeps the battle waiting.
struct ExpCase {
  bool bonus;
  int level, exp, gain;
  int levelAfter, expAfter;
  bool held;
};

// Level 1 needs 1 x 15 + 100 = 115: 110 + 10 = 120 raises it and leaves 5, while 114 falls one
// short. The bonus adds half and drops the fraction, so 9 counts as 13 and 7 as 10. One gain
// raises one level at most: 300 leaves 185, though level 2 needs only 130.
TEST_F(BattleScreen, ExperienceRaisesTheLevelAtLevelTimesFifteenPlusHundred) {
  const ExpCase cases[] = {
      {false, 1, 110, 10, 2, 5, true},
      {false, 1, 0, 114, 1, 114, false},
      {false, 2, 0, 130, 3, 0, true},
      {true, 1, 0, 9, 1, 13, false},
      {true, 1, 0, 7, 1, 10, false},
      {false, 1, 0, 300, 2, 185, true},
  };
  for (const ExpCase& c : cases) {
    GameController::Instance->isAddEXP = c.bonus;
    b.plane->playerLevel = c.level;
    b.plane->playerExp = c.exp;
    // A raised level sets this flag, so it is cleared for each case; all cases share one battle.
    b.plane->isPasueWithBuffPlane = false;
    b.plane->AddExp(c.gain);
    EXPECT_EQ(b.plane->playerLevel, c.levelAfter) << c.level << "/" << c.exp << " + " << c.gain;
    EXPECT_EQ(b.plane->playerExp, c.expAfter) << c.level << "/" << c.exp << " + " << c.gain;
    EXPECT_EQ(b.plane->isPasueWithBuffPlane, c.held) << c.level << "/" << c.exp << " + " << c.gain;
  }
}

// While a choice is open the call returns without effect, so it may be repeated. The first call
// after the choice closes plays the sound, and a further one must not play it again.
TEST_F(BattleScreen, TheEndOfANormalWaveWaitsForAnOpenChoiceThenActsOnce) {
  b.StartWave();
  b.plane->isPasueWithBuffPlane = true;
  b.plane->TheRoundIsOver();
  EXPECT_TRUE(GameController::Instance->isPause());
  EXPECT_EQ(Plays("7金币掉落"), 0);
  b.plane->isPasueWithBuffPlane = false;
  b.plane->TheRoundIsOver();
  b.plane->TheRoundIsOver();
  EXPECT_EQ(Plays("7金币掉落"), 1);
  EXPECT_FALSE(b.plane->islevelClearance);
}

TEST_F(BattleScreen, TheEndOfTheLastWaveClearsTheLevelAndSavesOnce) {
  // Jumps to the last of the five waves, index 4, without playing the others.
  b.plane->nowMonserQueue = 4;
  // A damage number still waiting when the level ends; clearing the level has to drop it.
  b.plane->hitText.push_back({1, 0, 0, "-1"});
  engine::log::Capture cap;
  b.plane->TheRoundIsOver();
  b.plane->TheRoundIsOver();
  EXPECT_TRUE(b.plane->islevelClearance);
  EXPECT_TRUE(b.plane->hitText.empty());
  // The clearing is counted by its log line: two calls must leave exactly one.
  int cleared = 0;
  for (const auto& l : cap.Lines()) cleared += l.text == "关卡通关";
  EXPECT_EQ(cleared, 1);
}

TEST_F(BattleScreen, BetweenEndlessWavesTowersAreResetAndTheNextWaveStartsOnce) {
  b.plane->isEndLess = true;
  b.StartWave();
  // All four signals write into one list, so the check covers their order as well as their number:
  // the towers are reset before the next round is announced.
  std::vector<std::string> events;
  GameAction::ClearBornCount.Add([&] { events.push_back("ClearBornCount"); });
  GameAction::PauseToBuilding.Add([&] { events.push_back("PauseToBuilding"); });
  GameAction::BeginToBattleOnlyWithBuff.Add([&] { events.push_back("BeginToBattleOnlyWithBuff"); });
  GameAction::AddRound.Add([&] { events.push_back("AddRound"); });
  b.plane->TheRoundIsOver();
  EXPECT_EQ(events, (std::vector<std::string>{"ClearBornCount", "PauseToBuilding", "BeginToBattleOnlyWithBuff", "AddRound"}));
  // The next wave is already chosen and filled when the call returns, with no separate start from
  // outside.
  EXPECT_EQ(b.plane->nowMonserQueue, 1);
  EXPECT_FALSE(b.wave()->perMonster.empty());
  // The next wave runs at once, with no build phase in between.
  GameController::Instance->SetIsPause(false);
  b.player.Frames(60);
  EXPECT_FALSE(b.wave()->monsters.empty());
  // A second start of the wave during those frames would have added more signals.
  EXPECT_EQ(events.size(), 4u);
}

TEST_F(BattleScreen, DamageNumbersShowTheirTextAndABacklogOverFortyIsDropped) {
  auto m = b.PlaceMonsters({{0, 0.1f}});
  // Without a type argument and with type 4 the text is the same; the type is stored beside it.
  // The minus sign is added here, as the caller passes a plain amount.
  b.plane->EnqueueHpTextCommend(25, m[0]);
  b.plane->EnqueueHpTextCommend(25, m[0], 4);
  EXPECT_EQ(b.plane->hitText[0].text, "-25");
  EXPECT_EQ(b.plane->hitText[1].text, "-25");
  EXPECT_EQ(b.plane->hitText[1].type, 4);
  b.plane->hitText.clear();
  // Each call of CreatHitText takes one number and then looks at what is left. Of 41, 40 remain,
  // which is not over the limit, so they stay. Two more make 42, and the 41 left after the next
  // call are all dropped.
  for (int i = 0; i < 41; ++i) b.plane->EnqueueHpTextCommend(i, m[0]);
  b.plane->CreatHitText();
  EXPECT_EQ(b.plane->hitText.size(), 40u);
  b.plane->EnqueueHpTextCommend(1, m[0]);
  b.plane->EnqueueHpTextCommend(1, m[0]);
  b.plane->CreatHitText();
  EXPECT_TRUE(b.plane->hitText.empty()) << "41 still waiting after one is taken: all are dropped";
}

TEST_F(BattleScreen, LosingTheHeartsRebuildsTheWaveToPlayItAgain) {
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  // Holding the old queue keeps it alive, so its isOver can still be read and a new queue cannot
  // turn up at the same address.
  std::shared_ptr<MonsterQueue> lost = b.plane->queues[0];
  b.plane->ClearMonser();
  EXPECT_TRUE(lost->isOver);
  EXPECT_NE(b.plane->queues[0], lost);
  EXPECT_EQ(b.plane->nowMonserQueue, -1);
  // The monsters leave their parent only once a frame has run, so the child count is not checked
  // before.
  b.player.Frame();
  EXPECT_EQ(b.plane->monsterPar->childCount(), 0);
  b.StartWave();
  // The index went back to -1, so the next start plays the lost wave again, with all eight
  // monsters, and not the one after it.
  EXPECT_EQ(b.plane->nowMonserQueue, 0);
  EXPECT_EQ(b.wave()->perMonster.size(), 8u);
}

}  // namespace
