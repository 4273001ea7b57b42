// Tower pieces dragged through the real pointer routing: shapes and the fit test, lifting,
// moving, placing with displaced pieces and the glide, the drop rules in their order and at their
// distances, merges into the next level or a hybrid, the badge merge, the bubble and the placement
// voice, the video lock, the tap, and the restore of a saved run. After every drop the board holds:
// each placed piece's cells refer to it and exactly one of them is its anchor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"
#include "battle/towers/Tower.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowerPieceTemplates.hpp"
#include "board/TowersItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/automation_ad.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::ClickPath;
using testing_support::ScreenCenterOf;
using Pos = ZonePool::ItemPos;

// World positions handed to the fixture. kOffBoard lies 2150 straight above the tray, far outside
// the 250 within which a tray piece is tried and the 150 of the slot, so a piece dropped there
// meets no rule unless a test puts another piece beside it.
constexpr Vec3 kTrayAt{645, 300, 0};
constexpr Vec3 kSlotAt{1200, 400, 0};
// Above the board: no cell within any drop distance.
constexpr Vec3 kOffBoard{645, 2450, 0};

const battleTowersExcelItem* Row(int id) { return testing_support::BattleRow(id); }

// An effect without a source gives -1 rather than 0, so callers take the count beforehand and
// compare against that instead of against a fixed number.
int Plays(const char* effect) {
  auto& sounds = GameManager::Instance->audioSourceManager->AudioSources;
  auto it = sounds.find(effect);
  return it == sounds.end() ? -1 : int(it->second->events().size());
}

[[maybe_unused]] int RowOf(const TowersItem& p) { return p.m_battleTowersExcelItem ? p.m_battleTowersExcelItem->id : 0; }

// Adds up the three clips, so one spoken line counts as one more whichever of them was played.
int VoicePlays() { return Plays("装备上阵场景音效") + Plays("装备上阵场景音效1") + Plays("装备上阵场景音效2"); }

// The drop events as lines, in the order they were raised.
struct Recorder {
  std::vector<std::string> lines;
  // Kept so that the destructor can take out exactly the handlers this recorder added and leave
  // those of the game in place.
  HandlerToken green, red, ending, effect, returned, lifted, mask, boost;

  // Puts a space before each name, so the result can be appended to a word: "green" with two cells
  // becomes "green 2,-3 2,-2", and an empty list leaves the bare word.
  static std::string Names(const std::vector<ZoneItem*>& cells) {
    std::string out;
    for (ZoneItem* c : cells) out += " " + c->gameObject().name();
    return out;
  }
  // Recording starts with construction. Tests therefore create the recorder after the lift or the
  // move when they want to compare the lines of the release alone.
  Recorder() {
    green = GameAction::ShowGreenItem.Add(std::function<void(const std::vector<ZoneItem*>&)>(
        [this](const std::vector<ZoneItem*>& c) { lines.push_back("green" + Names(c)); }));
    red = GameAction::ShowRedItem.Add(std::function<void(const std::vector<ZoneItem*>&)>(
        [this](const std::vector<ZoneItem*>& c) { lines.push_back("red" + Names(c)); }));
    ending = GameAction::EndingDarg.Add(std::function<void()>([this] { lines.push_back("ending"); }));
    effect = GameAction::SetTowerShowEffect.Add(std::function<void(GameObject*, bool, ZoneItem*)>(
        [this](GameObject*, bool placed, ZoneItem* c) {
          // The cell may be null, for example when a merge on the board raises the event; it is
          // then written as "none".
          lines.push_back(fmt::format("effect {} {}", placed, c ? c->gameObject().name() : "none"));
        }));
    returned = GameAction::ItemReturnToPool.Add(std::function<void(engine::Transform*)>(
        [this](engine::Transform* t) { lines.push_back("returned " + t->gameObject().name()); }));
    lifted = GameAction::RemoveItemPool.Add(std::function<void(engine::Transform*)>(
        [this](engine::Transform* t) { lines.push_back("lifted " + t->gameObject().name()); }));
    mask = GameAction::DargMask.Add(std::function<void(bool)>([this](bool on) { lines.push_back(fmt::format("mask {}", on)); }));
    boost = GameAction::HideBaoZiEffet.Add(std::function<void()>([this] { lines.push_back("hide boost"); }));
  }
  // The handlers capture this, and the actions outlive the recorder. Left registered, the next
  // drag would write into a destroyed object.
  ~Recorder() {
    GameAction::ShowGreenItem.Remove(green);
    GameAction::ShowRedItem.Remove(red);
    GameAction::EndingDarg.Remove(ending);
    GameAction::SetTowerShowEffect.Remove(effect);
    GameAction::ItemReturnToPool.Remove(returned);
    GameAction::RemoveItemPool.Remove(lifted);
    GameAction::DargMask.Remove(mask);
    GameAction::HideBaoZiEffet.Remove(boost);
  }
  // Matches a whole line and says nothing about order. Tests that care about the order compare
  // lines itself.
  bool Has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// A battle in its build phase on level 2 with the pieces' scene: the seat board, the layer of
// placed pieces, the tray under the board, the shown slot beside it, the drag layer and the
// recipes. Pieces come from the tray's piece template with their towers built by the tower builder.
struct PieceWorld : testing_support::BuildPhaseWorld {
  SynthesisStrategyManger* recipes = nullptr;
  // Numbers the pieces of one world, board pieces included, since BoardPiece goes through
  // TrayPiece. The number is the object's name, so a line such as "returned 1" points to a single
  // piece.
  int made = 0;

  // Starts with every recipe off, so two ingredients merge into a hybrid only where a test has
  // called Enable for it.
  PieceWorld() : BuildPhaseWorld(kTrayAt, kSlotAt) {
    recipes = SynthesisStrategyManger::instance.get();
    Enable({});
  }
  // Exactly the recipes of these hybrids are enabled.
  void Enable(const std::set<int>& hybrids) {
    // Clearing first makes the call replace the earlier set instead of adding to it. Against its
    // name, lockSynthesis is what turns a recipe on: after Enable({2001}) the ingredients 1074 and
    // 1054 give 2001.
    recipes->Clear();
    for (const auto& [hybrid, recipe] : recipes->hyBird)
      if (hybrids.contains(hybrid)) recipes->lockSynthesis(recipe);
  }

  // at() throws for a position that has no cell, so a mistyped position stops the test instead of
  // creating an entry.
  ZoneItem& Cell(Pos p) const { return *pool->GridPointToZoneItem.at(p); }
  Vec3 CellAt(Pos p) const { return Cell(p).transform().position(); }
  // The tests place pieces freely on x 1 to 3 and y -4 to -2. Cells above that, such as (2,-1) and
  // (2,0), have to be opened with this first.
  void Unlock(Pos p) {
    Cell(p).isUnLock = true;
    Cell(p).SetToItemType();
  }

  // A tray piece of the row at the place, made as the tray makes one; named by its order.
  TowersItem& TrayPiece(int rowId, Vec3 at = kTrayAt) { return MakePiece(rowId, std::to_string(made++), at); }

  // A piece standing on the board with its anchor on the cell, as a restored run puts it there.
  TowersItem& BoardPiece(int rowId, Pos anchor) {
    TowersItem& piece = TrayPiece(rowId);
    // This path has no fit test and plays no placing sound. The 0.3 s after it outlast the 0.2 s
    // glide, so the piece stands exactly on its anchor when the caller gets it.
    piece.ToGreenZone(&Cell(anchor));
    player.Seconds(0.3);
    return piece;
  }

