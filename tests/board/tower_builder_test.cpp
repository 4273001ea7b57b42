// The tower builder: towers from their rows and templates, the registry, and towers whose card
// or first piece is missing.
#include <gtest/gtest.h>

#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"
#include "battle/towers/Tower.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/TowerBuilder.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

// Instance is dereferenced again on each call, so this works only while a controller exists; every
// test here creates its BattleWorld before it calls Builder().
TowerBuilder& Builder() { return *GameController::Instance->towerBuilder; }

TEST(TowerBuilderTest, KnowsTheHybridRowsInTableOrder) {
  BattleWorld b;
  // Comparing vectors also compares order and length, so a moved or extra hybrid row fails here
  // just as a missing one does.
  EXPECT_EQ(Builder().ZaJiaoID, (std::vector<int>{2001, 2002, 2003, 2004, 2005, 2006}));
}

TEST(TowerBuilderTest, BuildsTheRowsTemplateSetsItUpAndRegistersIt) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  int tip = 0;
  // Has to be added before the build: the id is expected right after BuildTower returns, with no
  // frame run in between.
  GameAction::CreatSynTip.Add([&](int id) { tip = id; });
  TowerPersonalProperty* p = b.BuildTower(1012, {0, 0});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->gameObject().name(), "2(Clone)");
  EXPECT_EQ(p->path, "Tower/ZongZi/");
  EXPECT_FLOAT_EQ(p->atkValue, 80) << "card 1011 attack 40 times piece level 2";
  EXPECT_EQ(p->desertBattlePlane.get(), b.plane);
  EXPECT_EQ(tip, 1012);
  Tower* t = p->tower.get();
  ASSERT_NE(t, nullptr);
  // The registry is keyed by the id of the game object, not by the row id, so several towers of
  // one row can stand side by side. A tower that was not registered makes at() throw.
  EXPECT_EQ(Builder().allTower.at(p->gameObject().id()).get(), t);
}

TEST(TowerBuilderTest, AMissingRowOrTemplateBuildsNothing) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  engine::log::Capture cap;
  EXPECT_EQ(b.BuildTower(4242, {0, 0}), nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "4242"));
  // Init swaps the whole table for this one row. The row is now found, but its PrefabPath leads to
  // no template, so the build gets one step further than with 4242 and fails at the load instead.
  DataManager::Instance()->battleTowersExcelData.Init(
      R"([{"id": 1011, "Level": 1, "Type": 1, "PrefabPath": "Nowhere", "attackType": 2, "Attack": 1, "Num": 0}])");
  EXPECT_EQ(b.BuildTower(1011, {0, 0}), nullptr);
  EXPECT_TRUE(cap.Contains("Tower/Nowhere/TowerSet/1获取为空"));
  EXPECT_TRUE(Builder().allTower.empty());
}

TEST(TowerBuilderTest, ATowerWithoutADeployedCardOfItsTypeIsLoggedAndNeverFires) {
  BattleWorld b;
  b.OpenBattle(1, {1071});
  engine::log::Capture cap;
  TowerPersonalProperty* p = b.BuildTower(1011, {0, 700});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "背包内未上阵类型为：1"));
  EXPECT_FALSE(p->hasStats());
  b.StartWave();
  // Without a wave that really runs, the two null checks below would hold for a tower that works
  // as well.
  ASSERT_TRUE(b.RunUntilWaveRuns());
  b.player.Frames(300);
  EXPECT_EQ(p->bullectGo.get(), nullptr);
  EXPECT_EQ(p->Desert.get(), nullptr);
}

TEST(TowerBuilderTest, AHybridTakesItsStatsFromTheCardOfItsFirstPiece) {
  BattleWorld b;
  b.OpenBattle(1, {1074, 1054});  // the corn and candied-haw cards of the cannon's pieces
  // The cast gives null both when nothing was built and when the tower carries the plain property
  // component, so the next assertion covers both.
  auto* p = dynamic_cast<HybridizeTowerPeosonalProperty*>(b.BuildTower(2001, {0, 0}));
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->mySons.size(), 2u);
  EXPECT_EQ(p->mySons[0]->id, 1074);
  EXPECT_EQ(p->mySons[1]->id, 1054);
  const float attack = float(p->mySons[0]->Attack);
  // The factor is added to one: 1 + 0.5 = 1.5, so a first piece with attack 40 would give 60. The
  // second piece's attack does not enter the sum.
  EXPECT_FLOAT_EQ(p->atkValue, attack * 1.5f) << "attack factor 0.5";
  EXPECT_EQ(p->towersExcelItem->Type, 105) << "the record its template carries";
  EXPECT_TRUE(p->hasStats());
}

