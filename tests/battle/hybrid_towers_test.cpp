// The hybrid towers on the battle screen, built by the tower builder from the shipped rows: the
// laser's charge, hit and cadence, the cannon's shells on its animation's events, BaoCanDi's
// boosts, and what each does when its target dies or the wave ends mid-attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/projectiles/Shell.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/BaoCanDiTowerProperty.hpp"
#include "battle/towers/BaoZiTowerProperty.hpp"
#include "battle/towers/DoubleChangAndHumble.hpp"
#include "battle/towers/HybridTowers.hpp"
#include "battle/towers/TangYiDaPaoTowerProperty.hpp"
#include "battle/towers/Tower.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "engine/skeleton.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

using Meter = std::vector<std::pair<int, int64_t>>;

// Shared base for the tower tests. It opens a battle with the given cards, records each reported
// hit with its type, amount and frame number, and offers searches over the effect pool, where
// charges, rays and shells appear as children.
class Hybrids : public ::testing::Test {
 protected:
  void Open(const std::vector<int>& cards) {
    b.OpenBattle(1, cards);
    // Every hit adds one entry to both lists, so meter[i] and hitFrames[i] describe the same hit
    // and must be cleared together before times are measured again.
    GameAction::TranslateHit.Add([this](int type, int64_t v) {
      meter.emplace_back(type, v);
      hitFrames.push_back(frame);
    });
  }
  // Leaves the build phase and lifts the pause; the towers do not get to fire before this.
  void Run() {
    GameController::Instance->isBuilding = false;
    GameController::Instance->SetIsPause(false);
  }
  std::vector<MonsterPic*> Standing(const std::vector<BattleWorld::Spot>& spots, int hp = 1000000) {
    return b.PlaceStandingMonsters(spots, hp);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      b.player.Frame();
      // Raised after the frame has run, so a hit is stamped with the number of frames completed
      // before it. Tests that wait with RunUntil bypass this loop and raise the counter in their
      // condition when they measure a time.
      ++frame;
    }
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (engine::Transform* t : GameController::Instance->EffectPool->children())
      if (t->gameObject().name() == name) ++n;
    return n;
  }
  engine::SkeletonComponent* SkeletonOf(const std::string& name) const {
    // Returns the skeleton of the first child with that name, and null when there is none.
    for (engine::Transform* t : GameController::Instance->EffectPool->children())
      if (t->gameObject().name() == name) return t->gameObject().GetComponentInChildren<engine::SkeletonComponent>(true);
    return nullptr;
  }
  template <class T>
  int CountWith() const {
    int n = 0;
    for (engine::Transform* t : GameController::Instance->EffectPool->children())
      if (t->gameObject().GetComponent<T>()) ++n;
    return n;
  }

  BattleWorld b;
  Meter meter;
  std::vector<int> hitFrames;
  int frame = 0;
};

// The laser of hamburger (60 attack) and sausage: 120 a hit, cooldown 3.9 s.
class Laser : public Hybrids {
 protected:
  Laser() {
    // The two cards the laser is made from; row 2003 below is the combined tower.
    Open({1091, 1111});
    // The cast gives null if the builder made a tower of another class.
    laser = dynamic_cast<DoubleChangAndHumble*>(b.BuildTower(2003, {0, 0}));
    // No critical hits, so each hit is exactly 120 and can be compared without a range.
    laser->CriticalRate = 0;
  }
  DoubleChangAndHumble* laser = nullptr;
};

TEST_F(Laser, ItChargesHitsItsTargetDirectlyAndFiresAgainOneCooldownLater) {
  ASSERT_NE(laser, nullptr);
  EXPECT_FLOAT_EQ(laser->attackCD, 3.9f);
  EXPECT_EQ(laser->chanceBuffIDs, (std::vector<int>{2003}));
  Standing({{0, 0.5f}});
  Run();
  Frames(2);  // a target, then the shot
  EXPECT_EQ(Count("One(Clone)") + Count("Three(Clone)"), 2) << "the charge at both muzzles";
  // The baseline for the times below: the charge has just appeared, the rays follow after 1.8 s
  // and the hit 0.1 s later, at 1.9 s.
  const int shot = frame;
  Frames(int(1.7 * 60));
  EXPECT_EQ(Count("Two(Clone)"), 0) << "no ray while charging";
  // Brings the time to about 1.85 s, between the rays at 1.8 s and the hit at 1.9 s, so the rays
  // are out and nothing has been hit.
  Frames(int(0.15 * 60));
  EXPECT_EQ(Count("Two(Clone)") + Count("Four(Clone)"), 2) << "the rays at 1.8 s";
  EXPECT_TRUE(meter.empty());
  Frames(int(0.2 * 60));
  ASSERT_EQ(meter.size(), 1u);
  EXPECT_EQ(meter[0], (std::pair<int, int64_t>{107, 120}));
  EXPECT_NEAR((hitFrames[0] - shot) / 60.0, 1.9, 0.04);
  // Four more seconds reach about 6 s. The second hit is due at 1.9 + 3.9 = 5.8 s and a third not
  // before 9.7 s, so exactly two are expected.
  Frames(60 * 4);
  ASSERT_EQ(meter.size(), 2u);
  EXPECT_NEAR((hitFrames[1] - hitFrames[0]) / 60.0, 3.9, 0.06);
}

