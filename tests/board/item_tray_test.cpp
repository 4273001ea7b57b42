// The item tray in a build phase: the refresh draws and their counter, the super refresh, the
// video cell piece with its cap, the row spacing, the pieces sent back that fly into places of
// their own, the guided pieces of level 1 and what a wave start does to the tray. Draw tests pick
// a seed whose first draws fall where the case needs them, then look at what the tray offers.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "board/ItemPool.hpp"
#include "board/ItemPoolTemplates.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/automation.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/ui_layout.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/TipManger.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/battle_fixture.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::GameObject;
using engine::Vec3;

// A draw the case needs: its exclusive bound and where it must fall.
struct Draw {
  // Must equal the bound the tray passes for the same draw, because a different bound would turn
  // the same random state into a different number.
  int bound;
  std::function<bool(int)> wanted;
};
// The bound is exclusive, so these draws run from 0 to 99, and those of the next helper from 0 to
// 999.
Draw D100(std::function<bool(int)> f) { return {100, std::move(f)}; }
Draw D1000(std::function<bool(int)> f) { return {1000, std::move(f)}; }

// The first seed whose first draws, taken in order with these bounds, all fall as wanted.
uint64_t SeedFor(const std::vector<Draw>& draws) {
  // Replays each candidate seed on a generator of its own and drops it at the first miss. Wanting
  // 92 to 99, then 50, then 50 has odds of 8 in a million, so about 125,000 seeds are tried on
  // average, well under the limit.
  for (uint64_t seed = 1; seed < 2000000; ++seed) {
    engine::Random r;
    r.Seed(seed);
    bool ok = true;
    for (const Draw& d : draws)
      if (!d.wanted(r.Range(0, d.bound))) {
        ok = false;
        break;
      }
    if (ok) return seed;
  }
  // The failure is recorded without stopping the test, which goes on with seed 0.
  ADD_FAILURE() << "no seed gives these draws";
  return 0;
}

// Leaves out the bun card 1021. The tests of the super refresh count on this and put 1021 in the
// first place when they want buns.
const std::vector<int> kLineUp = {1011, 1031, 1041, 1051, 1071, 1091, 1111, 1140};

// A battle's build phase on level 2: the seat board and the tray under it, built from their
// templates, with the draw pools of the line-up.
struct TrayWorld : testing_support::BattleWorld {
  ZonePool* pool = nullptr;
  ItemPool* tray = nullptr;
  GameObject* canvas = nullptr;

  explicit TrayWorld(std::vector<int> lineUp = kLineUp) {
    // The battle is opened first because the draw pools are then filled from its line-up.
    OpenBattle(2, lineUp);
    GameStatic::SetBattlPool();
    GameController::Instance->isBuilding = true;
    // Moves the guide past the steps at which the tray hands out guided pieces, such as 5 and 11,
    // so draws are ordinary unless a test sets the step back.
    if (NewPlayerGuideManger::instance) NewPlayerGuideManger::instance->guiteIndex = 21;
    canvas = &testing_support::UiCanvas(world, "BuildCanvas", 5);
    pool = &BuildSeatBoard(world.CreateObject("ScrollView", &canvas->transform()));
    pool->Init();
    GameObject& trayObject = world.CreateObject("ItemParent", &canvas->transform());
    trayObject.transform().SetPosition({645, 300, 0});
    tray = &BuildItemPool(trayObject);
    // The tray and the board are built separately, so the links between them are set by hand,
    // before the first frame runs.
    tray->zonePool = pool;
    tray->itemZonePool = &world.CreateObject("ItemZonePool", &canvas->transform()).transform();
    player.Frame();
  }

  // Sets the flags of the cells only. The tray's own isAllUnlock follows at its next refresh or
  // extra cell piece, so a test that reads it has to raise one of those first.
  void UnlockAll() {
    for (auto& [pos, cell] : GameStatic::zoneTtemDic) cell->isUnLock = true;
  }
  // Call this right before the event under test: any draw taken from the world's generator in
  // between would shift the sequence the seed was chosen for.
  void Seed(const std::vector<Draw>& draws) { world.random().Seed(SeedFor(draws)); }