  // Returns without waiting for the glide, so a caller that checks the final position has to let
  // time pass first.
  void DropAt(TowersItem& p, Vec3 at) {
    Lift(p);
    MoveTo(p, at);
    Release();
  }

  // Asks the cells rather than the piece, so it also shows a stale reference the piece itself no
  // longer knows of. The result follows the map's order, top row first and left to right within a
  // row: a four-cell piece on (3,-3) reads (2,-2), (3,-2), (2,-3), (3,-3). Expected lists must be
  // written in that order.
  std::vector<Pos> Covered(const TowersItem& p) const {
    std::vector<Pos> out;
    for (auto& [pos, cell] : pool->GridPointToZoneItem)
      if (cell->towersItem == &p) out.push_back(pos);
    return out;
  }
  // Active objects of that name anywhere in the scene.
  int Count(const std::string& name) const {
    int n = 0;
    std::vector<engine::Transform*> stack;
    for (GameObject* root : world.RootObjects()) stack.push_back(&root->transform());
    while (!stack.empty()) {
      engine::Transform* t = stack.back();
      stack.pop_back();
      // Nothing below an inactive object is active in the hierarchy, so its whole subtree can be
      // left out.
      if (!t->gameObject().activeInHierarchy()) continue;
      n += t->gameObject().name() == name;
      for (engine::Transform* child : t->children()) stack.push_back(child);
    }
    return n;
  }