TEST_F(Laser, ItsChargeFollowsTheCooldownAndTheBattleSpeed) {
  struct Case {
    float cooldown;
    float speed;
    double hitAfter;  // plain seconds from the shot
  };
  // A cooldown of 7.8 s is twice the usual 3.9, which doubles the charge to 3.6 s; with 0.1 s for
  // the hit that makes 3.7 s. Battle speed 2 halves the whole to 1.85 s.
  for (const Case& c : {Case{7.8f, 1, 3.7}, Case{7.8f, 2, 1.85}}) {
    meter.clear();
    hitFrames.clear();
    std::vector<MonsterPic*> ms = Standing({{0, 0.5f}});
    // The elapsed time is set equal to the cooldown, so the tower is due to fire as soon as it has
    // a target. The base value is changed along with the current one.
    laser->attackCD = laser->baseAtkCD = laser->timeVal = c.cooldown;
    GameController::Instance->gameSpeed = c.speed;
    Run();
    Frames(2);
    const int shot = frame;
    ASSERT_TRUE(b.player.RunUntil([&] { ++frame; return !meter.empty(); }, 60 * 5));
    EXPECT_NEAR((hitFrames[0] - shot) / 60.0, c.hitAfter, 0.04) << c.cooldown << " " << c.speed;
  }
}

TEST_F(Laser, ATargetThatDiesWhileCharingGivesWayToTheNextOrToNoHitAtAll) {
  std::vector<MonsterPic*> ms = Standing({{0, 0.5f}, {1, 0.5f}});
  Run();
  Frames(2);
  engine::Transform* first = laser->Desert.get();
  ASSERT_NE(first, nullptr);
  MonsterPic* dying = first->gameObject().GetComponent<MonsterPic>();
  // Either monster may have been chosen, so the test asks the tower for its target and treats the
  // remaining one as the survivor.
  MonsterPic* other = dying == ms[0] ? ms[1] : ms[0];
  dying->Hit(100000000);
  b.plane->isPasueWithBuffPlane = false;  // the wave takes the dead off the field
  const int hp = other->hp;
  // Two seconds cover the 1.9 s from the shot to the hit, and the second shot is not due before
  // 3.9 s.
  Frames(int(2.0 * 60));
  ASSERT_EQ(meter.size(), 1u);
  EXPECT_EQ(other->hp, hp - 120) << "the hit went to the monster chosen since";

  // The wave's last monster dies while the laser charges: no ray, no hit.
  meter.clear();
  // This reaches about 4.5 s after the first shot. The second charge runs from 3.9 s to 5.7 s, so
  // the last monster dies in the middle of it.
  Frames(int(2.5 * 60));
  other->Hit(100000000);
  // Counted before the wait and compared after it, so the check asks only whether another ray was
  // made.
  const int rays = Count("Two(Clone)");
  Frames(int(2.0 * 60));
  EXPECT_TRUE(meter.empty());
  EXPECT_EQ(Count("Two(Clone)"), rays);
}

TEST_F(Laser, AChargeRunsOnThroughAPauseButEndsWithTheWaveOrTheTower) {
  Standing({{0, 0.5f}});
  Run();
  Frames(2);
  // Paused: the charge goes on in plain seconds and still hits.
  GameController::Instance->SetIsPause(true);
  Frames(int(2.0 * 60));
  EXPECT_EQ(meter.size(), 1u);
  GameController::Instance->SetIsPause(false);

  // Back to the build phase while charging: nothing lands after the wave.
  laser->timeVal = laser->attackCD;
  Frames(1);
  ASSERT_EQ(Count("One(Clone)"), 1) << "charging";
  meter.clear();
  b.ReturnToBuilding();
  // Longer than the 1.9 s a charge needs to land, so a charge that had survived would show up in
  // the meter.
  Frames(int(2.5 * 60));
  EXPECT_TRUE(meter.empty());

  // The tower destroyed while charging: no hit and nothing left running.
  b.StartWave();
  Run();
  b.plane->isPasueWithBuffPlane = true;
  // The tower must have picked a target again before it can charge; raising its elapsed time alone
  // would not make it fire.
  ASSERT_TRUE(b.player.RunUntil([&] { return laser->Desert.get() != nullptr; }, 10));
  laser->timeVal = laser->attackCD;
  Frames(1);
  ASSERT_EQ(Count("One(Clone)"), 1) << "charging";
  meter.clear();
  b.world.Destroy(&laser->gameObject());
  Frames(int(2.5 * 60));
  EXPECT_TRUE(meter.empty());
}