  // An index past the row gives null, which the helpers below turn into "none" or null, so a short
  // row fails a check instead of reading outside the list.
  engine::Transform* Entry(size_t i) const { return i < tray->PoolTrans.size() ? tray->PoolTrans[i].get() : nullptr; }
  std::string NameOf(size_t i) const { return Entry(i) ? Entry(i)->gameObject().name() : "none"; }
  // Null for a cell piece as well as for an empty place, just as the next helper is null for a
  // tower. Tests tell the kind of a piece by which of the two is set.
  TowersItem* TowerAt(size_t i) const { return Entry(i) ? Entry(i)->gameObject().GetComponent<TowersItem>() : nullptr; }
  UnlockItem* CellAt(size_t i) const { return Entry(i) ? Entry(i)->gameObject().GetComponent<UnlockItem>() : nullptr; }
  int Towers() const {
    int n = 0;
    for (size_t i = 0; i < tray->PoolTrans.size(); ++i) n += TowerAt(i) != nullptr;
    return n;
  }
  float Spacing() const { return tray->horizontalLayoutGroup->spacing; }
  // The newest tip is at the back, which is where the tests look for a refusal.
  const std::deque<std::string>& Tips() const { return TipManger::instance->queue; }
};

// Both ends are included: Between(92, 99) accepts eight values, and Between(50, 50) exactly one.
std::function<bool(int)> Between(int lo, int hi) {
  return [lo, hi](int v) { return v >= lo && v <= hi; };
}

// ---- the refresh draws and the guaranteed cell piece ----

TEST(ItemTray, TheFirstRefreshDrawPicksATowerOrTheCellTemplateByItsDraws) {
  struct Case {
    const char* name;
    int count;  // paid refreshes before the draw
    std::vector<Draw> draws;
    const char* offer;  // "tower" or the cell template's object name
    bool locked;
  };
  // The draws read as r, a, b. An r up to 91 gives a tower and 92 or more a cell piece. Then a
  // above 50 means a single cell, 21 to 50 a pair, and 20 or less a rare shape; b splits the last
  // two between 50 and 51. The values sit on the edges of these ranges. In the last case r would
  // give a tower, but a count of 5 forces a cell piece, and r is still drawn.
  const std::vector<Case> cases = {
      {"r 91: tower", 0, {D100(Between(91, 91))}, "tower", false},
      {"r 92, a 51: one cell", 0, {D100(Between(92, 99)), D100(Between(51, 51))}, "GeZi1(Clone)", false},
      {"a 50, b 50: vertical pair", 0, {D100(Between(92, 99)), D100(Between(50, 50)), D100(Between(50, 50))},
       "GeZi2_1(Clone)", false},
      {"a 21, b 51: horizontal pair", 0, {D100(Between(92, 99)), D100(Between(21, 21)), D100(Between(51, 51))},
       "GeZi2(Clone)", false},
      {"a 20, b 50: rare, locked", 0, {D100(Between(92, 99)), D100(Between(20, 20)), D100(Between(0, 50))},
       "GeZi3_2(Clone)", true},
      {"a 20, b 51: rare, locked", 4, {D100(Between(92, 99)), D100(Between(0, 20)), D100(Between(51, 51))},
       "GeZi3(Clone)", true},
      {"fifth paid refresh: rare but unlocked", 5, {D100(Between(0, 10)), D100(Between(0, 20)), D100(Between(0, 50))},
       "GeZi3_2(Clone)", false},
  };
  for (const Case& c : cases) {
    TrayWorld w;
    w.tray->refCreatBoxCount = c.count;
    // Only the first place is steered. The draws for the other two follow from whatever the seed
    // yields next, so just their number is checked.
    w.Seed(c.draws);
    GameAction::RefreshItemPool.Raise();
    ASSERT_EQ(w.tray->PoolTrans.size(), 3u) << c.name;
    if (std::string(c.offer) == "tower") {
      ASSERT_NE(w.TowerAt(0), nullptr) << c.name;
      // Drawn towers are named by their place in the row, while cell pieces keep the name of their
      // template.
      EXPECT_EQ(w.NameOf(0), "0") << c.name;
      continue;
    }
    ASSERT_NE(w.CellAt(0), nullptr) << c.name << ": " << w.NameOf(0);
    EXPECT_EQ(w.NameOf(0), c.offer) << c.name;
    EXPECT_EQ(w.CellAt(0)->isLock, c.locked) << c.name;
  }
}

