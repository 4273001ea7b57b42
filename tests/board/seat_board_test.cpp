// The seat board: art sets per level, cell positions and names, the starting area, highlights,
// owned cells of a restored run, the re-assignment of pieces by an offset, the cells' release of
// lifted pieces, the cell flash and the global cell index.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "battle/towers/Tower.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/ui_layout.hpp"
#include "framework/BasePanel.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::GameObject;
using Pos = ZonePool::ItemPos;

// Copied into a vector so that one EXPECT_EQ compares it with GetAlivingPool's result in size,
// order and content.
const std::vector<int> kStart(std::begin(kStartingArea), std::end(kStartingArea));

// A booted game in the main scene with a seat board built and set up on the level.
struct BoardWorld {
  // The world and player below are references into this member, and members are initialised in
  // declaration order, so it has to stay above them.
  testing_support::GameWorld game;
  engine::World& world = game.world;
  engine::Player& player = game.player;
  GameObject* canvas = nullptr;
  ZonePool* pool = nullptr;

  // The checks in here are EXPECT, not ASSERT: a fatal gtest assertion returns from the function,
  // which a constructor does not allow.
  explicit BoardWorld(int level = 1) {
    RegisterSeatBoardTemplates(world.resources());
    game.Boot();
    EXPECT_TRUE(player.RunUntil([] { return DesertBattlePlane::Registered() != nullptr; }, 600));
    // The build panel hides itself, and its board, in its first frame.
    player.Frame();
    // The level has to be set before NewBoard, because Init picks the cells' art from it: level 6
    // gives the pictures of set 5.
    GameManager::Instance->nowLevel = level;
    canvas = &testing_support::UiCanvas(world, "BoardCanvas", 5);
    // This board, not the build panel's, is the one under test.
    GameStatic::zoneTtemDic.clear();
    // The global index keeps the cells it already holds when another board is built, so it must be
    // empty at this point for this board's cells to enter it.
    pool = &NewBoard();
  }

  // Builds and sets up one more board under the same canvas. It does not touch pool, so Cell and
  // At keep reading the first board until a caller stores the result itself.
  ZonePool& NewBoard() {
    ZonePool& p = BuildSeatBoard(world.CreateObject("ScrollView", &canvas->transform()));
    p.Init();
    return p;
  }

  // Takes an index from 0 to 34. GetZoneItem answers null for anything else, and that null would
  // be dereferenced here.
  ZoneItem& Cell(int k) const { return *pool->GetZoneItem(k); }
  ZoneItem& At(Pos p) const { return *pool->GridPointToZoneItem.at(p); }

  // A piece whose tower object carries a Tower, laid on the cells with its anchor on the first.
  TowersItem& Piece(const std::string& name, const std::vector<Pos>& cells) {
    GameObject& go = world.CreateObject(name, &canvas->transform());
    auto& piece = go.AddComponent<TowersItem>();
    GameObject& towerObject = world.CreateObject("tower object", &go.transform());
    towerObject.AddComponent<Tower>();
    piece.tower = &towerObject;
    // Links both ways, as a placed piece needs: each covered cell refers to the piece, and the
    // piece refers to its anchor cell. Just the first position becomes the main cell, so the list
    // must not be empty and its order matters.
    for (size_t i = 0; i < cells.size(); ++i) {
      ZoneItem& cell = At(cells[i]);
      cell.towersItem = &piece;
      cell.SetIsMainItem(i == 0);
    }
    piece.enterMainZone = &At(cells[0]);
    return piece;
  }

  // Compares looks by sprite path, which keeps failure messages readable. The fallback text is
  // static because the function returns a reference.
  const std::string& Look(int k) const {
    static const std::string none = "none";
    const engine::Sprite* s = Cell(k).bg->sprite;
    return s ? s->path : none;
  }
};