TEST_F(Laser, SpeedPicksThatTakeTheCooldownToZeroOrBelowChargeAndHitAtTheFiringFloor) {
  // 9003 takes 30 % of the base cooldown off, 9001 10 %: three and one leave 0, four and one -1.17 s.
  for (int fast : {3, 4}) {
    SCOPED_TRACE(fast);
    b.ReturnToBuilding();
    // Removes the picks of the previous pass, otherwise the second pass would add its four to the
    // earlier three.
    BuffManager::Instance->Claer();
    for (int i = 0; i < fast; ++i) BuffManager::Instance->AddBuff(9003);
    BuffManager::Instance->AddBuff(9001);
    b.StartWave();
    // The percentages are summed in floats, so three and one may end a hair above zero instead of
    // exactly on it.
    ASSERT_LE(laser->attackCD, 1e-6f);
    meter.clear();
    hitFrames.clear();
    Standing({{0, 0.5f}});
    laser->timeVal = 1;  // due as soon as it has a target
    Run();
    Frames(2);
    const int shot = frame;
    // Times divide by 3.9 / 0.4: a charge of 0.18 s, the hit 0.1 s after the rays.
    const float x = 3.9f / 0.4f;
    // Five frames are about 0.08 s, well inside the 0.18 s charge.
    Frames(5);
    ASSERT_EQ(Count("One(Clone)"), 1) << "the charge is still on";
    engine::SkeletonComponent* charge = SkeletonOf("One(Clone)");
    ASSERT_NE(charge, nullptr);
    // The animation is sped up by the same factor, so that it ends together with the shortened
    // charge.
    EXPECT_FLOAT_EQ(charge->timeScale, x);
    ASSERT_TRUE(b.player.RunUntil([&] { ++frame; return !meter.empty(); }, 60));
    // 1.8 / 9.75 is about 0.185 s and the 0.1 s before the hit is not shortened, which gives about
    // 0.285 s.
    EXPECT_NEAR((hitFrames[0] - shot) / 60.0, 1.8 / x + 0.1, 0.05);
    engine::SkeletonComponent* ray = SkeletonOf("Two(Clone)");
    ASSERT_NE(ray, nullptr) << "the ray is still on at the hit";
    EXPECT_FLOAT_EQ(ray->timeScale, x);
  }
}

// The cannon of corn (45) and candied haw: 67.5 a shell, cooldown 2.5 s, +10 % per repeat choice.
class Cannon : public Hybrids {
 protected:
  Cannon() {
    Open({1071, 1051});
    cannon = dynamic_cast<TangYiDaPaoTowerProperty*>(b.BuildTower(2001, {0, 0}));
    // Without critical hits a shell does 67.5, reported as 67.
    cannon->CriticalRate = 0;
  }
  TangYiDaPaoTowerProperty* cannon = nullptr;
};

// Follows one shot through its stages: no shell when the animation starts, a waiting shell after
// the first event, a flying one after the second, then the hit.
TEST_F(Cannon, ItMakesAShellOnOneAnimationEventAndLaunchesItOnTheNext) {
  ASSERT_NE(cannon, nullptr);
  EXPECT_FLOAT_EQ(cannon->attackCD, 2.5f);
  EXPECT_FLOAT_EQ(cannon->addValue, 0.1f);
  Standing({{0, 0.5f}});
  Run();
  Frames(2);
  EXPECT_EQ(CountWith<Shell>(), 0);
  Frames(int(0.35 * 60));
  ASSERT_EQ(CountWith<Shell>(), 1) << "made on its first event";
  Shell* shell = nullptr;
  for (engine::Transform* t : GameController::Instance->EffectPool->children())
    if (auto* s = t->gameObject().GetComponent<Shell>()) shell = s;
  // The shell exists but stays in state 0 until the cannon's second event sends it off.
  EXPECT_EQ(shell->state, 0) << "waiting for the launch";
  Frames(int(0.3 * 60));
  EXPECT_NE(shell->state, 0) << "launched on the second";
  // The flight time is not fixed here, so the test waits for the hit for at most 120 frames.
  ASSERT_TRUE(b.player.RunUntil([&] { ++frame; return !meter.empty(); }, 120));
  EXPECT_EQ(meter[0], (std::pair<int, int64_t>{105, 67}));
}