TEST(ItemTray, TheFifthPaidRefreshBringsAnUnlockedCellPieceEvenWithEveryCellUnlockedAndResetsTheCount) {
  TrayWorld w;
  w.UnlockAll();
  w.tray->refCreatBoxCount = 5;
  // Any value will do, so the first seed is taken: the guarantee must not depend on what is drawn.
  w.Seed({D100(Between(0, 99))});
  GameAction::RefreshItemPool.Raise();
  ASSERT_NE(w.CellAt(0), nullptr) << w.NameOf(0);
  EXPECT_FALSE(w.CellAt(0)->isLock);
  EXPECT_EQ(w.tray->refCreatBoxCount, 0) << "the counter text shows 5 again";
  // The count falls back to 0 with the first piece, so the guarantee is used up before the second
  // draw, and with no locked cell left the ordinary draws give towers.
  EXPECT_NE(w.TowerAt(1), nullptr) << "later draws are ordinary";
  EXPECT_NE(w.TowerAt(2), nullptr);
}

TEST(ItemTray, WithEveryCellUnlockedAFreeDrawAtCountFourGivesThreeTowersAndKeepsTheCount) {
  TrayWorld w;
  w.UnlockAll();
  // Four is one short of the guarantee, so the draw below, which falls in the cell range, is the
  // only thing that could bring a cell piece here.
  w.tray->refCreatBoxCount = 4;
  // The first draw would be a cell piece if any cell were locked.
  w.Seed({D100(Between(92, 99))});
  GameAction::RefreshItemPool.Raise();
  EXPECT_EQ(w.Towers(), 3);
  EXPECT_EQ(w.tray->refCreatBoxCount, 4) << "the free draw neither counts nor resets";
  EXPECT_TRUE(w.tray->isAllUnlock);
}

TEST(ItemTray, ADamagedCountAboveFiveIsResetFirstAndTheDrawsAreOrdinary) {
  TrayWorld w;
  w.UnlockAll();
  // A value that ordinary play should not reach, above the 5 that triggers the guarantee. It has
  // to be set back before the first draw, or the row would not be three towers.
  w.tray->refCreatBoxCount = 7;
  GameAction::RefreshItemPool.Raise();
  EXPECT_EQ(w.tray->refCreatBoxCount, 0);
  EXPECT_EQ(w.Towers(), 3) << "a count left above four would have turned every draw into a cell piece";
}

TEST(ItemTray, ARefreshReplacesTheRowAndTheCellsDecideIsAllUnlock) {
  TrayWorld w;
  GameAction::RefreshItemPool.Raise();
  // These pointers are only compared with the new row and not followed, since the pieces behind
  // them have been replaced.
  std::vector<engine::Transform*> before;
  for (auto& e : w.tray->PoolTrans) before.push_back(e.get());
  EXPECT_FALSE(w.tray->isAllUnlock) << "the board starts with locked cells";
  GameAction::RefreshItemPool.Raise();
  ASSERT_EQ(w.tray->PoolTrans.size(), 3u);
  for (engine::Transform* old : before) EXPECT_FALSE(w.tray->Holds(old));
  // No frame is run in between, so the old children must leave the layout within the refresh
  // itself.
  EXPECT_EQ(w.tray->horizontalLayoutGroup->transform().childCount(), 3u) << "the old pieces are gone at once";
}

// ---- the super refresh ----