// The pairs follow the level modulo 8: an odd remainder is the set itself, an even one goes down
// by one, and zero gives set 1. Level 15 leaves 7 and uses set 7, level 10 leaves 2 and uses set
// 1, level 16 leaves 0 and uses set 1.
TEST(SeatBoard, LevelsUseTheOddArtSetsWithEveryEighthLevelBackOnTheFirst) {
  const std::vector<std::pair<int, int>> levelToSet = {{1, 1},  {2, 1},  {3, 3}, {4, 3},  {5, 5},  {6, 5},
                                                       {7, 7},  {8, 1},  {9, 1}, {10, 1}, {11, 3}, {15, 7},
                                                       {16, 1}, {24, 1}, {23, 7}};
  for (auto [level, set] : levelToSet) EXPECT_EQ(ZonePool::ArtSetOfLevel(level), set) << "level " << level;

  engine::log::Capture cap;
  // Levels start at 1; a level below that still gets a usable set, along with a warning.
  EXPECT_EQ(ZonePool::ArtSetOfLevel(0), 1);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "level 0"));
}

TEST(SeatBoard, InitDressesEveryCellHiddenOnesTooInTheLevelsArt) {
  BoardWorld b(6);
  // The first and last cells are hidden at the start and 12 is shown, so both kinds are covered.
  for (int k : {0, 12, 34}) {
    EXPECT_EQ(b.Look(k), "Pictures/ScenePic/5/gezi_s") << k;
    // Slot 0 holds the normal look that a highlight is reset to. It has to be the level's picture
    // as well, or the first reset would bring back other art.
    EXPECT_EQ(b.Cell(k).sprites[0], b.Cell(k).bg->sprite) << k;
  }
  EXPECT_NE(b.Cell(0).sprites[1], nullptr) << "the green look comes with the template";
  EXPECT_NE(b.Cell(0).sprites[2], nullptr) << "the red look comes with the template";
}

TEST(SeatBoard, CellsAreIndexedRowByRowFromTheTopLeftAndNamedByTheirPosition) {
  BoardWorld b;
  struct Case {
    int index;
    Pos pos;
    const char* name;
  };
  // With five columns and y falling by one per row, the index is x - 5 * y. Position (2,-1) gives
  // 2 + 5 = 7, and the last cell (4,-6) gives 4 + 30 = 34.
  for (const Case& c : {Case{0, {0, 0}, "0,0"}, Case{4, {4, 0}, "4,0"}, Case{5, {0, -1}, "0,-1"},
                        Case{7, {2, -1}, "2,-1"}, Case{34, {4, -6}, "4,-6"}}) {
    ZoneItem& cell = b.Cell(c.index);
    EXPECT_EQ(cell.pos, c.pos) << c.index;
    EXPECT_EQ(cell.gameObject().name(), c.name) << c.index;
    EXPECT_EQ(&b.At(c.pos), &cell) << c.index;
    EXPECT_EQ(GameStatic::zoneTtemDic.at(c.pos).get(), &cell) << c.index;
    EXPECT_EQ(b.pool->GetIndex(&cell), c.index) << c.index;
  }
  EXPECT_EQ(GameStatic::zoneTtemDic.size(), 35u);
  EXPECT_EQ(GameStatic::zoneTtemDic.count(Pos{5, 0}), 0u) << "off the grid finds nothing";

  // The grid's places hold although the layout is off and most cells are hidden.
  engine::Vec3 first = b.Cell(0).transform().position();
  // Cell 7 lies two columns right of cell 0 and one row below it, at a pitch of 220: 440 across
  // and 220 down.
  EXPECT_FLOAT_EQ(b.Cell(7).transform().position().x - first.x, 2 * 220);
  EXPECT_FLOAT_EQ(first.y - b.Cell(7).transform().position().y, 220);
  b.player.Frame();
  EXPECT_FLOAT_EQ(b.Cell(12).transform().position().x - first.x, 2 * 220);

  // The name looks like a position, but the cell belongs to no board, so the lookup must not find
  // it.
  GameObject& stranger = b.world.CreateObject("9,9", &b.canvas->transform());
  EXPECT_EQ(b.pool->GetIndex(&stranger.AddComponent<ZoneItem>()), -1);
  EXPECT_EQ(b.pool->GetIndex(nullptr), -1);
  engine::log::Capture cap;
  EXPECT_EQ(b.pool->GetZoneItem(35), nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "cell 35"));
}

