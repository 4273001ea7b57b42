// Target choice by attack type on a fixed field of monsters, and the per-frame cadence.
#include <gtest/gtest.h>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

// Places monsters at fixed points of the path and checks which one a tower holds in Desert after
// choosing. Most tests set the attack type and call GetDesert directly; the others run frames to
// see when a target is dropped, replaced or left alone. Targets are held as transforms, so this
// helper turns a monster into the value to compare. A spot gives the path segment, the fraction
// along it and whether the monster is dead.
engine::Transform* Node(MonsterPic* m) { return &m->transform(); }

class TowerTargeting : public ::testing::Test {
 protected:
  TowerTargeting() {
    b.OpenBattle(1, {1011});
    tower = b.BuildTower(1011, {0, 0});
  }
  // Overwrites the type on the row the builder gave this tower, so the tower must be built first.
  void Use(AttackType type) { tower->battleTowersExcelItem->attackType = type; }
  // The wave runs and the towers fight, without a wave start.
  void Fight() {
    // Either flag alone would keep the tower idle, so both are cleared.
    GameController::Instance->isBuilding = false;
    GameController::Instance->SetIsPause(false);
  }

  BattleWorld b;
  TowerPersonalProperty* tower = nullptr;
};

TEST_F(TowerTargeting, FrontTakesTheMonsterFarthestAlongThePath) {
  // The segment outranks the fraction: 2 at 0.4 is farther than 1 at 0.9. The last two tie, and
  // the dead one comes first in the list.
  auto m = b.PlaceMonsters({{1, 0.9f}, {2, 0.1f}, {2, 0.4f, true}, {2, 0.4f}});
  Use(AttackType::Front);
  tower->GetDesert();
  // Dead monsters still count until the wave removes them; on a tie the earlier one wins.
  EXPECT_EQ(tower->Desert.get(), Node(m[2]));
}

TEST_F(TowerTargeting, TurnsWalksTheListThenStartsOverAfterAnEmptyTurn) {
  auto m = b.PlaceMonsters({{3, 0.5f}, {2, 0.5f}, {1, 0.5f}});
  Use(AttackType::Turns);
  std::vector<engine::Transform*> chosen;
  for (int i = 0; i < 5; ++i) {
    tower->GetDesert();
    chosen.push_back(tower->Desert.get());
  }
  // The index walks 0, 1, 2; at 3 it is past the end, so that turn yields nothing and resets it.
  // The fifth turn takes the first monster again and leaves the index at 1.
  EXPECT_EQ(chosen, (std::vector<engine::Transform*>{Node(m[0]), Node(m[1]), Node(m[2]), nullptr, Node(m[0])}));
  EXPECT_EQ(tower->index, 1);
}

TEST_F(TowerTargeting, TurnsStepsBackOverDeadMonsters) {
  auto m = b.PlaceMonsters({{3, 0.5f}, {2, 0.5f, true}, {1, 0.5f, true}});
  Use(AttackType::Turns);
  // Starts on the last monster, which is dead, as is the one before it, so the search goes 2, 1,
  // 0.
  tower->index = 2;
  tower->GetDesert();
  EXPECT_EQ(tower->Desert.get(), Node(m[0]));
}

TEST_F(TowerTargeting, RandomAndNoneTakeOnlyLiveMonsters) {
  for (AttackType type : {AttackType::Random, AttackType::None}) {
    auto m = b.PlaceMonsters({{1, 0.1f, true}, {1, 0.2f}, {1, 0.3f, true}});
    Use(type);
    // A random choice could find the live monster by luck once, but hardly thirty times.
    for (int i = 0; i < 30; ++i) {
      tower->GetDesert();
      EXPECT_EQ(tower->Desert.get(), Node(m[1]));
    }
    b.PlaceMonsters({{1, 0.1f, true}, {1, 0.2f, true}});
    tower->GetDesert();
    EXPECT_EQ(tower->Desert.get(), nullptr) << "a field of dead monsters offers no target";
  }
}

TEST_F(TowerTargeting, AnEmptyFieldGivesEveryAttackTypeNoTargetAndNoShot) {
  b.PlaceMonsters({});
  for (AttackType type : {AttackType::None, AttackType::Random, AttackType::Front, AttackType::Turns}) {
    Use(type);
    // Cleared each round so that a target left from the previous type cannot hide a wrong choice.
    tower->Desert = nullptr;
    tower->GetDesert();
    EXPECT_EQ(tower->Desert.get(), nullptr);
  }
  Fight();
  engine::GameObject* before = tower->bullectGo.get();
  b.player.Frames(120);
  // The reference to the last bullet has not changed over two seconds of frames, so nothing was
  // fired.
  EXPECT_EQ(tower->bullectGo.get(), before);
  EXPECT_EQ(tower->index, 0);
}

TEST_F(TowerTargeting, ATargetThatWasSwitchedOffIsDroppedAndANewOneChosenTheStepAfter) {
  auto m = b.PlaceMonsters({{1, 0.5f}, {1, 0.2f}});
  Use(AttackType::Front);
  Fight();
  tower->timeVal = 0;  // not due, so the steps below only choose
  tower->GetDesert();
  ASSERT_EQ(tower->Desert.get(), Node(m[0]));
  m[0]->gameObject().SetActive(false);
  // Dropping and choosing take separate steps: this frame just lets go of the hidden monster, and
  // the next one looks for another.
  b.player.Frame();
  EXPECT_EQ(tower->Desert.get(), nullptr);
  b.player.Frame();
  EXPECT_NE(tower->Desert.get(), nullptr);
}

TEST_F(TowerTargeting, NothingRunsWhilePausedOverOrBuilding) {
  b.PlaceMonsters({{1, 0.5f}});
  Use(AttackType::Front);
  GameController& gc = *GameController::Instance;
  struct Hold {
    bool pause, over, building;
  };
  // Each round sets one of the three flags and clears the other two, so each flag is shown to stop
  // the tower by itself.
  for (Hold h : {Hold{true, false, false}, Hold{false, true, false}, Hold{false, false, true}}) {
    gc.SetIsPause(h.pause);
    gc.SetGameover(h.over);
    gc.isBuilding = h.building;
    tower->Desert = nullptr;
    float progress = tower->timeVal;
    b.player.Frames(10);
    EXPECT_EQ(tower->Desert.get(), nullptr);
    // The cooldown is frozen as well, so a tower gains no charge while the battle stands still.
    EXPECT_FLOAT_EQ(tower->timeVal, progress);
  }
}

}  // namespace