TEST_F(Cannon, EachRepeatChoiceOfOneMonsterAddsTenPercentWithoutLimitAndTheFloorHolds) {
  Standing({{0, 0.5f}});
  cannon->renShenAddSpeed = 10;  // a boost larger than the cooldown
  Run();
  // Five hits span four cooldowns, about 10 s, so 15 s leave room for the first shell and its
  // flight.
  ASSERT_TRUE(b.player.RunUntil([&] { ++frame; return meter.size() >= 5; }, 60 * 15));
  // Each repeat adds a tenth of the base 67.5 rather than of the last hit: 67.5, 74.25, 81, 87.75
  // and 94.5, each cut to a whole number. Compounding would already give 89 for the fourth.
  EXPECT_EQ(Meter(meter.begin(), meter.begin() + 5),
            (Meter{{105, 67}, {105, 74}, {105, 81}, {105, 87}, {105, 94}}));
  for (size_t i = 1; i < 5; ++i) EXPECT_NEAR((hitFrames[i] - hitFrames[i - 1]) / 60.0, 2.5, 0.06) << i;
}

TEST_F(Cannon, ATargetThatDiesBeforeTheShellIsMadeLeavesNoShellWhenNoneIsLeft) {
  std::vector<MonsterPic*> ms = Standing({{0, 0.5f}});
  Run();
  Frames(2);
  // The target dies after the shot has begun but before the event that makes the shell.
  ms[0]->Hit(100000000);
  b.plane->isPasueWithBuffPlane = false;
  // One second goes well past the first event, so a missing shell is not just a late one.
  Frames(60);
  EXPECT_EQ(CountWith<Shell>(), 0);
  EXPECT_TRUE(meter.empty());
}

TEST_F(Cannon, AShellWaitingForTheLaunchOfADestroyedCannonIsRemoved) {
  Standing({{0, 0.5f}});
  Run();
  // Stops between the two events, when the shell is made but still depends on the cannon to launch
  // it.
  Frames(2 + int(0.35 * 60));
  ASSERT_EQ(CountWith<Shell>(), 1);
  b.world.Destroy(&cannon->gameObject());
  Frames(2);
  // Nobody is left to launch the shell, so it must go with its cannon instead of staying in the
  // pool.
  EXPECT_EQ(CountWith<Shell>(), 0);
}

TEST(SimpleHybrids, TheirBulletsCarryTheirOwnBuffAndTheSunPairTakesTheQilinsInnateBuff) {
  struct Case {
    int row;
    std::vector<int> cards;
    std::vector<int> bulletBuffs;
    int innate;
  };
  // For 2002 and 2004 the buff on the bullets has the same id as the tower's row. 2006 puts
  // nothing on its bullets and holds 9051 as its innate buff instead.
  for (const Case& c : {Case{2002, {1061, 1081}, {2002}, 0}, Case{2004, {1041, 1101}, {2004}, 0},
                        Case{2006, {1131, 1031}, {}, 9051}}) {
    // A new world for each case, so no tower or card of one pair is present for the next.
    BattleWorld w;
    w.OpenBattle(5, c.cards);
    TowerPersonalProperty* t = w.BuildTower(c.row, {0, 0});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->chanceBuffIDs, c.bulletBuffs) << c.row;
    EXPECT_EQ(t->towerBaseID, c.innate) << c.row;
  }
}

// BaoCanDi among towers on the board's cells.
class BaoCanDi : public Hybrids {
 protected:
  // Puts four towers side by side: the host, one it may boost, and two it has to leave out of the
  // boost for different towers' sake, the bun and the dumpling.
  BaoCanDi() {
    Open({1121, 1011, 1140});
    host = dynamic_cast<BaoCanDiTowerProperty*>(OnCell(2005, {0, 0}));
    zongzi = OnCell(1011, {1, 0});
    bun = &OnCellWith<BaoZiTowerProperty>({2, 0});
    dumpling = OnCell(1991, {3, 0});
  }
  // A tower on a piece that covers one board cell.
  TowerPersonalProperty* OnCell(int row, ZonePool::ItemPos at) {
    // Builds a tower through the real builder, so its values come from its row, then places it on
    // the board. Returns null when the builder makes nothing.
    engine::GameObject& pieceGo = b.world.CreateObject("piece");
    engine::GameObject& image = b.world.CreateObject("Image", &pieceGo.transform());
    // Cells are set 200 units apart along x, so towers on different cells do not share a position.
    image.transform().SetPosition({float(at.xIndex) * 200, 0, 0});
    TowersItem& piece = pieceGo.AddComponent<TowersItem>();
    TowerBuilder& builder = *GameController::Instance->towerBuilder;
    // The builder reads the row from this field, so it must be set before GetProduct is called.
    builder.CreateId = row;
    engine::GameObject* go = builder.GetProduct(&image.transform());
    if (!go) return nullptr;
    piece.tower = go;
    Cover(piece, at);
    return go->GetComponent<TowerPersonalProperty>();
  }