TEST(ItemTray, TheSuperRefreshTakesItsRowFromTheLevelPoolsTheBunsOrTheDumplingsByItsDraws) {
  struct Case {
    const char* name;
    bool buns;
    std::vector<Draw> draws;
    int type;   // 0: any type of a level pool
    int level;
  };
  // Types 2 and 104 are the buns and the dumplings, which have lists of their own and must not
  // come out of a level pool.
  auto pooled = [](int v) { return v != 2 && v != 104; };
  // The first draw picks the list. With buns, 0 to 899 is a level pool, 900 to 949 the buns and
  // 950 up the dumplings; without them the level pool reaches to 949. The second draw picks the
  // level: up to 949 is level 2, 950 to 998 level 3, and 999 level 4. So 900 to 949 gives a bun in
  // one line-up and a pooled tower in the other.
  const std::vector<Case> cases = {
      {"with buns, a 899: level pool", true, {D1000(Between(0, 899)), D1000(Between(0, 949))}, 0, 2},
      {"with buns, a 900: buns", true, {D1000(Between(900, 949)), D1000(Between(0, 949))}, 2, 2},
      {"with buns, a 950: dumplings", true, {D1000(Between(950, 999)), D1000(Between(950, 998))}, 104, 3},
      {"without buns, a 949: level pool", false, {D1000(Between(900, 949)), D1000(Between(0, 949))}, 0, 2},
      {"without buns, a 950: dumplings", false, {D1000(Between(950, 999)), D1000(Between(0, 949))}, 104, 2},
      {"c 999: level 4", false, {D1000(Between(0, 949)), D1000(Between(999, 999))}, 0, 4},
  };
  for (const Case& c : cases) {
    std::vector<int> lineUp = kLineUp;
    if (c.buns) lineUp[0] = 1021;
    TrayWorld w(lineUp);
    w.Seed(c.draws);
    // Capturing starts before the event because an empty list is reported only as a warning; the
    // row is filled by a fallback, and the other checks might not notice.
    engine::log::Capture cap;
    GameAction::SuperRefreshItemPool.Raise();
    EXPECT_FALSE(cap.Contains(engine::log::Level::Warning, "found no")) << c.name << ": the draw missed its list";
    ASSERT_EQ(w.Towers(), 3) << c.name;
    // The seed fixes the two draws of the first piece, so only that piece is compared with the
    // case.
    const battleTowersExcelItem* row = w.TowerAt(0)->m_battleTowersExcelItem;
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->Level, c.level) << c.name;
    if (c.type) {
      EXPECT_EQ(row->Type, c.type) << c.name;
    } else {
      EXPECT_TRUE(pooled(row->Type)) << c.name << ": type " << row->Type;
    }
    // The top level arrives locked, unlike a piece of the same row in a restored run.
    if (c.level == 4) {
      EXPECT_TRUE(w.TowerAt(0)->isLock) << c.name;
    }
  }
}

TEST(ItemTray, ASuperRefreshWithoutBunsInTheLineUpNeverOffersABun) {
  TrayWorld w;
  // Confirms the precondition: with buns in the line-up the rounds below would prove nothing.
  ASSERT_TRUE(GameStatic::BaoZi.empty());
  // No seed is chosen here. Two hundred rounds of three pieces give 600 samples, and the
  // assertions stop at the first bad one and name its round.
  for (int round = 0; round < 200; ++round) {
    GameAction::SuperRefreshItemPool.Raise();
    for (size_t i = 0; i < w.tray->PoolTrans.size(); ++i) {
      ASSERT_NE(w.TowerAt(i), nullptr);
      ASSERT_NE(w.TowerAt(i)->m_battleTowersExcelItem->Type, 2) << "round " << round;
      ASSERT_GE(w.TowerAt(i)->m_battleTowersExcelItem->Level, 2) << "round " << round;
    }
  }
}

TEST(ItemTray, AnEmptyLevelPoolFallsBackOnTheLevelOnePoolInsteadOfIndexingNothing) {
  TrayWorld w;
  w.UnlockAll();
  // Emptying both pools means the draw below meets an empty one whether it picks level 2 or level
  // 3.
  GameStatic::BattleTowerPool_TwoLevel.clear();
  GameStatic::BattleTowerPool_ThreeLevel.clear();
  // Tray draw: r, then a into the level pools, b into the (empty) level-2 or level-3 pool.
  w.Seed({D100(Between(0, 91)), D100(Between(0, 94)), D100(Between(90, 99))});
  GameAction::RefreshItemPool.Raise();
  ASSERT_NE(w.TowerAt(0), nullptr);
  EXPECT_EQ(w.TowerAt(0)->m_battleTowersExcelItem->Level, 1);
  // Super refresh: a into the level pools, c to level 2, whose pool is empty.
  w.Seed({D1000(Between(0, 949)), D1000(Between(0, 949))});
  // The seed is set again just above because the first refresh has used up its draws. Here the
  // level draw, below 950, asks for level 2, so the warning must name that level.
  engine::log::Capture cap;
  GameAction::SuperRefreshItemPool.Raise();
  ASSERT_NE(w.TowerAt(0), nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "super refresh found no level-2 row"));
  EXPECT_EQ(w.tray->PoolTrans.size(), 3u) << "every place is still filled";
}

// ---- the video cell piece and the spacing ----