TEST(SeatBoard, OnlyTheStartingAreaIsShownAndItIsWhatTheBoardReportsAsOwned) {
  BoardWorld b;
  // The order counts too: the board reports its owned cells by ascending index.
  EXPECT_EQ(b.pool->GetAlivingPool(), kStart);
  for (int k = 0; k < ZonePool::kCells; ++k)
    EXPECT_EQ(b.Cell(k).gameObject().activeSelf(), b.Cell(k).isUnLock) << k;
  EXPECT_FALSE(b.pool->ZoneContent->gameObject().GetComponent<engine::GridLayoutGroup>()->enabled());
}

TEST(SeatBoard, HighlightsPaintOverEachOtherAndTheEndOfADragResetsThemAll) {
  BoardWorld b;
  const std::string normal = b.Look(12), green = b.Cell(12).sprites[1]->path, red = b.Cell(12).sprites[2]->path;
  // Reads several cells at once, so each step can check the cell left behind together with the
  // newly painted ones.
  auto looks = [&](std::vector<int> ks) {
    std::vector<std::string> out;
    for (int k : ks) out.push_back(b.Look(k));
    return out;
  };
  ZoneItem *c11 = &b.Cell(11), *c12 = &b.Cell(12), *c13 = &b.Cell(13);

  // Each raise carries the full set to paint. The second one shares cell 12 with the first and
  // drops 11, so 12 has to stay green while 11 goes back to normal.
  GameAction::ShowGreenItem.Raise({c11, c12});
  GameAction::ShowGreenItem.Raise({c12, c13});
  EXPECT_EQ(looks({11, 12, 13}), (std::vector<std::string>{normal, green, green})) << "the cell left behind is reset";

  // Green and red replace each other completely: cell 12 is not in the red set, yet it loses its
  // green.
  GameAction::ShowRedItem.Raise({c13});
  EXPECT_EQ(looks({11, 12, 13}), (std::vector<std::string>{normal, normal, red})) << "no cell stays green";

  GameAction::ShowGreenItem.Raise({c11});
  EXPECT_EQ(looks({11, 12, 13}), (std::vector<std::string>{green, normal, normal})) << "no cell stays red";

  GameAction::ShowRedItem.Raise({c13});
  GameAction::EndingDarg.Raise();
  EXPECT_EQ(looks({11, 12, 13}), (std::vector<std::string>{normal, normal, normal}));

  b.pool->SetEnabled(false);
  GameAction::ShowGreenItem.Raise({c12});
  EXPECT_EQ(b.Look(12), normal) << "a disabled board does not listen";
}

TEST(SeatBoard, RestoringOwnedCellsLocksTheOmittedOnesAndReturnsTheListedHiddenOnes) {
  BoardWorld b;
  engine::log::Capture cap;
  // Cell 11 of the starting area is left out; cell 6 was bought; 40 is not a cell.
  std::vector<ZoneItem*> back = b.pool->ShowPool({12, 13, 16, 17, 18, 21, 22, 23, 6, 40});
  // Of the ten indices, eight are cells already shown and 40 lies past the last cell, 34. That
  // leaves 6 as the one listed cell still hidden.
  EXPECT_EQ(back, std::vector<ZoneItem*>{&b.Cell(6)});
  EXPECT_FALSE(b.Cell(11).isUnLock);
  EXPECT_FALSE(b.Cell(11).gameObject().activeSelf());
  EXPECT_TRUE(b.Cell(12).gameObject().activeSelf()) << "listed and shown: kept, not returned";
  EXPECT_FALSE(b.Cell(6).gameObject().activeSelf()) << "the caller unlocks it with a cell piece";
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "cell 40"));
  // Cell 6 is missing because it remains locked until the caller places its piece; being listed
  // does not make it owned.
  EXPECT_EQ(b.pool->GetAlivingPool(), (std::vector<int>{12, 13, 16, 17, 18, 21, 22, 23}));
}

