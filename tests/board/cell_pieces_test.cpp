// Cell pieces and the board edit mode on the real build panel, played by drags and clicks: the fit
// on the edit grid's edges, placing, lifting and sending back cell pieces, the video lock, moving
// the area block with its towers, and the confirm that makes the new area real.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "battle/towers/Tower.hpp"
#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/ItemPool.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "board/ZonePool_Move.hpp"
#include "engine/automation.hpp"
#include "engine/automation_ad.hpp"
#include "engine/input.hpp"
#include "data/DataManager.hpp"
#include "framework/GameController.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/build_phase_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_pointer.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;
using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::BuildPanelWorld;
using testing_support::ClickPath;
using testing_support::ScreenCenterOf;

// Template indexes of the tray's cell pieces.
constexpr int kOne = 0, kHorizontal = 1, kVertical = 2, kThreeL = 3, kThreeI = 4;

// Rows count downwards from 0, so y is zero or negative and is negated before it is multiplied by
// the row length. With the five columns 0 to 4 used here, (2,-3) becomes 3 * 5 + 2 = 17. Nothing
// checks the range: an x outside the columns would silently name a cell of a neighbouring row.
int Index(int x, int y) { return -y * ZonePool::kColumns + x; }

// Drives the panel through pointer input rather than by calling its drag handlers, so a test
// covers the same path as a finger. The tests read two separate grids with it: GridCell for the
// edit grid and BoardCell for the board, both addressed by the same index.
struct EditWorld : BuildPanelWorld {
  using BuildPanelWorld::BuildPanelWorld;
  // Inheriting constructors does not bring in the base's default one, so it is declared here for
  // the tests that write EditWorld w without arguments. The guide test uses an inherited
  // constructor instead.
  EditWorld() = default;
  // The pointer's last position in screen coordinates. Lift leaves the button held down at this
  // point, and DropAt moves it on and releases there.
  Vec2 pointer;
  ItemPool& tray() { return *panel->itemPool; }
  ZonePool& board() { return *panel->zonePool; }
  ZonePool_Move& mode() { return *tray().zonePoolMove; }
  MoveUnlockItem& block() { return *mode().moveUnlockItem; }

  // Relies on a new piece being appended to PoolTrans: the last entry after one frame is taken as
  // the piece just created. A change that inserts new pieces elsewhere in the tray would make this
  // return an older piece.
  UnlockItem& CellPiece(int templateIndex, bool locked = false) {
    tray().CreatBornGeZi(templateIndex, locked);
    player.Frame();
    return *tray().PoolTrans.back()->gameObject().GetComponent<UnlockItem>();
  }
  // A one-cell tower piece of the first level in the tray.
  TowersItem& OneCellTower() {
    // One id is asked for, so the first entry of the returned list is the wanted piece. An empty
    // list would make front() undefined, so the id has to exist in the tower data.
    TowersItem* piece = tray().RefreshItemPoolWithDataId({1011}).front();
    player.Frame();
    return *piece;
  }
  // The index is turned back into a column and row because the edit mode looks its cells up by
  // position, while the board below takes the index itself. The result belongs to the edit grid
  // and is a different object from BoardCell of the same index.
  ZoneItem* GridCell(int index) { return mode().CellAt(ZonePool::PosOfIndex(index)); }
  ZoneItem* BoardCell(int index) { return board().GetZoneItem(index); }

