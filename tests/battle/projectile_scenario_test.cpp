// Towers built by the tower builder firing real projectiles on the battle screen: a target that
// dies on the way, two towers on two targets one behind the other, a critical hit from the tower
// to the damage number and the meter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "battle/projectiles/Bullect.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

class Shots : public ::testing::Test {
 protected:
  Shots() {
    b.OpenBattle(1, {1011, 1071});
    GameAction::TranslateHit.Add([this](int type, int64_t v) { meter.emplace_back(type, v); });
  }

  // The battle runs without the two-second countdown.
  void Run() {
    GameController::Instance->isBuilding = false;
    GameController::Instance->SetIsPause(false);
  }

  BattleWorld b;
  std::vector<std::pair<int, int64_t>> meter;
};

TEST_F(Shots, AProjectileWhoseTargetDiesOnTheWayIsHandedBackAndDealsNothing) {
  MonsterPic* m = b.PlaceMonsters({{0, 0.0f}})[0];
  // Far from the path's start: the flight takes most of a second.
  TowerPersonalProperty* tower = b.BuildTower(1011, {450, -300});
  tower->CriticalRate = 0;
  Run();
  ASSERT_TRUE(b.player.RunUntil([&] { return tower->bullectGo.get() != nullptr; }, 10));
  engine::Ref<engine::GameObject> shot = tower->bullectGo;
  b.player.Frames(5);
  ASSERT_TRUE(shot.get());
  m->Hit(10000);  // another source kills it while the projectile flies
  ASSERT_TRUE(m->isIdle);
  b.player.Frame();  // the wave takes the dead monster off the field
  EXPECT_FALSE(shot.get()) << "the lost target ends the flight";
  EXPECT_TRUE(meter.empty()) << "no hit reached the monster or the meter";
  EXPECT_TRUE(b.wave()->monsters.empty());
}

TEST_F(Shots, TwoTowersOnTwoTargetsOneBehindTheOtherEachHitOnlyTheirOwn) {
  // A is foremost; B stands on the line from the front-attacking tower to A.
  std::vector<MonsterPic*> ms = b.PlaceMonsters({{1, 0.5f}, {0, 0.5f}});
  MonsterPic* a = ms[0];
  MonsterPic* bm = ms[1];
  a->transform().SetPosition({0, 600});
  bm->transform().SetPosition({0, 0});
  for (MonsterPic* m : ms) m->hp = 1000;
  b.plane->isPasueWithBuffPlane = true;  // they stand still
  TowerPersonalProperty* front = b.BuildTower(1011, {0, -600});  // Front: A
  TowerPersonalProperty* turns = b.BuildTower(1071, {600, 0});   // Turns: A, then B
  front->CriticalRate = turns->CriticalRate = 0;
  Run();

  // The first volley: both at A, one of them straight through B. The corn hits harder from afar:
  // 45 x 2.03 at A (849 units off), 45 x 1.73 at B (600 units off).
  b.player.Seconds(1.1);
  EXPECT_EQ(a->hp, 1000 - 40 - 91);
  EXPECT_EQ(bm->hp, 1000);
  // The corn's second shot goes to B and lands before the front tower's second reaches A.
  b.player.Seconds(0.9);
  EXPECT_EQ(a->hp, 1000 - 40 - 91);
  EXPECT_EQ(bm->hp, 1000 - 77);
  EXPECT_EQ(meter, (std::vector<std::pair<int, int64_t>>{{7, 91}, {1, 40}, {7, 77}}));
}

TEST_F(Shots, ACriticalHitShowsTheCriticalNumberAndTheMeterGetsItsMagnitudeSigned) {
  MonsterPic* m = b.PlaceMonsters({{0, 0.0f}})[0];
  TowerPersonalProperty* tower = b.BuildTower(1011, {0, 700});
  tower->CriticalRate = 1;
  Run();
  ASSERT_TRUE(b.player.RunUntil([&] { return !meter.empty(); }, 120));
  // 40 doubled and negative; the meter adds the magnitude of what it gets.
  EXPECT_EQ(meter[0], std::make_pair(1, int64_t{-80}));
  EXPECT_EQ(m->hp, 100 - 80);
  b.player.Frame();
  std::vector<engine::Text*> shown;
  for (engine::Transform* t : b.plane->hitHpBarPar->children())
    if (auto* text = t->gameObject().GetComponent<engine::Text>(); text && t->gameObject().activeSelf())
      shown.push_back(text);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->text, "-80");
  EXPECT_EQ(shown[0]->fontSize, 40) << "the critical look is 10 points larger";
}

}  // namespace