  // A hand-made tower of that class on a piece covering one cell.
  template <class T>
  T& OnCellWith(ZonePool::ItemPos at) {
    engine::GameObject& pieceGo = b.world.CreateObject("piece");
    engine::GameObject& image = b.world.CreateObject("Image", &pieceGo.transform());
    TowersItem& piece = pieceGo.AddComponent<TowersItem>();
    engine::GameObject& towerGo = b.world.CreateObject("tower", &image.transform());
    Tower& tower = towerGo.AddComponent<Tower>();
    // Without the builder, the links between tower, property and piece have to be set by hand
    // here.
    tower.pos = at;
    T& t = towerGo.AddComponent<T>();
    t.tower = &tower;
    piece.tower = &towerGo;
    Cover(piece, at);
    return t;
  }
  // Links piece and cell in both directions and enters the cell in the static dictionary under its
  // position, which is how code that walks the board can reach the tower. A second call for the
  // same position replaces the earlier entry.
  void Cover(TowersItem& piece, ZonePool::ItemPos at) {
    ZoneItem& cell = b.world.CreateObject("cell").AddComponent<ZoneItem>();
    cell.pos = at;
    cell.towersItem = &piece;
    GameStatic::zoneTtemDic[at] = &cell;
    piece.enterMainZone = &cell;
  }

  BaoCanDiTowerProperty* host = nullptr;
  TowerPersonalProperty* zongzi = nullptr;
  TowerPersonalProperty* bun = nullptr;
  TowerPersonalProperty* dumpling = nullptr;
};

TEST_F(BaoCanDi, ItNeverFiresGivesTheBoardACritBonusAndBoostsATowerForEightSeconds) {
  ASSERT_NE(host, nullptr);
  ASSERT_NE(zongzi, nullptr);
  EXPECT_FLOAT_EQ(host->addSpeedValue, 0.4f) << "the deployed pepper card's skill value";
  Standing({{0, 0.5f}});
  b.StartWave();
  Run();
  // Checked before a single frame has run: the critical bonus comes with the wave start, while the
  // speed boost needs the frames below.
  EXPECT_FLOAT_EQ(zongzi->renshenIsAddCritical, 0.1f);
  ASSERT_NE(dumpling, nullptr);
  EXPECT_FLOAT_EQ(dumpling->renshenIsAddCritical, 0.1f) << "the dumpling is among the board's towers";
  EXPECT_FLOAT_EQ(bun->renshenIsAddCritical, 0);
  Frames(2);
  // The only tower it may boost: the zongzi (the bun and the dumpling are left out).
  EXPECT_FLOAT_EQ(zongzi->renShenAddSpeed, 0.4f);
  EXPECT_EQ(std::count(zongzi->chanceBuffIDs.begin(), zongzi->chanceBuffIDs.end(), 2005), 1);
  // Past the eight seconds the first boost has run out and the zongzi, the only candidate, is
  // chosen again. The count must be 1 and not 2, so the old buff id has to be taken off before the
  // new one is added.
  Frames(int(8.0 * 60));
  EXPECT_EQ(std::count(zongzi->chanceBuffIDs.begin(), zongzi->chanceBuffIDs.end(), 2005), 1) << "picked again";
  EXPECT_EQ(host->bullectGo.get(), nullptr) << "BaoCanDi fires nothing";
  // The end of the wave takes back the buff id, the speed boost and the critical bonus together,
  // so nothing carries over into the next wave.
  b.ReturnToBuilding();
  EXPECT_EQ(std::count(zongzi->chanceBuffIDs.begin(), zongzi->chanceBuffIDs.end(), 2005), 0);
  EXPECT_FLOAT_EQ(zongzi->renShenAddSpeed, 0);
  EXPECT_FLOAT_EQ(zongzi->renshenIsAddCritical, 0);
}

}  // namespace