  // Presses the first picture of what is dragged and lifts it.
  void Lift(engine::GameObject& picture) {
    // The centre is taken before the press, because the picture moves once the drag has begun.
    const Vec2 from = ScreenCenterOf(picture);
    input->PointerDown(from);
    // A press alone is a tap; the 20 units of movement turn it into a drag. The pointer stays down
    // afterwards, so a test can check the lifted state before it calls DropAt.
    pointer = from + Vec2{20, 0};
    input->PointerMove(pointer);
    player.Frame();
  }
  // Moves the lifted thing so that its reference point lies on the target, then releases.
  void DropAt(DragEvent& drag, engine::Transform& reference, Vec3 target) {
    // Solves for the pointer position that brings the reference onto the target. If the reference
    // lies 110 left of the dragged root and the gap is zero, a target at x 500 gives 500 + 110 =
    // 610: the root goes to 610 and its reference to 500. Call it after Lift, since the gap and
    // the offset are read from the thing while it is held.
    const Vec2 gap = drag.isStayGap ? Vec2(drag.GapPos) : Vec2{};
    const Vec2 offset = Vec2(reference.position()) - Vec2(drag.transform().position());
    pointer = Vec2(target) - offset - gap;
    // The move gets a frame of its own before the release, so that the dragged thing already
    // stands at its final place when the drop is judged. Releasing in the same frame could judge
    // it at the place where Lift left it.
    input->PointerMove(pointer);
    player.Frame();
    input->PointerUp(pointer);
    player.Frame();
  }
  // The edit grid exists once the lift opened the mode; the target is found after it.
  void DragPiece(UnlockItem& piece, int cellIndex) {
    // The piece is grabbed by its first picture, not by its root, which may lie beside the visible
    // shape. The lift has to come first, since the cell passed to DropAt is looked up on the grid
    // it opens.
    Lift(piece.ItemsParent->GetChild(0)->gameObject());
    DropAt(*piece.dragEvent, *piece.showImage, GridCell(cellIndex)->transform().position());
    // Half a second lets the piece settle on its cell or fly back to the tray before the caller
    // checks where it ended.
    player.Seconds(0.5);
  }
  // Needs an open edit mode, because the block is picked up by the first of its own cells. The
  // target is where the block's anchor should land, not where the pointer goes.
  void DragBlock(Vec3 target) {
    // In a helper a failed ASSERT returns from this function only. The calling test carries on,
    // which is why the tests check the block's mainZone after a drag.
    ASSERT_FALSE(block().GeZi.empty());
    Lift(*block().GeZi.front());
    DropAt(*block().dragEvent, *block().showImage, target);
    player.Seconds(0.5);
  }
  // Looks the cell up on the edit grid, so the mode must be open before this overload is called. A
  // target outside the grid needs the overload that takes a position.
  void DragBlock(int cellIndex) { DragBlock(GridCell(cellIndex)->transform().position()); }
  testing::AssertionResult Confirm() {
    // The click result is kept and returned after the frame, so a button that could not be clicked
    // fails the caller's ASSERT_TRUE instead of showing up later as a board that did not change.
    testing::AssertionResult clicked = Click("EffectParent/Move/sureBtn");
    player.Frame();
    return clicked;
  }
  // Membership is tested by the piece's transform, the same kind of entry that CellPiece takes
  // from PoolTrans.
  bool TrayHolds(const UnlockItem& piece) { return tray().Holds(&piece.transform()); }
};

// Asks isCanBuild directly, without dragging, so the edges can be tried one by one. The anchor is
// the shape's bottom-right cell: a pair reaches one column left of it, and standing shapes reach
// upwards.
TEST(CellFit, APieceFitsOnlyOnLockedCellsInsideTheGrid) {
  struct Case {
    const char* name;
    int piece;
    int x, y;  // the anchor cell
    bool fits;
  };
  // Traced for the edges: a pair at (0,0) would need (-1,0), a standing pair at (0,0) would need
  // (0,1), and a line of three at (4,-1) would need (4,0) and (4,1), so these are refused. Moving
  // the anchor one cell inwards makes each of them fit. A pair at (1,-2) stays on the grid but
  // covers a cell of the area, which is already open.
  const Case cases[] = {
      {"one cell in the top-left corner", kOne, 0, 0, true},
      {"one cell in the bottom-right corner", kOne, 4, -6, true},
      {"one cell on the area", kOne, 2, -3, false},
      {"a pair anchored in the left column reaches off the grid", kHorizontal, 0, 0, false},
      {"a pair anchored in column 1 of the top row", kHorizontal, 1, 0, true},
      {"a pair reaching onto the area", kHorizontal, 1, -2, false},
      {"a standing pair anchored in the top row reaches above it", kVertical, 0, 0, false},
      {"a standing pair anchored in the second row", kVertical, 0, -1, true},
      {"a standing pair on the bottom row", kVertical, 4, -6, true},
      {"a line of three anchored in the second row reaches above the grid", kThreeI, 4, -1, false},
      {"a line of three anchored in the third row", kThreeI, 4, -2, true},
      {"an L anchored in the left column", kThreeL, 0, -6, false},
      {"an L in the bottom-right corner", kThreeL, 4, -6, true},
  };
  EditWorld w;
  // Init sets up the edit grid without a lift, so GridCell works although no piece has been
  // dragged.
  w.mode().Init();
  for (const Case& c : cases) {
    // A new piece is made for each case and left in the tray. It is asked about a cell but not
    // placed, so one case takes no cell from the next.
    UnlockItem& piece = w.CellPiece(c.piece);
    EXPECT_EQ(piece.isCanBuild(w.GridCell(Index(c.x, c.y))), c.fits) << c.name;
  }
  // Cells another cell piece unlocked are taken.
  UnlockItem& first = w.CellPiece(kOne);
  // Places the piece straight onto (0,-6). The pair asked about next has its anchor on the free
  // cell (1,-6) but also needs (0,-6), so it is refused because of its second cell.
  first.ToGreenZone(w.GridCell(Index(0, -6)));
  EXPECT_FALSE(w.CellPiece(kHorizontal).isCanBuild(w.GridCell(Index(1, -6))));
}