TEST(ItemTray, TheRowSpacingShrinksWithTheEntriesFromOneToSix) {
  TrayWorld w;
  // Indexed by the number of entries less one: three pieces still have 220 between them, the
  // fourth brings it down to 140. At six the spacing is negative, so neighbours overlap by 4
  // units.
  const std::vector<float> expected = {220, 220, 220, 140, 50, -4};
  for (size_t n = 1; n <= expected.size(); ++n) {
    // Each call appends one cell piece and the spacing is read straight after it, so it has to be
    // updated with the piece and not a frame later.
    w.tray->CreatBornGeZi(0, false);
    EXPECT_FLOAT_EQ(w.Spacing(), expected[n - 1]) << n << " entries";
  }
}

TEST(ItemTray, AnExtraCellPieceJoinsTheRowUpToFivePerBattleThenTheTipRefuses) {
  TrayWorld w;
  GameAction::RefreshItemPool.Raise();
  GameAction::BornGeZi.Raise();
  ASSERT_EQ(w.tray->PoolTrans.size(), 4u);
  EXPECT_NE(w.CellAt(3), nullptr);
  EXPECT_FALSE(w.CellAt(3)->isLock);
  EXPECT_FLOAT_EQ(w.Spacing(), 140);
  EXPECT_EQ(w.tray->RefreshBoxNum, 1);
  // The counter is set to the cap directly instead of raising the event four more times, which
  // would also lengthen the row.
  w.tray->RefreshBoxNum = 5;
  GameAction::BornGeZi.Raise();
  // A refusal leaves both the row and the counter as they were and shows only in the tip.
  EXPECT_EQ(w.tray->PoolTrans.size(), 4u);
  EXPECT_EQ(w.tray->RefreshBoxNum, 5);
  ASSERT_FALSE(w.Tips().empty());
  EXPECT_EQ(w.Tips().back(), "本章获取格子已达上限");
}

TEST(ItemTray, AnExtraCellPieceIsRefusedWhenEveryCellIsUnlocked) {
  TrayWorld w;
  w.UnlockAll();
  // The row is empty and the counter at 0, so the cap cannot be the cause; the tip names the other
  // reason.
  GameAction::BornGeZi.Raise();
  EXPECT_TRUE(w.tray->PoolTrans.empty());
  EXPECT_EQ(w.tray->RefreshBoxNum, 0);
  ASSERT_FALSE(w.Tips().empty());
  EXPECT_EQ(w.Tips().back(), "格子已达全部解锁");
}

// ---- fixed lists ----

TEST(ItemTray, AGuideListOfTwoStartsWithAPairCellAndARestoredListIsNeverLocked) {
  TrayWorld w;
  // Two ids give three entries: the pair cell is put in front, and the towers after it are still
  // named from "0", so their names run one behind their places.
  w.tray->RefreshItemPoolWithID({1051, 1991});
  ASSERT_EQ(w.tray->PoolTrans.size(), 3u);
  EXPECT_EQ(w.NameOf(0), "GeZi2(Clone)");
  EXPECT_EQ(w.NameOf(1), "0");
  EXPECT_EQ(w.NameOf(2), "1");
  // Empties the row first and returns the new pieces in the order of the ids, without a cell piece
  // in front.
  std::vector<TowersItem*> made = w.tray->RefreshItemPoolWithDataId({1073, 1011});
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(made[0]->m_battleTowersExcelItem->id, 1073);
  EXPECT_FALSE(made[0]->isLock) << "a level-3 piece of a restored run is not locked";
  EXPECT_EQ(w.tray->PoolTrans.size(), 2u);
  // Unlike the two calls above this one appends, so the two restored pieces stay and the row grows
  // to three.
  w.tray->RefreshItemPoolWithDataZanCunId({1011});
  EXPECT_EQ(w.tray->PoolTrans.size(), 3u) << "the slot piece joins without emptying the row";
}

