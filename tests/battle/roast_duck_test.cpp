// The roast-duck tower on the battle screen with the shipped rows: its doubled attack and own
// buff, the one queue that lets the ducks out one by one, normal and super ducks on the path
// backwards, and ducks that meet dead monsters, lost towers, the build phase or a new wave.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/projectiles/RoastDuckBullect.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/DuckQueueManger.hpp"
#include "battle/towers/RoastDuckTowerProperty.hpp"
#include "data/DataManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

namespace {

using testing_support::BattleWorld;

constexpr int kDuck = 1061;  // level-1 roast-duck piece; card 1061 has attack 40

struct DuckWorld : BattleWorld {
  std::vector<int64_t> hits;  // damage-meter values of the ducks

  // The line-up's duck card: 1061 (level 1) lists only its own attack buff 9601, 1063 (level 3)
  // also the super duck 9602.
  explicit DuckWorld(int duckCard = 1061) {
    OpenBattle(5, {duckCard, 1011});
    GameAction::TranslateHit.Add([this](int type, int64_t v) {
      if (type == 6) hits.push_back(v);
    });
  }
  RoastDuckTowerProperty& Duck(engine::Vec3 at = {0, 0, 0}) {
    auto* t = dynamic_cast<RoastDuckTowerProperty*>(BuildTower(kDuck, at));
    EXPECT_NE(t, nullptr);
    return *t;
  }
  void Pick(int buffId) {
    BuffManager::Instance->buffs.push_back(Buff(*DataManager::Instance()->buffExcelData.GetBuffExcelItem(buffId)));
  }
  void Go() {
    StartWave();
    GameController::Instance->SetIsPause(false);
  }
  // Monsters of the row held still on the path: segment 7 is the last one, ending at the end
  // point, so a duck meets those nearest the end first.
  std::vector<MonsterPic*> StillMonsters(const std::vector<Spot>& spots, int row = 104) {
    std::vector<MonsterPic*> ms = PlaceMonsters(spots, row);
    for (MonsterPic* m : ms) m->Freeze();
    return ms;
  }
  static std::vector<RoastDuckBullect*> Ducks() {
    std::vector<RoastDuckBullect*> out;
    for (engine::Transform* t : EffectManger::instance->GetFowardPar()->children())
      if (auto* d = t->gameObject().GetComponent<RoastDuckBullect>(); d && !d->destroyed()) out.push_back(d);
    return out;
  }
};

TEST(RoastDuck, TheAttackIsDoubledAndItsOwnBuffAddsHalfItsRowOfTheUndoubledAttack) {
  DuckWorld w;
  w.Pick(9601);  // the duck's special buff, value 10010 with 20
  RoastDuckTowerProperty& duck = w.Duck();
  EXPECT_FLOAT_EQ(duck.atkValue, 80);
  EXPECT_FLOAT_EQ(duck.baseAtkValue, 40);
  EXPECT_EQ(duck.chanceBuffIDs, std::vector<int>{1010});
  w.StartWave();
  EXPECT_FLOAT_EQ(duck.atkValue, 84);
  w.ReturnToBuilding();
  EXPECT_FLOAT_EQ(duck.atkValue, 80);
}

TEST(RoastDuck, DucksFiredTogetherLeaveOneByOneAtPointFourSecondsOfGameTime) {
  for (float speed : {1.0f, 2.0f}) {
    DuckWorld w;
    w.Duck({0, 0, 0});
    w.Duck({200, 0, 0});
    w.StillMonsters({{1, 0.5f}}, 203);
    GameController::Instance->gameSpeed = speed;
    w.Go();
    std::vector<double> shown;
    std::vector<RoastDuckBullect*> seen;
    for (int f = 0; f < 60 && shown.size() < 2; ++f) {
      w.player.Frame();
      for (RoastDuckBullect* d : DuckWorld::Ducks())
        if (d->gameObject().activeSelf() && std::find(seen.begin(), seen.end(), d) == seen.end()) {
          seen.push_back(d);
          shown.push_back(w.world.time().time);
        }
    }
    ASSERT_EQ(shown.size(), 2u) << speed;
    EXPECT_NEAR(shown[1] - shown[0], 0.4 / speed, 1.5 / 60) << speed;
  }
}

TEST(RoastDuck, ANormalDuckWalksBackFromTheEndPointAndIsSpentOnTheFirstMonster) {
  DuckWorld w;
  RoastDuckTowerProperty& duck = w.Duck();
  duck.CriticalRate = 0;
  std::vector<MonsterPic*> ms = w.StillMonsters({{7, 0.4f}, {7, 0.8f}});
  w.Go();
  duck.timeVal = -1e9f;  // only the shot below
  duck.Attack();
  ASSERT_EQ(DuckWorld::Ducks().size(), 1u);
  EXPECT_EQ(DuckWorld::Ducks()[0]->transform().position(), w.plane->monsterPath.back()) << "it starts at the end point";
  w.player.Seconds(3);
  EXPECT_EQ(ms[1]->hp, 320 - (80 - 5)) << "the monster nearest the end point";
  EXPECT_EQ(ms[0]->hp, 320);
  EXPECT_EQ(w.hits, std::vector<int64_t>{80});
  EXPECT_TRUE(DuckWorld::Ducks().empty());
}

TEST(RoastDuck, WithTheSuperDuckPickEveryFourthDuckPassesThroughEveryMonsterToTheSpawn) {
  DuckWorld w(1063);
  w.Pick(9602);  // every fourth duck is a super duck
  RoastDuckTowerProperty& duck = w.Duck();
  duck.CriticalRate = 0;
  std::vector<MonsterPic*> ms = w.StillMonsters({{6, 0.5f}, {7, 0.4f}, {7, 0.8f}}, 203);
  w.Go();
  EXPECT_TRUE(duck.isAddNum);
  duck.timeVal = -1e9f;
  std::vector<bool> super;
  for (int shot = 0; shot < 8; ++shot) {
    duck.Attack();
    super.push_back(DuckWorld::Ducks().back()->isSuper);
  }
  EXPECT_EQ(super, (std::vector<bool>{false, false, false, true, false, false, false, true}));
  const int64_t perHit = 104;  // card 1063's attack 52, doubled
  w.player.Seconds(20);
  // Six normal ducks on the first monster met, two super ducks on all three.
  EXPECT_EQ(w.hits.size(), 6u + 2u * 3u);
  for (int64_t v : w.hits) EXPECT_EQ(v, perHit);
  EXPECT_EQ(ms[0]->hp, 1400 - 2 * (104 - 45));
  EXPECT_EQ(ms[1]->hp, 1400 - 2 * (104 - 45));
  EXPECT_EQ(ms[2]->hp, 1400 - 8 * (104 - 45));
  EXPECT_TRUE(DuckWorld::Ducks().empty()) << "the super ducks end at the spawn point";

  w.ReturnToBuilding();
  w.StartWave();
  EXPECT_EQ(duck.num, 0) << "the count restarts at the next battle start";
}

TEST(RoastDuck, ADuckPassesADeadMonsterWithoutHittingItAndGoesOnToALiveOne) {
  DuckWorld w;
  RoastDuckTowerProperty& duck = w.Duck();
  duck.CriticalRate = 0;
  std::vector<MonsterPic*> ms = w.StillMonsters({{7, 0.4f}, {7, 0.8f, true}});
  const int deadHp = ms[1]->hp;
  w.Go();
  duck.timeVal = -1e9f;
  duck.Attack();
  w.player.Seconds(3);
  EXPECT_EQ(ms[1]->hp, deadHp);
  EXPECT_EQ(ms[0]->hp, 320 - 75);
  EXPECT_EQ(w.hits, std::vector<int64_t>{80});
}

TEST(RoastDuck, ADuckQueuedForAMonsterThatDiesWalksItsWayAndEnds) {
  DuckWorld w;
  RoastDuckTowerProperty& duck = w.Duck();
  std::vector<MonsterPic*> ms = w.PlaceMonsters({{1, 0.5f}});
  w.Go();
  ASSERT_TRUE(w.player.RunUntil([] { return !DuckWorld::Ducks().empty(); }, 10)) << "the tower fires at its target";
  ms[0]->Hit(100000);
  duck.timeVal = -1e9f;
  w.player.Seconds(16);
  EXPECT_TRUE(w.hits.empty());
  EXPECT_TRUE(DuckWorld::Ducks().empty()) << "no duck is left on the field";
}

TEST(RoastDuck, ADuckWhoseTowerIsGoneStillHitsWithoutItsBulletBuffs) {
  DuckWorld w;
  RoastDuckTowerProperty& duck = w.Duck();
  duck.CriticalRate = 0;
  std::vector<MonsterPic*> ms = w.StillMonsters({{7, 0.8f}});
  w.Go();
  duck.timeVal = -1e9f;
  duck.Attack();
  w.world.Destroy(&duck.gameObject());
  w.player.Seconds(3);
  EXPECT_EQ(ms[0]->hp, 320 - 75);
  EXPECT_TRUE(DuckWorld::Ducks().empty());
}

TEST(RoastDuck, ADuckReleasedInTheBuildPhaseRemovesItselfAndANewWaveEmptiesTheQueue) {
  DuckWorld w;
  RoastDuckTowerProperty& duck = w.Duck();
  w.StillMonsters({{7, 0.8f}});
  w.Go();
  duck.timeVal = -1e9f;
  for (int i = 0; i < 3; ++i) duck.Attack();
  w.ReturnToBuilding();
  w.player.Seconds(1.0);
  EXPECT_TRUE(DuckWorld::Ducks().empty()) << "each is shown, then gone at its first step";
  EXPECT_TRUE(w.hits.empty());

  w.Go();
  for (int i = 0; i < 3; ++i) duck.Attack();
  w.StartWave();  // the next wave's start
  EXPECT_TRUE(DuckQueueManger::instance->bullects.empty());
  w.player.Seconds(1.0);
  EXPECT_TRUE(DuckWorld::Ducks().empty()) << "the effect layers' clean-up took the waiting ducks";
  EXPECT_TRUE(w.hits.empty());
}

}  // namespace