  // Each placed piece's cells refer to it, exactly one of them is its anchor, and no cell refers
  // to or is marked for a piece that is not on the board.
  void ExpectBoardHolds(const std::string& when) const {
    // The check runs both ways. This loop goes from the cells to the pieces and finds cells that
    // still refer to a piece which has left or which does not cover them.
    for (auto& [pos, cell] : pool->GridPointToZoneItem) {
      TowersItem* p = cell->towersItem.get();
      const std::string where = fmt::format("{}: cell {},{}", when, pos.xIndex, pos.yIndex);
      // Tested before empty cells are skipped, so an anchor mark left behind on a free cell is
      // caught too.
      if (cell->isMainItem()) {
        EXPECT_TRUE(p && p->enterMainZone == cell.get()) << where << " is marked as an anchor of no piece on it";
      }
      if (!p) continue;
      EXPECT_TRUE(p->OnBoard()) << where << " refers to " << p->gameObject().name() << ", which is off the board";
      std::vector<ZoneItem*> area = p->GetAreaZonnItem();
      EXPECT_NE(std::find(area.begin(), area.end(), cell.get()), area.end()) << where << " lies outside its piece";
    }
    // The other way round, from the pieces to their cells. A piece that lost one of its cells, or
    // has no anchor mark or two of them, would pass the loop above.
    for (TowersItem* p : world.FindObjectsOfType<TowersItem>()) {
      if (!p->OnBoard()) continue;
      int anchors = 0;
      for (ZoneItem* c : p->GetAreaZonnItem()) {
        EXPECT_EQ(c->towersItem.get(), p) << when << ": a cell of " << p->gameObject().name() << " refers elsewhere";
        anchors += c->isMainItem();
      }
      EXPECT_EQ(anchors, 1) << when << ": anchors of " << p->gameObject().name();
    }
  }
};

// ---- shapes, the fit test, lifting, moving and placing ----

TEST(TowerPieces, EachSeatTypeCoversItsCellsWithTheAnchorBottomRightAndThePictureOverThem) {
  struct Case {
    const char* shape;
    int row;
    std::vector<Pos> cells;
  };
  // The bottom right cell of the open area. The shapes grow to the left and upwards from their
  // anchor, so each of them fits here, even the three-cell column that reaches (3,-2).
  const Pos a{3, -4};
  const std::vector<Case> cases = {
      {"OneSeat", 1011, {a}},
      {"Horizontal", 1041, {{3, -4}, {2, -4}}},
      {"Vertical", 1031, {{3, -4}, {3, -3}}},
      {"ThreeSeatL", 1091, {{3, -4}, {2, -4}, {2, -3}}},
      {"ThreeSeatI", 1111, {{3, -4}, {3, -3}, {3, -2}}},
      {"ThreeSeat7", 1061, {{3, -4}, {3, -3}, {2, -3}}},
      {"ThreeSeatJ", 1101, {{3, -4}, {3, -3}, {2, -4}}},
      {"FourSeat", 1131, {{3, -4}, {2, -4}, {3, -3}, {2, -3}}},
  };
  for (const Case& c : cases) {
    PieceWorld w;
    TowersItem& piece = w.TrayPiece(c.row);
    // Let go about 36 away from the cell's centre, so the exact position expected below can only
    // come from the glide onto the anchor.
    w.DropAt(piece, w.CellAt(a) + Vec3{30, 20, 0});
    w.player.Seconds(0.3);
    std::vector<Pos> expected = c.cells;
    // Brings the hand-written cells, which start with the anchor, into the order in which Covered
    // returns them.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(w.Covered(piece), expected) << c.shape;
    EXPECT_EQ(piece.enterMainZone.get(), &w.Cell(a)) << c.shape;
    EXPECT_EQ(piece.transform().position(), w.CellAt(a)) << c.shape << ": the piece stands on its anchor";
    // The picture spans the shape: its centre is the centre of the covered cells.
    Vec3 lo = w.CellAt(expected.front()), hi = lo;
    // Takes the middle of the bounding box, not the mean of the cells. For the L on (3,-4),
    // (2,-4), (2,-3) the box is two by two and its middle is the corner shared by four cells; the
    // mean of the three centres would lie off that point.
    for (Pos p : expected) {
      Vec3 at = w.CellAt(p);
      lo = {std::min(lo.x, at.x), std::min(lo.y, at.y)};
      hi = {std::max(hi.x, at.x), std::max(hi.y, at.y)};
    }
    Vec3 picture = piece.Picture()->position();
    EXPECT_NEAR(picture.x, (lo.x + hi.x) / 2, 1e-3) << c.shape;
    EXPECT_NEAR(picture.y, (lo.y + hi.y) / 2, 1e-3) << c.shape;
    EXPECT_EQ(piece.tower->GetComponent<Tower>()->pos, a) << c.shape << ": the tower knows its anchor";
    w.ExpectBoardHolds(c.shape);
  }
}

TEST(TowerPieces, AThreeSeatIPieceDoesNotFitAnchoredOneRowDownButFitsTwoRowsDownOverOtherPieces) {
  for (int row : {-1, -2}) {
    PieceWorld w;
    // Opens column 2 up to the top row. Anchored on (2,-2) the column piece needs (2,-2), (2,-1)
    // and (2,0), all open now; anchored on (2,-1) it would also need (2,1), which does not exist.
    w.Unlock({2, 0});
    w.Unlock({2, -1});
    TowersItem& one = w.BoardPiece(1011, {2, -1});
    TowersItem& wide = w.BoardPiece(1041, {2, -2});  // also on (1,-2)
    TowersItem& tall = w.TrayPiece(1111);
    Recorder rec;
    w.DropAt(tall, w.CellAt({2, row}));
    w.player.Seconds(0.3);
    const std::string name = fmt::format("anchor on row {}", row);
    // The fit is decided before anything is displaced: a piece that does not fit goes back, and
    // the two pieces it was held over keep their cells.
    if (row == -1) {
      EXPECT_TRUE(rec.Has("returned " + tall.gameObject().name())) << name << ": its top cell would be at y 1";
      EXPECT_FALSE(tall.OnBoard()) << name;
      EXPECT_TRUE(one.OnBoard()) << name;
      EXPECT_TRUE(wide.OnBoard()) << name;
    } else {
      EXPECT_EQ(w.Covered(tall), (std::vector<Pos>{{2, 0}, {2, -1}, {2, -2}})) << name;
      EXPECT_TRUE(w.Cell({2, -2}).isMainItem()) << name;
      for (TowersItem* displaced : {&one, &wide}) {
        EXPECT_TRUE(rec.Has("returned " + displaced->gameObject().name())) << name;
        EXPECT_EQ(displaced->enterMainZone, nullptr) << name;
        EXPECT_TRUE(w.tray->Holds(&displaced->transform())) << name << ": back in the tray";
        EXPECT_TRUE(w.Covered(*displaced).empty()) << name;
      }
      EXPECT_EQ(w.Cell({1, -2}).towersItem, nullptr) << name << ": the displaced piece's other cell is free";
    }
    w.ExpectBoardHolds(name);
  }
}

TEST(TowerPieces, AShapeReachingALockedCellSendsThePieceBackAndTakesNoCell) {
  struct Case {
    const char* name;
    int row;
    Pos anchor;
  };
  // Each shape has its anchor on an open cell and its second cell on a locked one: (0,-3) to the
  // left of (1,-3), and (2,-1) above (2,-2). An open anchor alone is not enough.
  for (const Case& c : {Case{"Horizontal reaching left out of the area", 1041, {1, -3}},
                        Case{"Vertical reaching above the area", 1031, {2, -2}}}) {
    PieceWorld w;
    TowersItem& piece = w.TrayPiece(c.row);
    w.Lift(piece);
    w.MoveTo(piece, w.CellAt(c.anchor));
    // Created after the move, so the highlight lines of the hover stay out and the list below is
    // exactly what the release raises, in its order.
    Recorder rec;
    w.Release();
    EXPECT_EQ(rec.lines,
              (std::vector<std::string>{"hide boost", "ending", "returned " + piece.gameObject().name(), "mask false"}))
        << c.name;
    EXPECT_TRUE(w.Covered(piece).empty()) << c.name;
    EXPECT_TRUE(w.tray->Holds(&piece.transform())) << c.name;
    w.ExpectBoardHolds(c.name);
  }
}

TEST(TowerPieces, WhileMovingTheNearestCellWithin110HiddenOnesIncludedIsPaintedGreenOrRed) {
  PieceWorld w;
  TowersItem& piece = w.TrayPiece(1031);  // Vertical: the anchor and the cell above it
  w.Lift(piece);
  Recorder rec;
  // The highlight follows the position the piece had before the move, so each spot is hovered
  // twice and only the second move is looked at.
  auto hover = [&](Vec3 at) {
    w.MoveTo(piece, at);
    rec.lines.clear();
    w.MoveTo(piece, at);
    return rec.lines;
  };
  using Lines = std::vector<std::string>;
  // The offset (60,60) is about 85 long and so inside 110. The anchor is (2,-3), and the vertical
  // shape adds the cell above it to the green ones.
  EXPECT_EQ(hover(w.CellAt({2, -3}) + Vec3{60, 60, 0}), (Lines{"green 2,-3 2,-2", "effect false 2,-3"}));
  EXPECT_EQ(hover(w.CellAt({2, -2})), (Lines{"red 2,-2 2,-1"})) << "one of its cells is still unlocked";
  EXPECT_EQ(hover(w.CellAt({0, 0})), (Lines{"ending", "red 0,0", "effect true none"}))
      << "a hidden cell: the highlights go first, and an area preview is cleared";
  EXPECT_EQ(hover(w.CellAt({2, -3}) + Vec3{80, 80, 0}), Lines{}) << "113 from the nearest cell: nothing changes";
  // The one red cell is (0,0) from the hover before. Beyond 110 no event is raised at all, so
  // nothing clears it.
  EXPECT_EQ(w.pool->RedLight.size(), 1u) << "the last highlight stays";
}

TEST(TowerPieces, LiftingLeavesTrayAndCellsShiftsThePictureOntoTheAnchorAndKeepsTheGrabPoint) {
  PieceWorld w;
  // Has the same row as the tray piece lifted next, which gives that piece a partner to be linked
  // to by lightning.
  TowersItem& placed = w.BoardPiece(1131, {3, -3});
  TowersItem& fromTray = w.TrayPiece(1131);
  const int liftSounds = Plays("选取装备未放下");
  Recorder rec;

  w.Lift(fromTray);
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"lifted " + fromTray.gameObject().name(), "mask true"}));
  EXPECT_FALSE(w.tray->Holds(&fromTray.transform()));
  EXPECT_EQ(Plays("选取装备未放下"), liftSounds + 1);
  // A 440-unit picture moves up and left by half a cell: the anchor cell's centre is on the piece.
  EXPECT_EQ(Vec2(fromTray.Picture()->localPosition()), (Vec2{-110, 110}));
  // The grab offset was (-20, 0) when the drag began; a tray piece grows, so it is corrected.
  EXPECT_NEAR(fromTray.dragEvent->GapPos.x, -20 + 110 * 0.64f, 1e-3);
  // 110 * 0.64 is 70.4, so the offset goes from (-20, 0) to (50.4, -70.4). It makes up for the
  // picture's shift by (-110, 110), hence the opposite signs.
  EXPECT_NEAR(fromTray.dragEvent->GapPos.y, -110 * 0.64f, 1e-3);
  ASSERT_EQ(GameStatic::lightningLink.size(), 1u) << "to the piece of the same row on the board";
  w.MoveTo(fromTray, kOffBoard);
  w.Release();
  EXPECT_TRUE(GameStatic::lightningLink.empty()) << "gone with the release";

  w.Lift(placed);
  // The cells are freed by the lift already, not by the drop, so the piece does not stand in its
  // own way when it is let go over them again.
  EXPECT_TRUE(w.Covered(placed).empty()) << "a lifted piece owns no cells";
  EXPECT_FALSE(w.Cell({3, -3}).isMainItem());
  EXPECT_NEAR(placed.dragEvent->GapPos.x, -20, 1e-3) << "a board piece is already full size";
  EXPECT_NEAR(placed.dragEvent->GapPos.y, 0, 1e-3);
  w.Release();
}