// The expected sizes grow by 235 for each further cell: 220, 455, 690. The expected position moves
// by 110 for each further cell, left for columns and up for rows, so a line of three sits at (0,
// 220). The three-cell corner shapes share the two-by-two cover of the four-cell one.
TEST(CellPieces, TheLockCoverIsCentredOnEachShape) {
  struct Case {
    SeatType seat;
    Vec2 size, at;
  };
  const Case cases[] = {
      {SeatType::OneSeat, {220, 220}, {0, 0}},        {SeatType::Horizontal, {455, 220}, {-110, 0}},
      {SeatType::Vertical, {220, 455}, {0, 110}},     {SeatType::ThreeSeatI, {220, 690}, {0, 220}},
      {SeatType::ThreeSeatL, {455, 455}, {-110, 110}}, {SeatType::ThreeSeat7, {455, 455}, {-110, 110}},
      {SeatType::ThreeSeatJ, {455, 455}, {-110, 110}}, {SeatType::FourSeat, {455, 455}, {-110, 110}},
  };
  for (const Case& c : cases) {
    // Both cover functions work from the list of cells alone, so no piece or panel has to be built
    // here.
    const std::vector<TowersItem::JudgePos>& shape = TowersItem::ShapeOf(c.seat);
    EXPECT_EQ(UnlockItem::CoverSize(shape), c.size) << TowersItem::SeatTypeName(c.seat);
    EXPECT_EQ(UnlockItem::CoverPosition(shape), c.at) << TowersItem::SeatTypeName(c.seat);
  }
}

// Follows one cell through its whole life: locked on the board, unlocked on the edit grid, made
// real by the confirm, and then used by a tower. The edit grid and the board are checked
// separately because the drop changes the first and the confirm carries the change to the second.
TEST(CellPieces, ACellPieceDroppedOnTheEditGridExtendsTheBoardAndATowerStandsOnTheNewCell) {
  EditWorld w;
  UnlockItem& piece = w.CellPiece(kOne);
  const int newCell = Index(2, -1);  // above the starting area's middle
  // Without this check the test could pass on a cell that was open from the start.
  ASSERT_FALSE(w.BoardCell(newCell)->isUnLock);
  w.DragPiece(piece, newCell);

  EXPECT_TRUE(w.mode().IsOpen()) << "lifting the piece opened the edit mode";
  EXPECT_FALSE(w.board().gameObject().activeSelf()) << "the board is hidden while it is edited";
  EXPECT_FALSE(w.panel->Bottom->activeSelf());
  EXPECT_EQ(w.GridCell(newCell)->unlockItem, &piece);
  EXPECT_TRUE(w.GridCell(newCell)->isUnLock);
  EXPECT_FALSE(w.TrayHolds(piece));

  ASSERT_TRUE(w.Confirm());
  EXPECT_FALSE(w.mode().IsOpen());
  EXPECT_TRUE(w.BoardCell(newCell)->isUnLock);
  EXPECT_TRUE(w.BoardCell(newCell)->gameObject().activeSelf());
  EXPECT_TRUE(w.panel->Bottom->activeSelf());
  // The used piece is looked for one frame later, which leaves time for its removal to take
  // effect.
  w.player.Frame();
  EXPECT_TRUE(w.world.FindObjectsOfType<UnlockItem>().empty()) << "the used cell piece is gone";

  // Unlocking alone does not prove that the cell is usable, so a tower is dragged onto it. The
  // link is checked from both ends, since the tower and the cell each hold a reference to the
  // other.
  TowersItem* tower = &w.OneCellTower();
  w.DragToCell(*tower, newCell);
  w.player.Seconds(0.5);
  EXPECT_EQ(w.BoardCount(), 1);
  EXPECT_EQ(tower->enterMainZone, w.BoardCell(newCell));
  EXPECT_EQ(w.BoardCell(newCell)->towersItem, tower);
}