// What the screen, and a script's dump, shows of a tray piece: its row's icon on a picture that
// spans the piece's shape, so pieces of different towers or levels tell apart.
TEST(ItemTray, ATrayPieceShowsItsRowsIconOnAPictureSpanningItsShape) {
  struct Case {
    int rowId;
    float width, height;
    const char* sprite;
  };
  // A cell measures 220 units, so 220 by 440 is a piece one wide and two tall, and 440 by 440
  // covers two by two. Rows 1011 and 1012 have the same shape and differ only in the icon, which
  // is what tells the levels apart.
  const Case cases[] = {
      {1011, 220, 220, "zz1_360"}, {1012, 220, 220, "zz2_360"}, {1031, 220, 440, "qq1_360"},
      {1041, 440, 220, "x1_360"},  {1091, 440, 440, "h1_360"},  {1111, 220, 660, "xc1_360"},
      {2006, 440, 440, "xg5_360"},
  };
  TrayWorld w;
  for (const Case& c : cases) {
    std::vector<TowersItem*> made = w.tray->RefreshItemPoolWithDataId({c.rowId});
    ASSERT_EQ(made.size(), 1u) << c.rowId;
    engine::Transform* picture = made[0]->Picture();
    ASSERT_NE(picture, nullptr) << c.rowId;
    // Read through the dump and not from the component, so the test covers what a script would
    // see.
    const engine::json::Json dump = engine::automation::Dump(picture->gameObject());
    EXPECT_EQ(dump["sprite"], c.sprite) << c.rowId;
    EXPECT_EQ(dump["size"], engine::json::Json::array({c.width, c.height})) << c.rowId;
  }
}

// ---- pieces sent back ----

TEST(ItemTray, TwoPiecesSentBackInOneFrameFlyIntoPlacesOfTheirOwnAndTheRowEndsOrderedByX) {
  TrayWorld w;
  // Opens the 35 cells with x from 0 to 4 and y from 0 to -6, so both pieces below can be placed.
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y > -7; --y) w.pool->GridPointToZoneItem.at({x, y})->isUnLock = true;
  std::vector<TowersItem*> pieces = w.tray->RefreshItemPoolWithDataId({1011, 1031, 1071});
  ASSERT_EQ(pieces.size(), 3u);
  w.player.Frame();
  // The first piece goes to the right edge and the third to the left, the reverse of their order
  // in the tray. Coming back by x, the row must therefore read third, second, first.
  pieces[0]->ToGreenZone(w.pool->GridPointToZoneItem.at({4, -1}).get());
  pieces[2]->ToGreenZone(w.pool->GridPointToZoneItem.at({0, -1}).get());
  w.player.Seconds(0.3);
  ASSERT_EQ(w.tray->PoolTrans.size(), 1u);

  // Both calls fall in the same frame, before either piece has landed, so each has to reserve a
  // place that the other cannot take.
  pieces[0]->ReturnToPool(false);
  pieces[2]->ReturnToPool(false);
  EXPECT_TRUE(GameController::Instance->isTowerReturnToPool);
  w.player.Seconds(0.1);
  EXPECT_TRUE(GameController::Instance->isTowerReturnToPool) << "still flying";
  // A quarter of a second has passed in all. The flight is still running at 0.1 seconds and must
  // be over here.
  w.player.Seconds(0.15);
  // Landed, before the row settles: each took the free place on its own side.
  EXPECT_LT(pieces[2]->transform().position().x, pieces[1]->transform().position().x);
  EXPECT_LT(pieces[1]->transform().position().x, pieces[0]->transform().position().x);
  w.player.Seconds(1.0);
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool);
  ASSERT_EQ(w.tray->PoolTrans.size(), 3u);
  for (TowersItem* p : pieces) EXPECT_TRUE(w.tray->Holds(&p->transform())) << p->gameObject().name();
  for (size_t i = 1; i < 3; ++i)
    EXPECT_LT(w.Entry(i - 1)->position().x, w.Entry(i)->position().x) << "the row is ordered by x, no shared place";
  // Placeholders are children of this layout as well, so a count of three proves they have gone,
  // and comparing each child with its entry proves that the list and the layout agree.
  engine::Transform& row = w.tray->horizontalLayoutGroup->transform();
  EXPECT_EQ(row.childCount(), 3u) << "no placeholder is left";
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(row.GetChild(i), w.Entry(i)) << "child order follows the row";
}

TEST(ItemTray, APieceSentBackAgainWhileOnItsWayKeepsOnePlace) {
  TrayWorld w;
  std::vector<TowersItem*> pieces = w.tray->RefreshItemPoolWithDataId({1011, 1031});
  w.player.Frame();
  TowersItem& p = *pieces[0];
  // Takes the piece out of the list by hand and puts it far from the row, which stands in for a
  // drag.
  w.tray->RemoveItemPool(&p.transform());
  p.transform().SetPosition({100, 1200, 0});
  p.ReturnToPool(true);
  // Sent back twice in one frame and once more a frame later, while it is flying. Each repeat has
  // to reuse the place already reserved, or the row would end with extra children.
  p.ReturnToPool(true);
  w.player.Frame();
  p.ReturnToPool(true);
  w.player.Seconds(1.0);
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool);
  EXPECT_EQ(w.tray->PoolTrans.size(), 2u);
  EXPECT_EQ(w.tray->horizontalLayoutGroup->transform().childCount(), 2u) << "one placeholder each, none left";
}