TEST(TowerPieces, APlacedPieceGlidesOntoItsAnchorCellAndEndsExactlyThere) {
  PieceWorld w;
  TowersItem& piece = w.TrayPiece(1011);
  const Vec3 target = w.CellAt({3, -3});
  const Vec3 released = target + Vec3{40, -30, 0};
  w.DropAt(piece, released);
  EXPECT_EQ(piece.transform().parent(), w.itemZonePool) << "placed pieces live under the panel's ItemZonePool";
  const float start = engine::Distance(piece.transform().position(), target);
  // The offset (40,-30) has length 50. Finding that distance still there shows that the release
  // leaves the piece where it was let go and that the glide covers the way over time.
  EXPECT_NEAR(start, 50, 1e-2);
  w.player.Frames(5);
  const float midway = engine::Distance(piece.transform().position(), target);
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, start);
  w.player.Seconds(0.2);
  EXPECT_EQ(piece.transform().position(), target);

  // A glide with a callback: it runs once, when the piece is exactly there, after 0.2 s.
  int done = 0;
  const Vec3 elsewhere = target + Vec3{-333, 77, 0};
  // The check sits inside the callback because the order matters: the piece must have reached the
  // exact end position before the callback runs, not in some later frame.
  piece.SetPosition(elsewhere, [&] {
    ++done;
    EXPECT_EQ(piece.transform().position(), elsewhere);
  });
  // The two waits enclose the end of the glide: 0.2 s have not passed after 11 frames, and they
  // have after 14.
  w.player.Frames(11);
  EXPECT_EQ(done, 0) << "not before 0.2 s";
  w.player.Frames(3);
  EXPECT_EQ(done, 1);

  // Lifting a gliding piece stops the glide: the piece stays under the finger.
  piece.SetPosition(target, nullptr);
  w.player.Frames(2);
  w.Lift(piece);
  w.MoveTo(piece, kOffBoard);
  // Longer than a whole glide. Had the lift left the old one running, it would have pulled the
  // piece onto the target by now.
  w.player.Seconds(0.3);
  EXPECT_NEAR(engine::Distance(piece.transform().position(), kOffBoard), 0, 1e-2);
  w.Release();
}

TEST(TowerPieces, APlacedPieceSendsEveryPieceItDisplacesBackAndTakesTheirCells) {
  PieceWorld w;
  TowersItem& under = w.BoardPiece(1011, {3, -3});
  TowersItem& beside = w.BoardPiece(1011, {2, -3});
  TowersItem& wide = w.BoardPiece(1041, {3, -2});  // (3,-2) and (2,-2)
  TowersItem& apart = w.BoardPiece(1041, {2, -4});  // (2,-4) and (1,-4), not under the new piece
  TowersItem& big = w.TrayPiece(1131);
  Recorder rec;
  const int placedSounds = Plays("选取装备放到格子中");
  // Anchored on (3,-3) the square takes (3,-3), (2,-3), (3,-2) and (2,-2). It meets two single
  // pieces and both cells of the wide one, while the piece on row -4 stays clear of it.
  w.DropAt(big, w.CellAt({3, -3}));  // nearest piece is `under`, which does not merge with it
  w.player.Seconds(0.3);
  EXPECT_EQ(w.Covered(big), (std::vector<Pos>{{2, -2}, {3, -2}, {2, -3}, {3, -3}}));
  for (TowersItem* p : {&under, &beside, &wide}) {
    EXPECT_FALSE(p->OnBoard()) << p->gameObject().name();
    EXPECT_TRUE(w.tray->Holds(&p->transform())) << p->gameObject().name();
  }
  EXPECT_EQ(w.Covered(apart), (std::vector<Pos>{{1, -4}, {2, -4}}));
  EXPECT_EQ(Plays("选取装备放到格子中"), placedSounds + 1);
  EXPECT_TRUE(rec.Has("effect true 3,-3")) << "an area tower records where it stands";
  w.ExpectBoardHolds("after the drop");
}

// ---- drop rules and merges ----

battleTowersExcelItem LocalRow(int id, int nextID) {
  // Fills in the id and the next level and leaves the rest at its defaults. These two values are
  // all that the merge cases below tell apart.
  battleTowersExcelItem row;
  row.id = id;
  row.nextID = nextID;
  return row;
}

TEST(TowerPieces, TheMergeResultIsTheSharedNextLevelOrAnEnabledHybridInEitherOrder) {
  PieceWorld w;
  struct Case {
    const char* name;
    battleTowersExcelItem target, dragged;
    std::set<int> enabled;
    int result;
  };
  // A result of 0 means no merge. Two top-level rows both have next level 0, and that must not
  // pass for a shared next level. An ingredient paired with itself gives 0 too, since a hybrid
  // needs both of its ingredients.
  const std::vector<Case> cases = {
      {"same row", LocalRow(1011, 1012), LocalRow(1011, 1012), {}, 1012},
      {"different rows, same next level", LocalRow(1011, 1012), LocalRow(5011, 1012), {}, 1012},
      {"different next levels", LocalRow(1011, 1012), LocalRow(1021, 1022), {}, 0},
      {"top level twice", LocalRow(1014, 0), LocalRow(1014, 0), {}, 0},
      {"hybrid, second ingredient dragged", LocalRow(1074, 0), LocalRow(1054, 0), {2001}, 2001},
      {"hybrid, first ingredient dragged", LocalRow(1054, 0), LocalRow(1074, 0), {2001}, 2001},
      {"hybrid whose recipe is off", LocalRow(1074, 0), LocalRow(1054, 0), {2002}, 0},
      {"an ingredient with itself", LocalRow(1074, 0), LocalRow(1074, 0), {2001}, 0},
  };
  for (const Case& c : cases) {
    // The cases share one world, so the recipes are set anew for each of them; otherwise an
    // earlier case would leave its hybrid enabled.
    w.Enable(c.enabled);
    EXPECT_EQ(TowersItem::JudgeHeCheng(&c.target, &c.dragged), c.result) << c.name;
  }
  EXPECT_EQ(TowersItem::JudgeHeCheng(nullptr, &cases[0].dragged), 0) << "a piece without a row merges with nothing";
}

TEST(TowerPieces, ReleasedNearAnEqualPieceTheTargetBecomesTheNextLevelAndTheDraggedPieceGoes) {
  struct Case {
    const char* name;
    int row;
    bool merges;
  };
  // Row 1034 has no next level, so the same drop falls through the merge rule to the cell rule,
  // and the dragged piece pushes the equal one off the board.
  for (const Case& c : {Case{"next level", 1031, true}, Case{"top level", 1034, false}}) {
    PieceWorld w;
    TowersItem& target = w.BoardPiece(c.row, {2, -3});  // Vertical: (2,-3) and (2,-2)
    // A Ref reads as null once its object is destroyed, so it can be checked after the merge, when
    // a plain pointer to the old tower could no longer be used.
    engine::Ref<GameObject> oldTower = target.tower;
    const Vec3 oldPicture = target.Picture()->localPosition();
    TowersItem& dragged = w.TrayPiece(c.row);
    engine::Ref<TowersItem> draggedRef(&dragged);
    const int mergeSounds = Plays("8装备升级、合成音效");
    w.Lift(dragged);
    // About 78 away from the target, inside the 125 within which a piece is tried for a merge.
    w.MoveTo(dragged, target.transform().position() + Vec3{60, -50, 0});
    Recorder rec;
    w.Release();
    if (!c.merges) {
      EXPECT_EQ(RowOf(target), c.row) << c.name;
      EXPECT_TRUE(rec.Has("returned " + target.gameObject().name())) << c.name << ": the cell rule decides";
      EXPECT_TRUE(dragged.OnBoard()) << c.name;
      w.ExpectBoardHolds(c.name);
      continue;
    }
    EXPECT_EQ(oldTower, nullptr) << "the old tower object is removed at once";
    EXPECT_EQ(RowOf(target), 1032);
    TowerPersonalProperty* variant = target.tower->GetComponent<TowerPersonalProperty>();
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(variant->battleTowersExcelItem->id, 1032);
    EXPECT_EQ(target.tower->transform().parent(), target.towersResParent.get());
    EXPECT_EQ(target.Picture()->localPosition(), oldPicture) << "the picture keeps its place over the cells";
    engine::Transform* badge = target.Picture()->Find("TowerLevel(Clone)");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->gameObject().GetComponent<engine::Image>()->sprite->path,
              "Pictures/NewPlanePicture/BattleDragePanel/2");
    EXPECT_EQ(draggedRef, nullptr) << "the dragged piece is gone at the end of the frame";
    // There is no "returned" line: the dragged piece is used up, not sent back. The "none" shows
    // that the merge raises the effect event without a cell.
    EXPECT_EQ(rec.lines, (std::vector<std::string>{"hide boost", "effect true none", "ending", "mask false"}));
    EXPECT_EQ(Plays("8装备升级、合成音效"), mergeSounds + 1);
    GameObject* effect = w.world.Find("普通合成(Clone)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().parent(), &w.canvas->transform()) << "under the dragged piece's grandparent";
    EXPECT_EQ(effect->transform().position(), target.Picture()->position());
    EXPECT_EQ(w.Covered(target), (std::vector<Pos>{{2, -2}, {2, -3}})) << "same shape: it keeps its cells";
    EXPECT_EQ(target.tower->GetComponent<Tower>()->pos, (Pos{2, -3})) << "the new tower learns its anchor";
    w.ExpectBoardHolds(c.name);
    w.player.Seconds(1.0);
    EXPECT_EQ(w.world.Find("普通合成(Clone)"), nullptr) << "the effect goes when its animation ends";
  }
}