// A finger that takes a cell piece from the tray to an edit-grid cell, which the lift opens,
// puts the piece's anchor there however many moves it makes on the way.
TEST(CellPieces, ACellPieceDraggedOntoAnEditCellLandsThereInAnyNumberOfSteps) {
  // The number of steps decides how far the pointer jumps per move. With 3 the lift and the
  // landing are only a few moves apart; with 100 the piece passes over many places on its way.
  // Each combination gets its own world, so a piece placed earlier cannot block the target.
  for (int piece : {kOne, kHorizontal, kVertical})
    for (int steps : {3, 10, 100}) {
      EditWorld w;
      UnlockItem& cellPiece = w.CellPiece(piece);
      const std::optional<Vec2> from = engine::automation::ScreenPointOf(cellPiece.ItemsParent->GetChild(0)->gameObject());
      ASSERT_TRUE(from);
      const int target = Index(2, -1);
      // Before the lift the grid is shut; its cell already stands where it will show.
      engine::Transform* shut = w.mode().ZoneContent->Find("2,-1");
      ASSERT_NE(shut, nullptr);
      // The drag sets out for the position of the shut cell and asks the second callback for the
      // real target on the way. That callback has no answer until the mode is open, so a true
      // result also shows that the lift opened the grid.
      const bool landed = engine::automation::DragPointer(
          *w.input, *from, Vec2(shut->position()), steps, [&w] { w.player.Frame(); },
          [&w, target]() -> std::optional<Vec2> {
            ZoneItem* cell = w.mode().IsOpen() ? w.GridCell(target) : nullptr;
            if (!cell) return std::nullopt;
            return Vec2(cell->transform().position());
          });
      ASSERT_TRUE(landed) << "shape " << piece << " in " << steps << " steps: the lift opens the edit grid";
      w.player.Seconds(0.5);
      // A piece that was refused has no zone, so the null check tells "went back to the tray"
      // apart from "landed on the wrong cell".
      ZoneItem* anchor = cellPiece.enterMainZone.get();
      ASSERT_NE(anchor, nullptr) << "shape " << piece << " in " << steps << " steps went back to the tray";
      EXPECT_EQ(anchor, w.GridCell(target)) << "shape " << piece << " in " << steps << " steps";
    }
}

// The pair would need column -1. The drop is refused as a whole: even the anchor cell (0,0), which
// is free and on the grid, must stay locked.
TEST(CellPieces, APairReleasedWithItsAnchorInTheLeftColumnFliesBackToTheTray) {
  EditWorld w;
  UnlockItem& piece = w.CellPiece(kHorizontal);
  w.DragPiece(piece, Index(0, 0));
  EXPECT_TRUE(w.TrayHolds(piece));
  EXPECT_FALSE(piece.enterMainZone);
  EXPECT_FALSE(w.GridCell(Index(0, 0))->isUnLock);
  EXPECT_EQ(piece.ItemsParent->localPosition(), Vec3(piece.ItemsParentVet.x, piece.ItemsParentVet.y, 0))
      << "its picture is back at its tray offset";
}

TEST(CellPieces, LiftingAPlacedPieceLocksItsCellsAgainAndReleasingItElsewhereUnlocksTheNewOnes) {
  EditWorld w;
  UnlockItem& piece = w.CellPiece(kVertical);
  // A standing pair also covers the cell above its anchor: (0,-1) takes (0,0) as well, and (4,-6)
  // takes (4,-5). The two places share no cell, so cells left over from the first one would be
  // noticed.
  const int first = Index(0, -1), second = Index(4, -6);
  w.DragPiece(piece, first);
  ASSERT_TRUE(w.GridCell(first)->isUnLock);
  ASSERT_TRUE(w.GridCell(Index(0, 0))->isUnLock);

  w.Lift(piece.ItemsParent->GetChild(0)->gameObject());
  // These checks stand between Lift and DropAt, while the piece is still held. The cells have to
  // be free at this moment, or a piece could not be put back onto its own place.
  EXPECT_FALSE(w.GridCell(first)->isUnLock) << "lifting gives the cells back at once";
  EXPECT_FALSE(w.GridCell(Index(0, 0))->isUnLock);
  w.DropAt(*piece.dragEvent, *piece.showImage, w.GridCell(second)->transform().position());
  w.player.Seconds(0.5);
  EXPECT_TRUE(w.GridCell(second)->isUnLock);
  EXPECT_TRUE(w.GridCell(Index(4, -5))->isUnLock);
  EXPECT_EQ(piece.enterMainZone, w.GridCell(second));
  // Two cells, not four: the list must drop the cells of the first place when the piece is lifted.
  EXPECT_EQ(piece.storgeItem.size(), 2u);
}

