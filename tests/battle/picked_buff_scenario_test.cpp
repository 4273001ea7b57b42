// A wave of the shipped tables played with and without a picked tower buff.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "data/DataManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

// Plays the same first wave in a new battle for each pick and compares the outcome with a run
// without one. PlayFirstWave puts the buff in place before the towers are built, then listens to
// the hit event while it steps frames until the level-up pick opens. The later tests follow a
// single tower's attack and cooldown as waves start and end.
struct WaveResult {
  int framesToClear = -1;  // until the kill that raises the battle level
  int64_t damageInFirstTenSeconds = 0;
  int shotsInFirstTenSeconds = 0;
};

// Level 1's first wave against two zongzi, plain shooters whose damage is the same at any
// distance, with the picked buff (0 for none).
WaveResult PlayFirstWave(int pickedBuff) {
  // A battle of its own for each call, so runs differ only in the pick.
  BattleWorld b;
  b.OpenBattle(1, {1011});
  if (pickedBuff)
    BuffManager::Instance->buffs.push_back(Buff(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(pickedBuff)));
  b.BuildTower(1011, {0, 700});
  b.BuildTower(1011, {0, 200});
  WaveResult r;
  // Declared outside the loop because the hit handler reads it to tell whether the first ten
  // seconds are over.
  int frame = 0;
  GameAction::TranslateHit.Add([&](int, int64_t v) {
    if (frame > 10 * 60) return;
    // Hits can arrive with a negative value, so the magnitude is summed; otherwise they would
    // cancel each other out.
    r.damageInFirstTenSeconds += std::llabs(v);
    ++r.shotsInFirstTenSeconds;
  });
  b.StartWave();
  EXPECT_TRUE(b.RunUntilWaveRuns());
  // Gives up after 90 seconds, leaving framesToClear at -1, which the callers rule out before
  // comparing.
  for (frame = 1; frame <= 90 * 60 && !b.plane->isPasueWithBuffPlane; ++frame) b.player.Frame();
  if (b.plane->isPasueWithBuffPlane) r.framesToClear = frame;
  return r;
}

TEST(PickedBuffScenario, AnAttackPickClearsTheWaveSoonerWithHarderHits) {
  WaveResult plain = PlayFirstWave(0);
  WaveResult stronger = PlayFirstWave(9006);  // all towers +30 % attack
  ASSERT_GT(plain.framesToClear, 0);
  ASSERT_GT(stronger.framesToClear, 0);
  EXPECT_LT(stronger.framesToClear, plain.framesToClear);
  ASSERT_GT(plain.shotsInFirstTenSeconds, 0);
  ASSERT_GT(stronger.shotsInFirstTenSeconds, 0);
  // Average damage per hit, so firing more often cannot pass for hitting harder. The bound of 1.2
  // leaves some room below the full 1.3.
  EXPECT_GT(double(stronger.damageInFirstTenSeconds) / stronger.shotsInFirstTenSeconds,
            1.2 * double(plain.damageInFirstTenSeconds) / plain.shotsInFirstTenSeconds);
}

TEST(PickedBuffScenario, ASpeedPickFiresMoreOftenAndClearsTheWaveSooner) {
  WaveResult plain = PlayFirstWave(0);
  WaveResult faster = PlayFirstWave(9003);  // all towers +30 % attack speed
  ASSERT_GT(plain.framesToClear, 0);
  ASSERT_GT(faster.framesToClear, 0);
  EXPECT_LT(faster.framesToClear, plain.framesToClear);
  EXPECT_GT(faster.shotsInFirstTenSeconds, plain.shotsInFirstTenSeconds);
}

// Exact equality works only because two runs with the same set-up play out identically.
TEST(PickedBuffScenario, ACoinPickLeavesTheWaveAsItWas) {
  WaveResult plain = PlayFirstWave(0);
  WaveResult coin = PlayFirstWave(9912);
  EXPECT_EQ(coin.framesToClear, plain.framesToClear);
  EXPECT_EQ(coin.damageInFirstTenSeconds, plain.damageInFirstTenSeconds);
}

}  // namespace

namespace {

// Each wave counted adds 5 % of 40, which is 2, up to four steps: 40 + 4 * 2 = 48. Back in
// building the tower shows its base attack again. The first wave and the six values use up all
// seven waves.
TEST(PickedBuffScenario, TheWaveAttackPickedInTheFirstWaveGrowsFromTheNextWaveUpToFourSteps) {
  BattleWorld b;
  b.OpenBattle(5, {1011});
  ASSERT_EQ(b.plane->queues.size(), 7u);
  TowerPersonalProperty* zongzi = b.BuildTower(1011, {0, 700});
  ASSERT_NE(zongzi, nullptr);
  b.StartWave();
  BuffManager::Instance->AddBuff(BuffManager::kRoundBuff);  // 5 % of the base attack of 40 a wave
  EXPECT_FLOAT_EQ(zongzi->atkValue, 40) << "no wave counted yet";
  const float perWave[] = {42, 44, 46, 48, 48, 48};
  for (size_t w = 0; w < std::size(perWave); ++w) {
    b.ReturnToBuilding();
    EXPECT_FLOAT_EQ(zongzi->atkValue, 40) << "after wave " << w + 1;
    b.StartWave();
    EXPECT_FLOAT_EQ(zongzi->atkValue, perWave[w]) << "wave " << w + 2;
  }
}

}  // namespace

namespace {

// The cuts add up before they are applied: 1 s less 30 % and 40 % is 0.3 s, where one after the
// other would give 0.42. attackCD keeps that 0.3, and the floor of 0.4 s shows only in the time
// between shots.
TEST(PickedBuffScenario, SpeedPicksBelowTheFloorStillFireEveryPointFourSeconds) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  DataManager::Instance()->buffValueExcelData.Init(R"([{"id": 99002, "buffNum1": 30}, {"id": 99003, "buffNum1": 40}])");
  for (int pick : {9002, 9003}) BuffManager::Instance->buffs.push_back(Buff(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(pick)));
  TowerPersonalProperty* tower = b.BuildTower(1011, {0, 700});
  ASSERT_NE(tower, nullptr);
  tower->attackCD = tower->baseAtkCD = 1;
  b.PlaceMonsters({{1, 0.5f}});
  tower->atkValue = tower->baseAtkValue = 0;  // the target stays
  b.StartWave();
  GameController::Instance->SetIsPause(false);
  EXPECT_NEAR(tower->attackCD, 0.3f, 1e-6);

  std::vector<double> shots;
  engine::GameObject* last = tower->bullectGo.get();
  for (int frame = 0; frame < 3 * 60; ++frame) {
    b.player.Frame();
    // A shot is noticed by the tower's bullet changing from one frame to the next.
    if (tower->bullectGo.get() && tower->bullectGo.get() != last) shots.push_back(b.world.time().time);
    last = tower->bullectGo.get();
  }
  ASSERT_GE(shots.size(), 5u);
  const double frameTime = b.world.time().deltaTime;
  // Shots fall on whole frames, so a gap may be off by a frame or so.
  for (size_t k = 1; k < shots.size(); ++k) EXPECT_NEAR(shots[k] - shots[k - 1], 0.4, 1.5 * frameTime) << "shot " << k;

  b.ReturnToBuilding();
  EXPECT_FLOAT_EQ(tower->attackCD, 1);
}

}  // namespace