TEST(TowerPieces, AHybridMergesInEitherOrderWhileItsRecipeIsOnAndANewShapeSendsABoardTargetBack) {
  struct Case {
    const char* name;
    int dragged, target;
    bool enabled;
  };
  // 1074 covers one cell and 1054 two, while the hybrid covers one. The order of the ingredients
  // thus decides whether the target keeps its shape: corn on the board stays, candied haws on the
  // board have to leave.
  for (const Case& c : {Case{"corn onto candied haws", 1074, 1054, true}, Case{"candied haws onto corn", 1054, 1074, true},
                        Case{"recipe off", 1074, 1054, false}}) {
    PieceWorld w;
    if (c.enabled) w.Enable({2001});
    TowersItem& target = w.BoardPiece(c.target, {2, -3});
    TowersItem& dragged = w.TrayPiece(c.dragged);
    engine::Ref<TowersItem> draggedRef(&dragged);
    Recorder rec;
    w.DropAt(dragged, target.transform().position() + Vec3{50, 0, 0});
    w.player.Seconds(0.3);
    if (!c.enabled) {
      EXPECT_EQ(RowOf(target), c.target) << c.name;
      EXPECT_NE(draggedRef, nullptr) << c.name;
      // With the recipe off the drop ends as a plain placement: 50 away from the target's anchor
      // is close enough for the cell rule.
      EXPECT_TRUE(dragged.OnBoard()) << c.name << ": placed on the cell instead";
      w.ExpectBoardHolds(c.name);
      continue;
    }
    EXPECT_EQ(RowOf(target), 2001) << c.name;
    EXPECT_EQ(draggedRef, nullptr) << c.name;
    // The hybrid covers one cell: a Vertical target changes shape and leaves the board.
    const bool shapeChanged = c.target == 1054;
    EXPECT_EQ(rec.Has("returned " + target.gameObject().name()), shapeChanged) << c.name;
    EXPECT_EQ(target.OnBoard(), !shapeChanged) << c.name;
    EXPECT_EQ(w.Covered(target).size(), shapeChanged ? 0u : 1u) << c.name;
    w.ExpectBoardHolds(c.name);
  }
}

TEST(TowerPieces, AwayFromTheCellsAPieceMergesWithTheNearestTrayPieceWithin250WhichStaysInTheTray) {
  struct Case {
    float above;
    bool merges;
  };
  // The two distances lie on either side of 250, and both are beyond 125. The merge at 200
  // therefore comes from the tray rule and not from the one for the nearest piece.
  for (const Case& c : {Case{200, true}, Case{260, false}}) {
    PieceWorld w;
    w.Enable({2001});
    TowersItem& target = w.TrayPiece(1054, kTrayAt);
    TowersItem& dragged = w.TrayPiece(1074, kTrayAt + Vec3{-400, 0, 0});
    const std::string draggedName = dragged.gameObject().name();
    Recorder rec;
    w.DropAt(dragged, kTrayAt + Vec3{0, c.above, 0});
    const std::string name = fmt::format("{} above the tray piece", c.above);
    EXPECT_EQ(RowOf(target), c.merges ? 2001 : 1054) << name;
    EXPECT_FALSE(rec.Has("returned " + target.gameObject().name())) << name << ": a tray target is not sent anywhere";
    EXPECT_TRUE(w.tray->Holds(&target.transform())) << name;
    EXPECT_EQ(target.transform().position(), kTrayAt) << name;
    EXPECT_EQ(rec.Has("returned " + draggedName), !c.merges) << name << ": no rule took it";
  }
}

TEST(TowerPieces, OnlyTheNearestPieceWithin125IsTriedForAMerge) {
  struct Case {
    float other;  // distance of a piece that does not merge; one that does lies 120 away
    bool merges;
  };
  // At 100 the piece that cannot merge is nearer than the one that can, 120 away, and blocks it:
  // the second nearest is not tried. At 130 it is both the farther one and outside the 125, so the
  // mergeable piece is the nearest.
  for (const Case& c : {Case{100, false}, Case{130, true}}) {
    PieceWorld w;
    TowersItem& near = w.TrayPiece(1031, kOffBoard + Vec3{c.other, 0, 0});
    TowersItem& mergeable = w.TrayPiece(1011, kOffBoard + Vec3{0, -120, 0});
    TowersItem& dragged = w.TrayPiece(1011);
    const std::string draggedName = dragged.gameObject().name();
    Recorder rec;
    w.DropAt(dragged, kOffBoard);
    const std::string name = fmt::format("the other piece {} away", c.other);
    EXPECT_EQ(RowOf(mergeable), c.merges ? 1012 : 1011) << name;
    EXPECT_EQ(RowOf(near), 1031) << name;
    // Not merged: no slot, no cell and no mergeable nearest tray entry, so back to the tray.
    EXPECT_EQ(rec.Has("returned " + draggedName), !c.merges) << name;
  }
}

TEST(TowerPieces, TheShownSlotTakesAPieceReleasedWithin150EvenOverAFreeCell) {
  struct Case {
    const char* name;
    float slotDistance;
    bool slotShown;
    bool fromBoard;
    bool stored;
  };
  // Exactly 150 is already too far, so the limit itself does not count. The hidden slot at 140
  // shows that distance alone is not enough either.
  for (const Case& c : {Case{"140 from the slot", 140, true, false, true}, Case{"150 from the slot", 150, true, false, false},
                        Case{"hidden slot", 140, false, false, false},
                        Case{"from the board, 140 from the slot", 140, true, true, true}}) {
    PieceWorld w;
    const Vec3 at = w.CellAt({3, -3});
    // The slot is moved so that a free cell lies right under the release point. Both rules could
    // take the piece, which makes the test tell which one comes first.
    w.slot->transform().SetPosition(at + Vec3{0, c.slotDistance, 0});
    w.slot->gameObject().SetActive(c.slotShown);
    TowersItem& piece = c.fromBoard ? w.BoardPiece(1011, {3, -3}) : w.TrayPiece(1011);
    w.Lift(piece);
    w.MoveTo(piece, at);
    Recorder rec;
    w.Release();
    EXPECT_EQ(w.slot->CunFangTower == &piece, c.stored) << c.name;
    EXPECT_EQ(piece.OnBoard(), !c.stored) << c.name;
    if (c.stored) {
      // A stored piece raises neither a "returned" nor an "effect" line. This is how a drop into
      // the slot differs from one onto a cell or back to the tray.
      EXPECT_EQ(rec.lines, (std::vector<std::string>{"hide boost", "ending", "mask false"})) << c.name;
      EXPECT_EQ(piece.enterMainZone, nullptr) << c.name << ": a piece in the slot keeps no anchor cell";
      EXPECT_FALSE(w.tray->Holds(&piece.transform())) << c.name;
    }
    w.ExpectBoardHolds(c.name);
  }
}