TEST(CellPieces, ALockedPieceTappedAndWatchedLosesItsCoverAndTappedAndClosedStaysLocked) {
  for (AdOutcome outcome : {AdOutcome::Watched, AdOutcome::Closed}) {
    EditWorld w;
    UnlockItem& piece = w.CellPiece(kThreeL, true);
    ASSERT_TRUE(piece.isLock);
    ASSERT_TRUE(piece.lockImage);
    // The L spans two columns and two rows, so the cover on the real piece must match what
    // CoverSize and CoverPosition give for that shape.
    EXPECT_EQ(engine::RectOf(*piece.lockImage).sizeDelta(), Vec2(455, 455));
    EXPECT_EQ(piece.lockImage->transform().localPosition(), Vec3(-110, 110, 0));
    // Press and release at the same point, with no movement between, make a tap. A movement here
    // would lift the piece and open the edit mode.
    w.input->PointerDown(ScreenCenterOf(piece.ItemsParent->GetChild(0)->gameObject()));
    w.input->PointerUp(ScreenCenterOf(piece.ItemsParent->GetChild(0)->gameObject()));
    w.player.Frame();
    // The outcome is set before the button is clicked, because the click is what starts the video.
    NextAdOutcome::Of(w.world).Set(outcome);
    ASSERT_TRUE(ClickPath(w.player, "Canvas/VideoPanel(Clone)/Bg/GetBtn"));
    w.player.Frame();
    const bool watched = outcome == AdOutcome::Watched;
    EXPECT_EQ(piece.isLock, !watched);
    EXPECT_EQ(bool(piece.lockImage), !watched);
  }
}

TEST(CellPieces, ALockedPieceReleasedOverTheGridWaitsForTheVideoAndGoesBackLockedWhenItIsDeclined) {
  EditWorld w;
  UnlockItem& piece = w.CellPiece(kOne, true);
  const int target = Index(0, 0);
  // A locked piece can be lifted and opens the grid like a free one; the lock takes effect at the
  // release, which brings up the video panel instead of unlocking the cell.
  w.Lift(piece.ItemsParent->GetChild(0)->gameObject());
  w.DropAt(*piece.dragEvent, *piece.showImage, w.GridCell(target)->transform().position());
  EXPECT_FALSE(w.GridCell(target)->isUnLock) << "nothing is unlocked before the video";
  NextAdOutcome::Of(w.world).Set(AdOutcome::Closed);
  ASSERT_TRUE(ClickPath(w.player, "Canvas/VideoPanel(Clone)/Bg/GetBtn"));
  w.player.Seconds(0.5);
  EXPECT_TRUE(w.TrayHolds(piece));
  EXPECT_TRUE(piece.isLock);
  EXPECT_FALSE(w.GridCell(target)->isUnLock);
}