TEST(ItemTray, ACellPieceSentBackFliesIntoTheRowAndAPieceLiftedOnItsWayLeavesNoPlaceBehind) {
  TrayWorld w;
  w.tray->RefreshItemPoolWithDataId({1011, 1031});
  UnlockItem* cell = w.tray->GetUnLockItem();
  TowersItem* tower = w.TowerAt(0);
  ASSERT_NE(cell, nullptr);
  w.player.Frame();
  // Both pieces leave the row through the event and are put well above it, so the check at the end
  // that y is below 1000 can hold only if the cell piece has moved.
  for (engine::Transform* t : {&cell->transform(), &tower->transform()}) {
    GameAction::RemoveItemPool.Raise(t);
    t->SetPosition({1200, 1500, 0});
  }
  cell->ReturnToPool(true);
  tower->ReturnToPool(true);
  w.player.Frame();
  // A lift in mid-flight has to cancel the landing: the tower must not be listed again, and its
  // reserved place must go.
  GameAction::RemoveItemPool.Raise(&tower->transform());  // lifted again on its way
  w.player.Seconds(1.0);
  EXPECT_TRUE(w.tray->Holds(&cell->transform()));
  EXPECT_FALSE(w.tray->Holds(&tower->transform()));
  // What remains is the untouched 1031 and the cell piece.
  EXPECT_EQ(w.tray->PoolTrans.size(), 2u);
  EXPECT_LT(cell->transform().position().y, 1000) << "the cell piece reached the row";
  // Placeholders are counted by their object name, since they are not in the tray's list.
  int placeholders = 0;
  for (engine::Transform* child : w.tray->horizontalLayoutGroup->transform().children())
    placeholders += child->gameObject().name() == "GeZiItem(Clone)";
  EXPECT_EQ(placeholders, 0);
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool);
}

TEST(ItemTray, AtGuideStepFiveTheDrawsAreReplacedAfterATenthOfASecondByTheGuidedMergeSet) {
  TrayWorld w;
  ASSERT_NE(NewPlayerGuideManger::instance, nullptr);
  // Replaces the step set by the fixture, and has to come before the refresh that reads it.
  NewPlayerGuideManger::instance->guiteIndex = 5;
  GameAction::RefreshItemPool.Raise();
  EXPECT_EQ(w.tray->PoolTrans.size(), 3u) << "the ordinary draws still run at once";
  // Long enough to pass the delay of a tenth of a second after which the guided set takes over.
  w.player.Seconds(0.2);
  ASSERT_EQ(w.Towers(), 3);
  std::vector<int> rows;
  for (size_t i = 0; i < 3; ++i) rows.push_back(w.TowerAt(i)->m_battleTowersExcelItem->id);
  EXPECT_EQ(rows, (std::vector<int>{1071, 1081, 1991}));
  // Three children, and not six, show that the guided set replaced the pieces drawn before it.
  EXPECT_EQ(w.tray->horizontalLayoutGroup->transform().childCount(), 3u);
}

// ---- the wave start ----

TEST(ItemTray, AWaveStartEmptiesAndHidesTheTrayWhichThenHearsNoRefreshUntilShownAgain) {
  TrayWorld w;
  GameAction::RefreshItemPool.Raise();
  w.UnlockAll();
  // Unlocking the cells does not touch the tray's flag, so this event is raised to turn it on.
  // Otherwise the check that the wave start turns it off would pass without testing anything.
  GameAction::BornGeZi.Raise();  // refused, but runs the all-unlocked test
  EXPECT_TRUE(w.tray->isAllUnlock);
  GameAction::EnterRoundGame.Raise();
  EXPECT_TRUE(w.tray->PoolTrans.empty());
  EXPECT_EQ(w.tray->horizontalLayoutGroup->transform().childCount(), 0u);
  EXPECT_FALSE(w.tray->gameObject().activeSelf());
  EXPECT_FALSE(w.tray->isAllUnlock);
  GameAction::RefreshItemPool.Raise();
  EXPECT_TRUE(w.tray->PoolTrans.empty()) << "a hidden tray hears no events";
  // Showing the tray is enough to make it hear events again; nothing else is set up anew.
  w.tray->gameObject().SetActive(true);
  GameAction::RefreshItemPool.Raise();
  EXPECT_EQ(w.tray->PoolTrans.size(), 3u);
}