TEST(TowerPieces, ATappedBadgeMergesThePartnersOntoThePieceWithTheHybridsShape) {
  struct Case {
    const char* name;
    int boardRow, trayRow;
    bool callerOnBoard;  // the badge calls the piece whose tower was built last
    bool keptOnBoard;
  };
  // The hybrid covers one cell, as 1074 does, while 1054 covers two. The 1074 piece is therefore
  // the one kept in each case, wherever it lies and whichever of the two was called.
  for (const Case& c : {Case{"kept in the tray", 1054, 1074, true, false}, Case{"kept on the board", 1074, 1054, false, true},
                        Case{"the caller is tested first", 1074, 1054, true, true}}) {
    PieceWorld w;
    w.Enable({2001});
    TowersItem& onBoard = w.BoardPiece(c.boardRow, {2, -3});
    TowersItem& inTray = w.TrayPiece(c.trayRow);
    TowersItem& caller = c.callerOnBoard ? onBoard : inTray;
    TowersItem& partner = c.callerOnBoard ? inTray : onBoard;
    TowersItem& kept = c.keptOnBoard ? onBoard : inTray;
    TowersItem& consumed = c.keptOnBoard ? inTray : onBoard;
    engine::Ref<TowersItem> consumedRef(&consumed);
    // Taken before the click, because the merge destroys the consumed piece and its transform
    // could not be asked for afterwards. The address serves to look it up in the tray's list.
    const engine::Transform* consumedNode = &consumed.transform();
    const int mergeSounds = Plays("8装备升级、合成音效");
    Recorder rec;

    // Calls the badge's handler directly, without a pointer, so the test itself decides which
    // piece is the caller and which the partner.
    caller.SynthesisHeTipClick(&partner);
    w.player.Frame();

    EXPECT_EQ(RowOf(kept), 2001) << c.name;
    engine::Transform* badge = kept.Picture()->Find("TowerLevel(Clone)");
    ASSERT_NE(badge, nullptr) << c.name;
    EXPECT_EQ(badge->gameObject().GetComponent<engine::Image>()->sprite->path, "Pictures/NewPlanePicture/BattleDragePanel/5")
        << c.name;
    EXPECT_EQ(consumedRef, nullptr) << c.name;
    EXPECT_FALSE(w.tray->Holds(consumedNode)) << c.name;
    EXPECT_EQ(w.tray->Holds(&kept.transform()), !c.keptOnBoard) << c.name << ": a kept tray piece stays listed";
    EXPECT_EQ(kept.OnBoard(), c.keptOnBoard) << c.name;
    EXPECT_EQ(w.Count("TitleDes(Clone)"), c.keptOnBoard ? 1 : 0) << c.name << ": the bubble again on the board";
    // Neither piece was dragged, so there is no mask line, and the kept one is not sent anywhere,
    // so there is no "returned" line.
    EXPECT_EQ(rec.lines, std::vector<std::string>{"ending"}) << c.name;
    EXPECT_EQ(Plays("8装备升级、合成音效"), mergeSounds + 1) << c.name;
    EXPECT_NE(w.world.Find("普通合成(Clone)"), nullptr) << c.name;
    w.ExpectBoardHolds(c.name);
  }
}

TEST(TowerPieces, ABadgeMergeWithoutPartnerRecipeOrAPieceOfTheHybridsShapeChangesNothing) {
  // The same recipe, but a hybrid of four cells that neither ingredient has.
  const char* fourCellHybrid = R"([
    {"id": 1054, "Level": 4, "Type": 5, "PrefabPath": "TangHuLu", "attackType": 2, "Attack": 1, "Num": 0, "composition": 1, "seatType": 3, "CompositionID": [], "nextID": 0},
    {"id": 1074, "Level": 4, "Type": 7, "PrefabPath": "YuMi", "attackType": 2, "Attack": 1, "Num": 0, "composition": 1, "seatType": 1, "CompositionID": [], "nextID": 0},
    {"id": 2001, "Level": 5, "Type": 105, "PrefabPath": "TangYiDaPao", "attackType": 2, "Attack": 4, "Num": 0.5, "composition": 2, "seatType": 8, "CompositionID": [1074, 1054], "nextID": 0}])";
  struct Case {
    const char* name;
    bool partner, recipe, fourCells;
    engine::log::Level level;
    const char* logged;
  };
  // The third case has partner and recipe and fails on the shape alone: the hybrid's row has seat
  // type 8, the ingredients have 3 and 1. No piece could keep its cells, so none is chosen and a
  // warning is logged instead of an error.
  for (const Case& c : {Case{"no partner", false, true, false, engine::log::Level::Error, "杂交出错：towerItem = null"},
                        Case{"recipe off", true, false, false, engine::log::Level::Error, nullptr},
                        Case{"neither piece has the hybrid's shape", true, true, true, engine::log::Level::Warning,
                             "hybrid 2001"}}) {
    PieceWorld w;
    // Comes before the pieces are made, so both of them take their rows from the replaced table.
    if (c.fourCells) DataManager::Instance()->battleTowersExcelData.Init(fourCellHybrid);
    if (c.recipe) w.Enable({2001});
    TowersItem& onBoard = w.BoardPiece(1054, {2, -3});
    TowersItem& inTray = w.TrayPiece(1074);
    // A replaced tower would be destroyed and its Ref would read as null, so two live Refs after
    // the click show that the merge stopped before it touched either piece.
    engine::Ref<GameObject> towers[] = {onBoard.tower, inTray.tower};
    engine::log::Capture cap;
    inTray.SynthesisHeTipClick(c.partner ? &onBoard : nullptr);
    w.player.Frame();
    EXPECT_EQ(RowOf(onBoard), 1054) << c.name;
    EXPECT_EQ(RowOf(inTray), 1074) << c.name;
    EXPECT_TRUE(towers[0] && towers[1]) << c.name << ": no tower was replaced";
    EXPECT_TRUE(onBoard.OnBoard()) << c.name;
    EXPECT_TRUE(w.tray->Holds(&inTray.transform())) << c.name;
    // A null text means that the case makes no statement about the log.
    if (c.logged) {
      EXPECT_TRUE(cap.Contains(c.level, c.logged)) << c.name;
    }
    w.ExpectBoardHolds(c.name);
  }
}