TEST(EditMode, TheBlockMovedOneColumnRightCarriesItsTowersAndTheConfirmMarksTheirNewCells) {
  EditWorld w;
  TowersItem* tower = &w.OneCellTower();
  // The tower is placed before the edit mode opens, so that the block has something to carry. One
  // column right takes it from (1,-3) to (2,-3).
  const int from = Index(1, -3);
  w.DragToCell(*tower, from);
  w.player.Seconds(0.5);
  ASSERT_EQ(tower->enterMainZone, w.BoardCell(from));

  UnlockItem& piece = w.CellPiece(kOne);
  w.DragPiece(piece, Index(0, 0));
  ASSERT_TRUE(w.mode().IsOpen());
  EXPECT_FALSE(tower->dragEvent->enabled()) << "a carried tower cannot be dragged on its own";
  // The block's anchor is the area's first cell (1,-2); one column right is (2,-2).
  ASSERT_EQ(w.block().mainZone->pos, (ZonePool::ItemPos{1, -2}));
  w.DragBlock(Index(2, -2));
  EXPECT_EQ(w.block().mainZone, w.GridCell(Index(2, -2)));
  // The flag is raised while things glide, and PlayWave in the continue tests waits on it too.
  // Left set after the glide, it would hold up whatever waits for the glide to end.
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool) << "the glide has ended";

  ASSERT_TRUE(w.Confirm());
  const int to = Index(2, -3);
  EXPECT_EQ(tower->enterMainZone, w.BoardCell(to));
  EXPECT_TRUE(w.BoardCell(to)->isMainItem());
  EXPECT_EQ(w.BoardCell(to)->towersItem, tower);
  EXPECT_FALSE(w.BoardCell(from)->towersItem);
  // The board piece and its fighting unit are separate objects with separate positions. Checking
  // the piece alone would miss a unit that still believes it stands on the old cell.
  Tower* unit = tower->tower->GetComponent<Tower>();
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->pos, (ZonePool::ItemPos{2, -3})) << "the tower knows its new place";
  // The area was columns 1 to 3 and is now 2 to 4, so columns 2 and 3 are open both before and
  // after. Only columns 1 and 4 can show whether the move was applied.
  for (int y : {-2, -3, -4}) {
    EXPECT_FALSE(w.BoardCell(Index(1, y))->isUnLock) << "the old left column is locked, row " << y;
    EXPECT_TRUE(w.BoardCell(Index(4, y))->isUnLock) << "the new right column is open, row " << y;
  }
  EXPECT_TRUE(w.BoardCell(Index(0, 0))->isUnLock) << "the cell piece's cell is added";
  EXPECT_TRUE(tower->dragEvent->enabled());
  // The block carried the tower during the edit. The confirm must hand it back to the board's own
  // parent, where the pieces on the board are looked up.
  EXPECT_EQ(tower->transform().parent(), &w.panel->ItemZonePool->transform());
  EXPECT_NEAR(tower->transform().position().x, w.BoardCell(to)->transform().position().x, 0.5f)
      << "the re-framed board keeps the tower on its cell";
}

TEST(EditMode, TheBlockGlidesBackFromAPlacedCellPieceAndFromOutsideTheGrid) {
  EditWorld w;
  UnlockItem& piece = w.CellPiece(kOne);
  w.DragPiece(piece, Index(4, -2));
  // Read once the mode is open and before the first move, so that both refused drags can be
  // compared with the same resting place.
  const Vec3 start = w.block().transform().position();
  // One column right would cover the cell piece's cell (4,-2).
  w.DragBlock(Index(2, -2));
  EXPECT_EQ(w.block().mainZone->pos, (ZonePool::ItemPos{1, -2}));
  EXPECT_NEAR(w.block().transform().position().x, start.x, 0.5f);
  // Upwards by 2000 units lies far outside the grid, so no cell is near the anchor. This is
  // refused for another reason than the drag above, where the cells existed but one was taken.
  w.DragBlock(start + Vec3{0, 2000, 0});
  EXPECT_NEAR(w.block().transform().position().y, start.y, 0.5f);
  EXPECT_FALSE(GameController::Instance->isTowerReturnToPool);
}

TEST(EditMode, TheConfirmIsIgnoredWhileTheBlockGlidesAndTheKeyConfirmsOnlyWhileTheModeIsOpen) {
  EditWorld w;
  UnlockItem& piece = w.CellPiece(kOne);
  w.DragPiece(piece, Index(0, 0));
  // A glide to the place where the block already stands starts the waiting state without changing
  // the board. The confirm is then called directly, because Confirm would let a frame pass first.
  w.block().GlideTo(w.block().transform().position());
  w.mode().sureBtnClick(true);
  EXPECT_TRUE(w.mode().IsOpen()) << "a glide under way holds the confirm";
  w.player.Seconds(0.5);
  w.input->PressKey(engine::KeyCode::C);
  w.player.Frame();
  EXPECT_FALSE(w.mode().IsOpen());
  EXPECT_TRUE(w.BoardCell(Index(0, 0))->isUnLock);
}

