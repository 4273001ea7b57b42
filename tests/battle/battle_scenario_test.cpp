// Whole waves on a real battle screen: towers built from the shipped tables against a wave
// released from the shipped tables.
#include <gtest/gtest.h>

#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/FinallyPoint.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/buffs/Buff.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "support/battle_recording_buffs.hpp"
#include "support/battle_test_buffs.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

TEST(BattleScenario, ShippedTowersKillTheFirstWaveOfLevelOneForExperience) {
  engine::log::Capture cap;
  BattleWorld b;
  b.OpenBattle(1, {1011, 1071});
  ASSERT_EQ(b.plane->queues.size(), 5u);
  TowerPersonalProperty* zongzi = b.BuildTower(1011, {0, 700});
  TowerPersonalProperty* corn = b.BuildTower(1071, {0, 200});
  ASSERT_TRUE(zongzi && corn);
  EXPECT_FLOAT_EQ(zongzi->atkValue, 40);
  EXPECT_FLOAT_EQ(corn->attackCD, 1.3f);

  std::vector<int64_t> hits;
  GameAction::TranslateHit.Add([&](int, int64_t v) { hits.push_back(v); });
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());

  // Eight monsters worth 15 each: the eighth kill raises the battle level and holds the waves.
  ASSERT_TRUE(b.player.RunUntil([&] { return b.plane->isPasueWithBuffPlane; }, 60 * 60));
  EXPECT_EQ(b.plane->playerLevel, 2);
  EXPECT_EQ(b.plane->playerExp, 8 * 15 - 115);
  EXPECT_EQ(b.plane->finallyPoint->hp, 3);
  // Every kill was paid for in damage: the wave's health is 4 x 100 + 4 x 80.
  int64_t dealt = 0;
  for (int64_t h : hits) dealt += h < 0 ? -h : h;
  EXPECT_GE(dealt, 720);
  for (const auto& line : cap.Lines())
    if (line.level != engine::log::Level::Info) ADD_FAILURE() << "unexpected log line: " << line.text;

  b.TakeLevelUpPick();
  b.player.Frames(3);
  EXPECT_TRUE(GameController::Instance->isPause());
  EXPECT_TRUE(b.wave()->monsters.empty());
}

TEST(BattleScenario, UndefendedMonstersReachTheEndAndGiveNoExperience) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  // Three arrivals take the three hearts; the lost wave is rebuilt and the revive is offered.
  ASSERT_TRUE(b.player.RunUntil([&] { return b.plane->againLivingEnters == 1; }, 90 * 60));
  b.player.Frames(2);
  EXPECT_EQ(b.plane->finallyPoint->hp, 0);
  EXPECT_EQ(b.plane->playerExp, 0);
  EXPECT_EQ(b.plane->nowMonserQueue, -1);
}


TEST(BattleScenario, TheCriticalSignTravelsFromTheTowerToTheMonstersDebuffsAndTheMeter) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  auto& recorder = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  ASSERT_EQ(BuffManager::Instance, &recorder);
  TowerPersonalProperty* tower = b.BuildTower(1011, {0, 700});
  tower->CriticalRate = 1;
  tower->chanceBuffIDs = {1004};  // its row names the value 10004
  std::vector<int64_t> meter;
  GameAction::TranslateHit.Add([&](int type, int64_t v) {
    EXPECT_EQ(type, 1);
    meter.push_back(v);
  });
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  ASSERT_TRUE(b.player.RunUntil([&] { return !meter.empty(); }, 10 * 60));

  // 40 doubled by the critical hit, negative all the way.
  ASSERT_EQ(recorder.offers.size(), 1u);
  EXPECT_EQ(recorder.offers[0].valueId, 10004);
  EXPECT_EQ(recorder.offers[0].hitValue, -80);
  EXPECT_EQ(meter[0], -80);
  MonsterPic* first = b.wave()->monsters.front().get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->hp, 100 - 80);
}