TEST(TowerPieces, AMergeWhoseTowerCannotBeBuiltLeavesTheTargetAsItWasAndSendsTheDraggedPieceBack) {
  PieceWorld w;
  // Row 1011 leads to 9012, which exists in the table, so the merge is judged possible. Its
  // template folder does not exist, so the failure comes later, while the new tower is being
  // built.
  DataManager::Instance()->battleTowersExcelData.Init(R"([
    {"id": 1011, "Level": 1, "Type": 1, "PrefabPath": "ZongZi", "attackType": 2, "Attack": 1, "Num": 0, "composition": 1, "seatType": 1, "CompositionID": [], "nextID": 9012},
    {"id": 9012, "Level": 2, "Type": 1, "PrefabPath": "Nowhere", "attackType": 2, "Attack": 1, "Num": 0, "composition": 1, "seatType": 1, "CompositionID": [], "nextID": 0}])");
  TowersItem& target = w.BoardPiece(1011, {2, -3});
  engine::Ref<GameObject> tower = target.tower;
  TowersItem& dragged = w.TrayPiece(1011);
  Recorder rec;
  engine::log::Capture cap;
  w.DropAt(dragged, target.transform().position() + Vec3{40, 0, 0});
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "9012"));
  // The new tower has to be built before the old one is given up. In the other order a failed
  // build would leave the target without a tower.
  EXPECT_EQ(target.tower, tower.get());
  EXPECT_EQ(RowOf(target), 1011);
  EXPECT_TRUE(target.OnBoard());
  EXPECT_TRUE(rec.Has("returned " + dragged.gameObject().name()));
  EXPECT_EQ(RowOf(dragged), 1011);
  w.ExpectBoardHolds("after the failed merge");
}

// ---- bubble, voice, video lock, tap and restore ----

TEST(TowerPieces, TheBubbleShowsOnAFirstPlacementPerTypeAndAgainAfterABoardMergeWhileTheVoicePlaysOnce) {
  // The steps build on each other: a first placement, a second of the same type, a merge onto the
  // first piece, then another type. Bubbles and voices are counted across all of them, so a step
  // moved or left out changes the later numbers.
  PieceWorld w;
  const int voices = VoicePlays();
  TowersItem& first = w.TrayPiece(1011);
  w.DropAt(first, w.CellAt({1, -3}));
  GameObject* bubble = w.world.Find("TitleDes(Clone)");
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->transform().parent(), &w.effectParent->transform()) << "under the placed piece's grandparent";
  EXPECT_FLOAT_EQ(bubble->transform().localScale().x, 0.6f);
  EXPECT_EQ(bubble->GetComponent<engine::CanvasGroup>()->alpha, 0);
  // The bubble starts at scale 0.6 and alpha 0 and has reached 1 and 1 by now. With the further
  // second waited below, it is gone 1.45 s after the drop.
  w.player.Seconds(0.45);
  EXPECT_NEAR(bubble->transform().localScale().x, 1, 1e-4);
  EXPECT_NEAR(bubble->GetComponent<engine::CanvasGroup>()->alpha, 1, 1e-4);
  EXPECT_EQ(bubble->transform().Find("Des")->gameObject().GetComponent<engine::Text>()->text, "粽子来也！");
  const Vec3 picture = first.Picture()->position();
  // The one-cell picture is 220 high, so its top edge lies 110 above its centre.
  EXPECT_EQ(bubble->transform().position(), (Vec3{picture.x, picture.y + 110, 0})) << "over the picture's top edge";
  w.player.Seconds(1.0);
  EXPECT_EQ(w.Count("TitleDes(Clone)"), 0) << "gone a second after it showed";
  EXPECT_EQ(VoicePlays(), voices + 1);

  // Two columns away from the first piece, too far to merge with it, so this is a true second
  // placement of the type.
  w.DropAt(w.TrayPiece(1011), w.CellAt({3, -3}));
  EXPECT_EQ(w.Count("TitleDes(Clone)"), 0) << "the second placement of the type shows none";
  w.player.Seconds(0.3);

  w.DropAt(w.TrayPiece(1011), first.transform().position() + Vec3{30, 0, 0});
  EXPECT_EQ(RowOf(first), 1012);
  EXPECT_EQ(w.Count("TitleDes(Clone)"), 1) << "a merge on the board shows it again";

  w.DropAt(w.TrayPiece(1031), w.CellAt({3, -4}));
  // The bubble of the merge is still up, because no second has passed since, and the new type adds
  // its own to it.
  EXPECT_EQ(w.Count("TitleDes(Clone)"), 2) << "another type has its own";
  // One voice for the first 1011 and one for the first 1031. The second 1011 and the merge add
  // none.
  EXPECT_EQ(VoicePlays(), voices + 2) << "once per type: the merge did not play it again";
}

TEST(TowerPieces, ALockCoversThePictureWithTheCoverOfItsSeatType) {
  struct Case {
    const char* name;
    int row;
    bool noSeatType;
    const char* cover;
    Vec2 size;
  };
  for (const Case& c : {Case{"no seat type", 1011, true, "TowerItemLock/OneSeat", {220, 220}},
                        Case{"three-cell L", 1091, false, "TowerItemLock/ThreeSeatL", {440, 440}}}) {
    PieceWorld w;
    TowersItem& piece = w.TrayPiece(c.row);
    // A copy, so that taking away the seat type does not change the shared table row.
    battleTowersExcelItem row = *Row(c.row);
    if (c.noSeatType) {
      row.seatType = SeatType::None;
      piece.SetData(&row);
    }
    piece.SetAdLock();
    EXPECT_TRUE(piece.isLock) << c.name;
    EXPECT_NE(piece.towersItemSeatType, SeatType::None) << c.name << ": a lock needs a seat type";
    ASSERT_NE(piece.lockImage, nullptr) << c.name;
    // The count for this path shows which cover was chosen. A piece without a seat type gets the
    // one-cell cover, with the matching size of 220 by 220.
    EXPECT_EQ(w.world.resources().LoadCount(std::string("Prefabs/GamePrefabs/") + c.cover), 1) << c.name;
    EXPECT_EQ(piece.lockImage->transform().parent(), piece.Picture()) << c.name;
    EXPECT_EQ(piece.lockImage->transform().localPosition(), Vec3{}) << c.name;
    EXPECT_EQ(piece.lockImage->GetComponent<engine::RectTransform>()->sizeDelta(), c.size) << c.name;
  }
}