TEST(SeatBoard, MovingPiecesByAnOffsetCarriesEveryCellAndAnchorAndTellsTheTower) {
  struct Case {
    const char* name;
    Pos offset;
  };
  // The zero offset makes every source cell its own target, so clearing the old cells after
  // writing the new ones would lose the pieces.
  for (const Case& c : {Case{"no offset", {0, 0}}, Case{"one right, one down", {1, -1}}}) {
    BoardWorld b;
    // A two-cell piece anchored on (2,-2), and a one-cell piece on (2,-3), where the first lands.
    TowersItem& wide = b.Piece("wide", {{2, -2}, {1, -2}});
    // With offset (1,-1) the wide piece goes to (3,-3) and (2,-3), and this one to (3,-4). Its old
    // cell is a target of the wide piece, so a move that writes cell by cell could overwrite it
    // before it is read.
    TowersItem& one = b.Piece("one", {{2, -3}});

    // The returned map is the layout before the move, with an entry for each covered cell and not
    // for each piece.
    std::map<Pos, engine::Ref<TowersItem>> before = b.pool->MoveTowersItem(c.offset);

    std::map<Pos, engine::Ref<TowersItem>> expectedBefore = {{{1, -2}, &wide}, {{2, -2}, &wide}, {{2, -3}, &one}};
    EXPECT_EQ(before, expectedBefore) << c.name;
    auto shifted = [&](Pos p) { return Pos{p.xIndex + c.offset.xIndex, p.yIndex + c.offset.yIndex}; };
    std::vector<std::pair<Pos, TowersItem*>> covered;
    for (auto& [p, ref] : b.pool->GridPointToZoneItem)
      if (ref->towersItem) covered.emplace_back(p, ref->towersItem.get());
    std::vector<std::pair<Pos, TowersItem*>> expected = {
        {shifted({1, -2}), &wide}, {shifted({2, -2}), &wide}, {shifted({2, -3}), &one}};
    // The covered list comes out in the order of the board's map, so the expected list is sorted
    // to match it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(covered, expected) << c.name;

    // The main flag has to travel with the anchor. For the wide piece that is the right-hand cell,
    // not the first one in map order.
    EXPECT_TRUE(b.At(shifted({2, -2})).isMainItem()) << c.name;
    EXPECT_FALSE(b.At(shifted({1, -2})).isMainItem()) << c.name;
    EXPECT_TRUE(b.At(shifted({2, -3})).isMainItem()) << c.name;
    EXPECT_EQ(wide.enterMainZone.get(), &b.At(shifted({2, -2}))) << c.name;
    // The tower keeps its own copy of the anchor position, which would go stale if the move
    // updated the cells alone.
    EXPECT_EQ(wide.tower->GetComponent<Tower>()->pos, shifted({2, -2})) << c.name;
    EXPECT_EQ(one.tower->GetComponent<Tower>()->pos, shifted({2, -3})) << c.name;
  }
}