// Moving one row down makes the new area overlap the old one in rows -3 and -4. Towers and anchor
// marks therefore have to be cleared and set without one tower's old cell wiping out another's new
// one.
TEST(EditMode, TheConfirmShiftsEveryTowerByTheBlocksMoveAndMarksEachNewAnchor) {
  struct Case {
    const char* name;
    int dx, dy;
  };
  const Case cases[] = {
      {"the block not moved", 0, 0},
      {"one column right", 1, 0},
      {"one row down, partly onto its old place", 0, -1},
  };
  for (const Case& c : cases) {
    EditWorld w;
    // The starting area is columns 1 to 3 of rows -2 to -4; its anchor is (1,-2).
    const ZonePool::ItemPos starts[] = {{1, -2}, {3, -4}};
    std::vector<TowersItem*> towers;
    for (ZonePool::ItemPos at : starts) {
      towers.push_back(&w.OneCellTower());
      w.DragToCell(*towers.back(), Index(at.xIndex, at.yIndex));
      w.player.Seconds(0.5);
      ASSERT_EQ(towers.back()->enterMainZone, w.BoardCell(Index(at.xIndex, at.yIndex))) << c.name;
    }
    UnlockItem& piece = w.CellPiece(kOne);
    w.DragPiece(piece, Index(0, 0));
    // With no offset the block is not touched at all, which covers a confirm that follows a placed
    // cell piece only.
    if (c.dx != 0 || c.dy != 0) w.DragBlock(Index(1 + c.dx, -2 + c.dy));
    ASSERT_EQ(w.block().mainZone->pos, (ZonePool::ItemPos{1 + c.dx, -2 + c.dy})) << c.name;
    ASSERT_TRUE(w.Confirm()) << c.name;

    for (size_t i = 0; i < towers.size(); ++i) {
      const ZonePool::ItemPos to{starts[i].xIndex + c.dx, starts[i].yIndex + c.dy};
      ZoneItem* cell = w.BoardCell(Index(to.xIndex, to.yIndex));
      EXPECT_EQ(towers[i]->enterMainZone, cell) << c.name << ", tower " << i;
      EXPECT_TRUE(cell->isMainItem()) << c.name << ", tower " << i << ": its anchor is marked";
      EXPECT_EQ(cell->towersItem, towers[i]) << c.name << ", tower " << i;
      EXPECT_EQ(towers[i]->tower->GetComponent<Tower>()->pos, to) << c.name << ", tower " << i;
    }
    // Goes over the whole board rather than the changed cells, so that a cell left open or a mark
    // left behind at an old place is found as well.
    for (int k = 0; k < ZonePool::kCells; ++k) {
      const ZonePool::ItemPos p = ZonePool::PosOfIndex(k);
      // With one row down the limits become columns 1 to 3 and rows -3 to -5. The cell (0,0) is
      // added separately because it comes from the cell piece and does not move with the block.
      const bool inArea = p.xIndex >= 1 + c.dx && p.xIndex <= 3 + c.dx && p.yIndex <= -2 + c.dy && p.yIndex >= -4 + c.dy;
      const bool open = inArea || k == Index(0, 0);
      EXPECT_EQ(w.BoardCell(k)->isUnLock, open) << c.name << ", cell " << p.xIndex << "," << p.yIndex;
      // One column right gives the anchors (2,-2) and (4,-4), which are the cells 12 and 24. The
      // other cells must carry no mark.
      const bool anchor = k == Index(1 + c.dx, -2 + c.dy) || k == Index(3 + c.dx, -4 + c.dy);
      EXPECT_EQ(w.BoardCell(k)->isMainItem(), anchor) << c.name << ", cell " << p.xIndex << "," << p.yIndex;
    }
  }
}

TEST(EditMode, TheRestoresConfirmFlashesNoCellAndThePlayersFlashesEachNewCell) {
  for (bool isShowEffect : {true, false}) {
    EditWorld w;
    UnlockItem& piece = w.CellPiece(kHorizontal);
    // The pair anchored at (1,0) opens (0,0) and (1,0), hence the two flashes expected when the
    // effect is asked for.
    w.DragPiece(piece, Index(1, 0));
    ASSERT_TRUE(w.GridCell(Index(0, 0))->isUnLock);
    // Called directly because a click on the button cannot choose the flag.
    w.mode().sureBtnClick(isShowEffect);
    ASSERT_FALSE(w.mode().IsOpen());
    // Long enough for the flashes to appear, and short enough that they are still among the
    // children when they are counted.
    w.player.Seconds(0.3);
    int flashes = 0;
    for (engine::Transform* child : w.panel->EffectParent->children())
      flashes += child->gameObject().name().starts_with("GeZiHight");
    EXPECT_EQ(flashes, isShowEffect ? 2 : 0) << "confirm with effect " << isShowEffect;
  }
}