TEST(BattleScenario, BuffsAppliedAtTheBattleStartAreReleasedWhenTheBuildPhaseReturns) {
  BattleWorld b;
  b.OpenBattle(1, {1011, 1071});
  auto log = testing_support::RegisterLoggingBuff(99001, 10);  // the value of the General buff 9001
  BuffManager::Instance->buffs.push_back(Buff(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(9001)));
  TowerPersonalProperty* zongzi = b.BuildTower(1011, {0, 700});
  TowerPersonalProperty* corn = b.BuildTower(1071, {0, 200});
  EXPECT_TRUE(log->lines.empty()) << "nothing is applied during the build phase";

  b.StartWave();
  EXPECT_FLOAT_EQ(zongzi->atkValue, 50);
  EXPECT_FLOAT_EQ(corn->atkValue, 55);
  ASSERT_TRUE(b.RunUntilWaveRuns());
  b.player.Frames(120);
  b.ReturnToBuilding();

  EXPECT_EQ(log->lines, (std::vector<std::string>{"apply 99001 to 1011 with 0", "apply 99001 to 1071 with 0",
                                                  "release 99001 from 1011", "release 99001 from 1071"}));
  EXPECT_FLOAT_EQ(zongzi->atkValue, 40);
  EXPECT_FLOAT_EQ(corn->atkValue, 45);
  EXPECT_TRUE(zongzi->towersBuffs.empty());
}

namespace {

struct Timeline {
  std::vector<int> releases;   // frames, from the first running frame, at which the field grew
  std::vector<int> shots;      // frames at which the tower fired
  int firstSegmentDone = -1;   // frame at which the foremost monster finished the first segment
};

Timeline RunFirstWaveAt(float gameSpeed) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  TowerPersonalProperty* tower = b.BuildTower(1011, {0, 0});
  tower->atkValue = 0;  // its shots land without killing, so the first monster walks on
  tower->CriticalRate = 0;
  b.StartWave();
  GameController::Instance->gameSpeed = gameSpeed;
  EXPECT_TRUE(b.RunUntilWaveRuns());
  Timeline t;
  size_t field = b.wave()->monsters.size();
  t.releases.push_back(0);
  engine::GameObject* lastShot = tower->bullectGo.get();
  for (int frame = 1; frame <= 12 * 60; ++frame) {
    b.player.Frame();
    MonsterQueue* w = b.wave();
    if (w->monsters.size() > field) t.releases.push_back(frame);
    field = w->monsters.size();
    if (tower->bullectGo.get() && tower->bullectGo.get() != lastShot) t.shots.push_back(frame);
    lastShot = tower->bullectGo.get();
    MonsterPic* front = w->ForeFrontMonster();
    if (t.firstSegmentDone < 0 && front && front->nowPosIndex >= 1) t.firstSegmentDone = frame;
  }
  return t;
}

}  // namespace

TEST(BattleScenario, AtGameSpeedTwoReleasesShotsAndMovementComeInHalfTheFrames) {
  Timeline normal = RunFirstWaveAt(1);
  Timeline fast = RunFirstWaveAt(2);
  ASSERT_GE(normal.releases.size(), 5u);
  ASSERT_GE(fast.releases.size(), 8u);
  for (size_t k = 1; k < 5; ++k) EXPECT_NEAR(2 * fast.releases[k], normal.releases[k], 2) << "release " << k;
  ASSERT_GE(normal.shots.size(), 4u);
  ASSERT_GE(fast.shots.size(), 8u);
  for (size_t k = 1; k < 4; ++k)
    EXPECT_NEAR(2 * (fast.shots[k] - fast.shots[0]), normal.shots[k] - normal.shots[0], 3) << "shot " << k;
  ASSERT_GT(normal.firstSegmentDone, 0);
  EXPECT_NEAR(2 * fast.firstSegmentDone, normal.firstSegmentDone, 2);
}