TEST(TowerBuilderTest, AHybridFindsAPieceCardAmongTheLockedChapterTowers) {
  BattleWorld b;
  // 1074 is left out of the deployed cards below, so this list is the one place the test offers it
  // from.
  DataManager::Instance()->bagData.unLockTower = std::vector<int>{1074};
  b.OpenBattle(1, {1054});
  auto* p = dynamic_cast<HybridizeTowerPeosonalProperty*>(b.BuildTower(2001, {0, 0}));
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->mySons[0], nullptr);
  EXPECT_EQ(p->mySons[0]->id, 1074);
}

TEST(TowerBuilderTest, AHybridWithoutItsFirstPiecesCardIsLoggedAndStaysIdle) {
  BattleWorld b;
  b.OpenBattle(1, {1054});
  engine::log::Capture cap;
  auto* p = dynamic_cast<HybridizeTowerPeosonalProperty*>(b.BuildTower(2001, {0, 700}));
  ASSERT_NE(p, nullptr);
  // A piece without a card keeps its place as a null entry, so index 1 still means the second
  // ingredient. Code that walks mySons has to expect nulls.
  EXPECT_EQ(p->mySons[0], nullptr);
  EXPECT_NE(p->mySons[1], nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "hybrid 2001"));
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  b.player.Frames(300);
  EXPECT_EQ(p->bullectGo.get(), nullptr);
}

TEST(TowerBuilderTest, TheUpBuffMarkerIsMadeOnceAndGoesWhenADragEnds) {
  BattleWorld b;
  b.OpenBattle(1, {1091});
  TowerPersonalProperty* p = b.BuildTower(1091, {0, 0});  // a three-cell L piece
  Tower* t = p->tower.get();
  t->ShowUpEffect(false);
  // The second call must find the marker of the first; a second child under "tower" would show up
  // in the count below.
  t->ShowUpEffect(false);
  engine::Transform* marker = p->transform().Find("tower/UpBuff");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(p->transform().Find("tower")->childCount(), 1);
  EXPECT_EQ(marker->localPosition(), (engine::Vec3{-115, 0, 0}));
  GameAction::HideBaoZiEffet.Raise();
  b.player.Frame();
  EXPECT_EQ(p->transform().Find("tower/UpBuff"), nullptr);
  EXPECT_FALSE(t->upbuff);
}

TEST(TowerBuilderTest, TheBuildersOwnMergeAndClearWorkThoughTheGameMergesThroughItsPieces) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  TowerPersonalProperty* one = b.BuildTower(1011, {0, 0});
  TowerPersonalProperty* two = b.BuildTower(1011, {100, 0});
  engine::GameObject* merged = nullptr;
  bool answered = false;
  // The result arrives through the callback, not as a return value, and is looked at after one
  // frame.
  Builder().UpProductLevel(&one->gameObject(), &two->gameObject(), b.board ? &b.board->transform() : nullptr,
                           [&](engine::GameObject* go) {
                             answered = true;
                             merged = go;
                           });
  b.player.Frame();
  ASSERT_TRUE(answered);
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetComponent<TowerPersonalProperty>()->battleTowersExcelItem->id, 1012);
  // Two towers were registered, both left and the merged one came in: 2 - 2 + 1 = 1.
  EXPECT_EQ(Builder().allTower.size(), 1u) << "both sources went";

  TowerPersonalProperty* other = b.BuildTower(1031, {0, 0});
  // merged still points to the 1012 tower here, so finding it null afterwards proves that the
  // callback ran and was handed null. Both sources stay registered, which gives the count of 2.
  Builder().UpProductLevel(merged, &other->gameObject(), nullptr,
                           [&](engine::GameObject* go) { merged = go; });
  EXPECT_EQ(merged, nullptr) << "two towers that merge into nothing";
  EXPECT_EQ(Builder().allTower.size(), 2u);

  Builder().DestoryAllProduct();
  b.player.Frame();
  EXPECT_TRUE(Builder().allTower.empty());
  EXPECT_EQ(b.world.FindObjectsOfType<Tower>().size(), 0u);
}

}  // namespace