TEST(TowerPieces, ALockedPieceOffersTheVideoOnATapOrARelease) {
  struct Case {
    const char* name;
    // Left empty, the outcome is not set and the fixture's own default applies, which counts as a
    // watched video.
    std::optional<AdOutcome> outcome;
    bool watched;
  };
  for (bool onRelease : {false, true}) {
    for (const Case& c : {Case{"watched", std::nullopt, true}, Case{"closed early", AdOutcome::Closed, false},
                          Case{"no video", AdOutcome::Unavailable, false}}) {
      PieceWorld w;
      const std::string name = fmt::format("{} {}", onRelease ? "released" : "tapped", c.name);
      TowersItem& piece = w.TrayPiece(1013);
      piece.SetAdLock();
      // Held as a Ref to see the cover destroyed. The piece's own lockImage would not tell a
      // destroyed cover from a pointer that was merely reset.
      engine::Ref<GameObject> cover = piece.lockImage;
      int details = 0;
      GameAction::ShowBattleTowerDetailPlane.Add(
          std::function<void(const towersExcelItem*, const battleTowersExcelItem*)>([&](auto, auto) { ++details; }));
      // Has to be set before the tap or release that opens the offer, so that it already applies
      // when the button is pressed.
      if (c.outcome) NextAdOutcome::Of(w.world).Set(*c.outcome);
      Recorder rec;
      if (onRelease) {
        w.DropAt(piece, w.CellAt({3, -3}));
      } else {
        w.input->Click(ScreenCenterOf(piece.towersResParent->gameObject()));
        w.player.Frame();
      }
      // While the offer is open the drop is pending: the lock is still there and the piece has not
      // been sent back. The answer below decides between the drop rules and the tray.
      EXPECT_TRUE(piece.isLock) << name << ": nothing changes before the offer is answered";
      EXPECT_EQ(rec.Has("returned " + piece.gameObject().name()), false) << name;
      EXPECT_TRUE(ClickPath(w.player, "Canvas/VideoPanel(Clone)/Bg/GetBtn")) << name;
      EXPECT_EQ(piece.isLock, !c.watched) << name;
      EXPECT_EQ(cover == nullptr, c.watched) << name << ": the cover goes with the lock";
      EXPECT_EQ(details, 0) << name << ": a locked piece shows no detail";
      if (onRelease) {
        // The release point is the centre of (3,-3), so once the lock is gone the drop rules find
        // a free cell there. Without a full video the piece goes back to the tray still locked.
        EXPECT_EQ(piece.OnBoard(), c.watched) << name << ": watched, the drop rules run where it was let go";
        EXPECT_EQ(rec.Has("returned " + piece.gameObject().name()), !c.watched) << name;
      }
      EXPECT_EQ(w.Count("VideoPanel(Clone)"), 0) << name << ": the offer is gone with its answer";
      w.ExpectBoardHolds(name);
    }
  }
}

TEST(TowerPieces, ATapShowsTheTowerDetailWithItsCardAndRow) {
  struct Case {
    const char* name;
    int row;
    int card;
  };
  // The first ingredient of 2001 is the row 1074, but the card shown is 1071: the detail gets the
  // player's card of that tower, not the row of the ingredient.
  for (const Case& c : {Case{"plain tower", 1011, 1011}, Case{"hybrid: its first ingredient's card", 2001, 1071}}) {
    PieceWorld w;
    TowersItem& piece = w.TrayPiece(c.row);
    std::vector<std::pair<int, int>> shown;
    GameAction::ShowBattleTowerDetailPlane.Add(std::function<void(const towersExcelItem*, const battleTowersExcelItem*)>(
        [&](const towersExcelItem* card, const battleTowersExcelItem* row) {
          shown.emplace_back(card ? card->id : 0, row ? row->id : 0);
        }));
    w.input->Click(ScreenCenterOf(piece.towersResParent->gameObject()));
    w.player.Frame();
    // Compares the whole list, so a tap that raised the event twice would fail as well.
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{c.card, c.row}})) << c.name;
  }
}

TEST(TowerPieces, ARestoredPieceTakesItsCellsWithoutTestSoundOrBubbleAndASlotPieceGoesIntoTheSlot) {
  PieceWorld w;
  // Opens the top cell alone. The piece put there later reaches up to y 1, where there is no cell,
  // and a restore must cope with that.
  w.Unlock({2, 0});
  TowersItem& other = w.BoardPiece(1011, {2, -3});
  TowersItem& tall = w.TrayPiece(1031);
  TowersItem& onTop = w.TrayPiece(1031);
  TowersItem& kept = w.TrayPiece(1041);
  const int placedSounds = Plays("选取装备放到格子中"), voices = VoicePlays();
  Recorder rec;

  tall.ToGreenZone(&w.Cell({2, -3}));
  // The restored piece leaves the tray first, and then the piece on its cells is sent back. There
  // is no "effect" or "mask" line, because no drag took place.
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"lifted " + tall.gameObject().name(), "returned " + other.gameObject().name()}));
  EXPECT_EQ(w.Covered(tall), (std::vector<Pos>{{2, -2}, {2, -3}}));
  EXPECT_EQ(tall.transform().parent(), w.itemZonePool);
  // The vertical piece is two cells high, so its picture moves up by half a cell, 110, to lie over
  // both while the piece itself stands on the lower one.
  EXPECT_EQ(Vec2(tall.Picture()->localPosition()), (Vec2{0, 110})) << "the picture over both cells";
  // No fit test: the cell above the top row does not exist, and the piece takes what does.
  onTop.ToGreenZone(&w.Cell({2, 0}));
  // The missing cell is left out of the area instead of being listed as null, so callers can use
  // the entries without a check.
  EXPECT_EQ(onTop.GetAreaZonnItem(), std::vector<ZoneItem*>{&w.Cell({2, 0})});
  w.player.Seconds(0.3);
  EXPECT_EQ(tall.transform().position(), w.CellAt({2, -3}));
  EXPECT_EQ(Plays("选取装备放到格子中"), placedSounds);
  EXPECT_EQ(VoicePlays(), voices);
  EXPECT_EQ(w.Count("TitleDes(Clone)"), 0);

  rec.lines.clear();
  // Takes the piece out of the tray's list and puts it into the slot without a drag, hence
  // "lifted" and "ending" but no mask line.
  kept.ToZanCun();
  EXPECT_EQ(w.slot->CunFangTower, &kept);
  EXPECT_FALSE(w.tray->Holds(&kept.transform()));
  EXPECT_EQ(rec.lines, (std::vector<std::string>{"lifted " + kept.gameObject().name(), "ending"}));
  w.ExpectBoardHolds("after the restore");
}

TEST(TowerPieces, ALockedTargetOfAMergeStaysLockedUnderTheCoverOfItsNewPicture) {
  PieceWorld w;
  TowersItem& target = w.TrayPiece(1013, kTrayAt);
  target.SetAdLock();
  TowersItem& dragged = w.TrayPiece(1013, kTrayAt + Vec3{-400, 0, 0});
  // 60 away from the target, so the two equal rows merge. The lock of the target does not prevent
  // that, and the merge must not remove it.
  w.DropAt(dragged, kTrayAt + Vec3{60, 0, 0});
  EXPECT_EQ(RowOf(target), 1014);
  EXPECT_TRUE(target.isLock);
  ASSERT_NE(target.lockImage, nullptr) << "a locked piece never shows without its cover";
  // The merge replaces the tower and its picture, so the cover has to hang under the new picture;
  // one left on the old picture would have gone with it.
  EXPECT_EQ(target.lockImage->transform().parent(), target.Picture());
}

TEST(TowerPieces, ADragCancelledByTheMaskTakesTheLiftedPiecesLightningAlong) {
  PieceWorld w;
  w.BoardPiece(1011, {2, -3});
  TowersItem& lifted = w.TrayPiece(1011);
  w.Lift(lifted);
  // Makes sure that a link exists before the cancel, since the empty list below would otherwise
  // prove nothing.
  ASSERT_EQ(GameStatic::lightningLink.size(), 1u);
  Recorder rec;
  GameAction::DargMask.Raise(false);  // a touch on the mask while the drag hangs
  // The piece is still lifted and Release is not called, so the return to the tray and the removal
  // of the link come from the mask event alone.
  w.player.Frame();
  EXPECT_TRUE(rec.Has("returned " + lifted.gameObject().name()));
  EXPECT_TRUE(GameStatic::lightningLink.empty());
  EXPECT_TRUE(lifted.isEndDrag);
}

}  // namespace