TEST(SeatBoard, OnlyShownCellsLetGoOfAPieceThatIsLiftedOrSentBack) {
  BoardWorld b;
  TowersItem& piece = b.Piece("piece", {{2, -2}});
  b.At({0, 0}).towersItem = &piece;  // a hidden cell that still refers to it
  // The signal carries a transform, and each listening cell compares it with what it holds.
  GameAction::RemoveItemPool.Raise(&piece.transform());
  EXPECT_EQ(b.At({2, -2}).towersItem, nullptr);
  EXPECT_FALSE(b.At({2, -2}).isMainItem());
  EXPECT_EQ(b.At({0, 0}).towersItem.get(), &piece) << "a hidden cell does not react";

  // Cell pieces and the edit-mode block take the unlock with them; the cell stays shown until
  // the board is re-shown.
  GameObject& cellPieceObject = b.world.CreateObject("cell piece", &b.canvas->transform());
  GameObject& blockObject = b.world.CreateObject("block", &b.canvas->transform());
  ZoneItem& unlocked = b.Cell(12);
  ZoneItem& covered = b.Cell(13);
  unlocked.unlockItem = &cellPieceObject.AddComponent<UnlockItem>();
  covered.moveUnlockItem = &blockObject.AddComponent<MoveUnlockItem>();
  // The piece is held by neither of these two cells, so this shows that they check whose release
  // it is before giving up their unlock.
  GameAction::ItemReturnToPool.Raise(&piece.transform());
  EXPECT_TRUE(unlocked.isUnLock) << "another object's release changes nothing";
  // One release goes through each of the two signals, so both are seen to lock a cell.
  GameAction::ItemReturnToPool.Raise(&cellPieceObject.transform());
  GameAction::RemoveItemPool.Raise(&blockObject.transform());
  for (ZoneItem* cell : {&unlocked, &covered}) {
    EXPECT_FALSE(cell->isUnLock);
    EXPECT_EQ(cell->unlockItem, nullptr);
    EXPECT_EQ(cell->moveUnlockItem, nullptr);
    EXPECT_TRUE(cell->gameObject().activeSelf());
  }
  b.pool->waitToHide();
  EXPECT_FALSE(unlocked.gameObject().activeSelf());
}

TEST(SeatBoard, TheCellFlashShowsOnTheBuildPanelsEffectLayerAndGoesAgain) {
  for (bool withLayer : {true, false}) {
    BoardWorld b;
    BasePanel* panel = ZonePool::FindDargModelPanel();
    ASSERT_NE(panel, nullptr);
    engine::Transform* group = panel->transform().Find("EffectParent");
    ASSERT_NE(group, nullptr);
    GameObject* layer = &group->gameObject();
    // Other children may already be on the layer, so the flash is recognised as the one added at
    // this index.
    const int before = layer->transform().childCount();
    if (!withLayer) {
      // A destroyed object goes at the end of the frame. The pointer is cleared afterwards because
      // it would dangle, and a null layer marks this case below.
      b.world.Destroy(layer);
      b.player.Frame();
      layer = nullptr;
    }
    b.Cell(12).ShowHight(0.15f);
    b.player.Frames(3);
    if (layer) {
      EXPECT_EQ(layer->transform().childCount(), before) << "not before its wait";
    }
    // Together with the three frames this passes the 0.15 s wait, while the flash is still on
    // show.
    b.player.Seconds(0.2);
    if (!layer) {
      EXPECT_EQ(b.world.Find("GeZiHight(Clone)"), nullptr) << "no effect layer: nothing is made";
      continue;
    }
    ASSERT_EQ(layer->transform().childCount(), before + 1);
    engine::Transform* flash = layer->transform().GetChild(before);
    EXPECT_EQ(flash->gameObject().name(), "GeZiHight(Clone)");
    EXPECT_EQ(flash->position(), b.Cell(12).transform().position());
    b.player.Seconds(2.0);
    EXPECT_EQ(layer->transform().childCount(), before);
  }
}

TEST(SeatBoard, TheGlobalIndexKeepsItsCellsUntilOneIsDestroyedAndTheNextBoardFillsIt) {
  BoardWorld b;
  b.NewBoard();
  // Cell reads the first board here, since the second one was not stored in pool.
  EXPECT_EQ(GameStatic::zoneTtemDic.at(Pos{4, -6}).get(), &b.Cell(34)) << "a second board replaces no cell";
  // Losing a single cell drops all 35 entries, not just its own, so the next board finds an empty
  // index and can fill it completely.
  b.world.Destroy(&b.Cell(34).gameObject());
  b.player.Frame();
  EXPECT_TRUE(GameStatic::zoneTtemDic.empty());
  ZonePool& next = b.NewBoard();
  EXPECT_EQ(GameStatic::zoneTtemDic.size(), 35u);
  EXPECT_EQ(GameStatic::zoneTtemDic.at(Pos{4, -6}).get(), next.GetZoneItem(34));
}

}  // namespace