TEST(EditModeGuide, AtStepElevenAPlacedPieceSlidesTheBlockUntilItIsGrabbedAndTheConfirmSavesTheStep) {
  EditWorld w(1, {1011, 1031, 1041, 1051, 1071, 1091, 1111, 1140}, 11);
  NewPlayerGuideManger& guide = *NewPlayerGuideManger::instance;
  PlayerData& player = DataManager::Instance()->playerData;
  // Both values start from their state before the step, so that 11 and true at the end can only
  // come from the confirm.
  player.isSaveIndex = false;
  player.guiteIndex = 10;
  engine::GameObject& sure = w.mode().sureBtn->gameObject();

  UnlockItem& piece = w.CellPiece(kOne);
  // Lift and drop are done separately here, because the confirm button and the finger have to be
  // checked while the piece is still held.
  w.Lift(piece.ItemsParent->GetChild(0)->gameObject());
  ASSERT_TRUE(w.mode().IsOpen());
  EXPECT_FALSE(sure.activeSelf()) << "the confirm waits until the block is grabbed";
  EXPECT_FALSE(guide.finger->gameObject().activeSelf());
  w.DropAt(*piece.dragEvent, *piece.showImage, w.GridCell(Index(0, 0))->transform().position());
  ASSERT_EQ(piece.enterMainZone, w.GridCell(Index(0, 0)));

  EXPECT_EQ(guide.desText->text, "可以拖动格子改变位置");
  EXPECT_TRUE(guide.finger->gameObject().activeSelf());
  const Vec3 p1 = w.GridCell(Index(1, -2))->transform().position();
  // The slide covers 100 units in one second, so after half a second the block should be about 50
  // units left of its home cell.
  w.player.Seconds(0.5);
  const Vec3 sliding = w.block().transform().position();
  EXPECT_NEAR(sliding.x, p1.x - 50, 5) << "half way through its 100-unit slide to the left";
  EXPECT_NEAR(sliding.y, p1.y, 0.5f);
  EXPECT_NEAR(guide.finger->transform().position().x, sliding.x, 5) << "the finger slides with it";
  // About 1.1 seconds have now passed. A repeating slide has begun again and stands near its
  // start, whereas one that ran once would rest 100 units to the left and fail the check.
  w.player.Seconds(0.6);
  EXPECT_GT(w.block().transform().position().x, p1.x - 50) << "the slide starts again";

  w.Lift(*w.block().GeZi.front());
  w.player.Frame();
  EXPECT_TRUE(sure.activeSelf()) << "grabbing the block shows the confirm";
  EXPECT_FALSE(guide.finger->gameObject().activeSelf()) << "and ends the demonstration";
  // The block is put back on its own cell, so its anchor must read (1,-2) although the slide had
  // moved it away on screen.
  w.DropAt(*w.block().dragEvent, *w.block().showImage, p1);
  w.player.Seconds(0.5);
  EXPECT_EQ(w.block().mainZone, w.GridCell(Index(1, -2)));
  // A full slide lasts one second, so waiting this long would reveal one that was still running.
  w.player.Seconds(1);
  EXPECT_NEAR(w.block().transform().position().x, p1.x, 0.5f) << "nothing slides it any more";

  // The same piece placed again starts no second demonstration.
  w.DragPiece(piece, Index(4, 0));
  EXPECT_FALSE(guide.finger->gameObject().activeSelf());

  // The recorded events may already hold earlier finishes, so the number before the confirm is
  // kept and exactly one more is expected.
  const size_t finishes = [] {
    const std::vector<std::string> names = testing_support::SentEventNames();
    return size_t(std::count(names.begin(), names.end(), "Guide_Finish"));
  }();
  ASSERT_TRUE(w.Confirm());
  EXPECT_FALSE(w.mode().IsOpen());
  EXPECT_EQ(player.guiteIndex, 11);
  EXPECT_TRUE(player.isSaveIndex);
  const std::vector<std::string> names = testing_support::SentEventNames();
  EXPECT_EQ(size_t(std::count(names.begin(), names.end(), "Guide_Finish")), finishes + 1);
  EXPECT_EQ(guide.desText->text, "刷新装备部署到格子中，开始战斗吧");
  EXPECT_TRUE(w.BoardCell(Index(4, 0))->isUnLock);
}

}  // namespace