TEST(ItemTray, APieceAnnouncedToTheTrayIsListedOnceAndAHiddenTrayHearsNone) {
  TrayWorld w;
  std::vector<TowersItem*> pieces = w.tray->RefreshItemPoolWithDataId({1011, 1031});
  engine::Transform* lifted = &pieces[0]->transform();
  engine::Transform* listed = &pieces[1]->transform();
  // One piece is taken out and the other left in, so the announcements below cover a missing
  // piece, a repeated one, one already listed and a null.
  w.tray->RemoveItemPool(lifted);
  ASSERT_FALSE(w.tray->Holds(lifted));
  GameAction::AddItemPool.Raise(lifted);
  GameAction::AddItemPool.Raise(lifted);
  GameAction::AddItemPool.Raise(listed);
  GameAction::AddItemPool.Raise(nullptr);
  EXPECT_EQ(w.tray->PoolTrans.size(), 2u) << "each piece once, and no empty entry";
  // The piece was first in the row before it was lifted. Being announced again puts it at the end
  // and not back in its old place.
  EXPECT_EQ(w.Entry(1), lifted) << "appended after what the list held";
  w.tray->RemoveItemPool(lifted);
  w.tray->gameObject().SetActive(false);
  GameAction::AddItemPool.Raise(lifted);
  EXPECT_FALSE(w.tray->Holds(lifted));
}

TEST(ItemTray, HidingTheTrayDuringAFlyBackDoesNotLeaveTheBuildButtonsBlocked) {
  TrayWorld w;
  std::vector<TowersItem*> pieces = w.tray->RefreshItemPoolWithDataId({1011});
  w.player.Frame();
  w.tray->RemoveItemPool(&pieces[0]->transform());
  pieces[0]->ReturnToPool(true);
  ASSERT_TRUE(GameController::Instance->isTowerReturnToPool);
  // Hides the tray while the piece is still in the air, so the flight cannot end in the usual way
  // and the flag has to be cleared by the hiding itself.
  GameAction::EnterRoundGame.Raise();
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool);
  // Checked again after a second, so that nothing left over from the flight can set the flag once
  // more.
  w.player.Seconds(1.0);
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool);
}

// ---- the guided pieces of level 1 ----

TEST(ItemTray, OnLevelOneAtGuideStepElevenTheLastWavesBringTheGuidedPiecesOncePerTray) {
  TrayWorld w;
  ASSERT_NE(NewPlayerGuideManger::instance, nullptr);
  // The world was opened on level 2; changing the number alone is enough for the tray to take the
  // level-1 path, while the waves remain those already loaded.
  GameManager::Instance->nowLevel = 1;
  NewPlayerGuideManger::instance->guiteIndex = 11;
  const int waves = int(w.plane->queues.size());
  ASSERT_GE(waves, 3);
  struct Case {
    int played;  // index of the wave just played
    const char* first;
  };
  // The index is counted from the end. With ten waves, index 7 brings 2006 and index 8 brings
  // 2001. Both cases share one tray, so having offered the first piece must not use up the second.
  for (const Case& c : {Case{waves - 3, "2006"}, Case{waves - 2, "2001"}}) {
    w.plane->nowMonserQueue = c.played;
    GameAction::RefreshItemPool.Raise();
    ASSERT_EQ(w.tray->PoolTrans.size(), 3u) << c.first;
    // A guided piece is named by its row id and not by its place, which is how it is told from a
    // drawn one.
    EXPECT_EQ(w.NameOf(0), c.first);
    EXPECT_NE(w.NameOf(1), c.first);
    EXPECT_NE(w.NameOf(2), c.first);
    // The wave index has not changed, so only the tray's memory of its earlier offer can keep the
    // piece from coming again.
    GameAction::RefreshItemPool.Raise();
    EXPECT_NE(w.NameOf(0), c.first) << "offered once per tray";
  }
}

}  // namespace
