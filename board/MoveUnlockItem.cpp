/*
 * Moves the area block over the edit grid and settles it there. Each drag event looks up the
 * nearest cell and tests the whole shape on it; while the finger is down the result is only raised
 * as a green or red highlight, and on release it either claims the cells or sends the block back.
 * The flag isEndDrag selects between the two, so it has to be set before the cell is judged.
 * Position changes after a release run through a single glide routine, which also holds
 * isTowerReturnToPool up while it lasts.
 */
#include "board/MoveUnlockItem.hpp"

#include <algorithm>

#include "board/DragEvent.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool_Move.hpp"
#include "data/DataManager.hpp"
#include "engine/ui_controls.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "menus/NewPlayerGuideManger.hpp"

void MoveUnlockItem::OnCreate() {
  dragEvent = GetComponent<DragEvent>();
  if (DragEvent* drag = dragEvent.get()) {
    // The callbacks go through a Ref instead of a raw pointer, so a call that comes after the
    // block is gone does nothing.
    engine::Ref<MoveUnlockItem> self(this);
    auto hook = [self](void (MoveUnlockItem::*handler)()) {
      return [self, handler] {
        if (MoveUnlockItem* block = self.get()) (block->*handler)();
      };
    };
    drag->DragEndCallback = hook(&MoveUnlockItem::DragEndCallback);
    drag->DragCallback = hook(&MoveUnlockItem::DragCallback);
    drag->DragBeginCallback = hook(&MoveUnlockItem::DragBeginCallback);
  }
  isEndDrag = true;
}

void MoveUnlockItem::OnDestroy() {
  if (DragEvent* drag = dragEvent.get()) {
    drag->DragEndCallback = nullptr;
    drag->DragCallback = nullptr;
    drag->DragBeginCallback = nullptr;
  }
}

// A stopped routine never reaches its own last lines, so the flag it raised is lowered here. With
// no glide running the flag is left as it is.
void MoveUnlockItem::StopGlide() {
  if (!move_) return;
  StopRoutine(move_);
  move_ = {};
  if (GameController* gc = GameController::Instance) gc->isTowerReturnToPool = false;
}

void MoveUnlockItem::DragBeginCallback() {
  // The glide has to end first, or it would go on writing the position against the drag.
  StopGlide();
  isEndDrag = false;
  lastPos = transform().position();
  DataManager* dm = DataManager::Instance();
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  if (guide && guide->guiteIndex == 11 && dm && !dm->playerData.isSaveIndex)
    if (ZonePool_Move* mode = zonePool_Two.get())
      if (engine::Button* sure = mode->sureBtn.get()) sure->gameObject().SetActive(true);
  GameAction::DargMask.Raise(true);
}

ZoneItem* MoveUnlockItem::NearestCell() const {
  ZonePool_Move* mode = zonePool_Two.get();
  return mode ? mode->NearestCell(showImage ? showImage->position() : transform().position()) : nullptr;
}

void MoveUnlockItem::Judge(ZoneItem* cell) {
  if (isCanBuild(cell))
    ShowGreenZone(cell);
  else
    ShowRedZone(cell);
}

void MoveUnlockItem::DragCallback() {
  if (ZoneItem* cell = NearestCell())
    Judge(cell);
  else
    GameAction::EndingDarg.Raise();
}

void MoveUnlockItem::DragEndCallback() {
  isEndDrag = true;
  ZoneItem* cell = NearestCell();
  if (!cell) {
    GlideTo(lastPos);
    GameAction::EndingDarg.Raise();
    return;
  }
  Judge(cell);
}

// Every offset is added to the anchor cell: anchor (2,-1) with offset (1,0) tests (3,-1). One
// place off the grid or under a cell piece refuses the whole block. Cells the block itself holds
// do not count against it.
bool MoveUnlockItem::isCanBuild(const ZoneItem* cell) const {
  ZonePool_Move* mode = zonePool_Two.get();
  if (!cell || !mode) return false;
  for (const ZonePool::ItemPos& offset : judgePos) {
    const ZonePool::ItemPos p{cell->pos.xIndex + offset.xIndex, cell->pos.yIndex + offset.yIndex};
    const ZoneItem* there = ZonePool::OnGrid(p) ? mode->CellAt(p) : nullptr;
    if (!there || there->unlockItem) return false;
  }
  return true;
}

// Places without a cell are skipped, so a block hanging over the edge still highlights the part
// that lies on the grid.
std::vector<ZoneItem*> MoveUnlockItem::CoveredCells(const ZoneItem* cell) const {
  std::vector<ZoneItem*> cells;
  ZonePool_Move* mode = zonePool_Two.get();
  if (!cell || !mode) return cells;
  for (const ZonePool::ItemPos& offset : judgePos)
    if (ZoneItem* c = mode->CellAt({cell->pos.xIndex + offset.xIndex, cell->pos.yIndex + offset.yIndex}))
      cells.push_back(c);
  return cells;
}

void MoveUnlockItem::ShowGreenZone(ZoneItem* cell) {
  if (!cell) return;
  const std::vector<ZoneItem*> cells = CoveredCells(cell);
  if (!isEndDrag) {
    GameAction::ShowGreenItem.Raise(cells);
    return;
  }
  GameAction::RemoveItemPool.Raise(&transform());
  // Old cells are released before new ones are claimed, because after a short move the two sets
  // overlap and a later release would wipe the shared cells. A cell that meanwhile belongs to
  // another block is left alone.
  for (const engine::Ref<ZoneItem>& ref : storgeItem)
    if (ZoneItem* c = ref.get(); c && c->moveUnlockItem == this) c->moveUnlockItem.reset();
  storgeItem.clear();
  for (ZoneItem* c : cells) {
    c->moveUnlockItem = this;
    c->isUnLock = true;
    storgeItem.emplace_back(c);
  }
  cell->SetIsMainItem(true);
  mainZone = cell;
  GlideTo(cell->transform().position());
  if (engine::Transform* layer = MoveZonePool.get()) transform().SetParent(layer, true);
  GameAction::EndingDarg.Raise();
}

// A refused drop leaves storgeItem and mainZone untouched, so the claim of the previous drop still
// stands when the block glides back.
void MoveUnlockItem::ShowRedZone(ZoneItem* cell) {
  if (!isEndDrag) {
    GameAction::ShowRedItem.Raise(CoveredCells(cell));
    return;
  }
  GameAction::EndingDarg.Raise();
  GlideTo(lastPos);
}

void MoveUnlockItem::ResetPosition() {
  isEndDrag = true;
  GlideTo(lastPos);
}

void MoveUnlockItem::GlideTo(engine::Vec3 target) {
  StopGlide();
  move_ = StartRoutine(Move2(target));
}

// Each frame interpolates from the current position, not from the start, so the block covers a
// growing share of what is left: at 0.15 s of 0.3 it moves half the remaining way.
engine::Routine MoveUnlockItem::Move2(engine::Vec3 target) {
  if (GameController* gc = GameController::Instance) gc->isTowerReturnToPool = true;
  float elapsed = 0;
  while (elapsed < kGlideSeconds) {
    engine::Vec3 at = engine::Lerp(transform().position(), target, std::clamp(elapsed / kGlideSeconds, 0.f, 1.f));
    at.z = 0;
    transform().SetPosition(at);
    elapsed += gameObject().world().time().deltaTime;
    co_await engine::WaitEndOfFrame{};
  }
  // The last step of the loop can stop short of the target, so the exact place is set here.
  transform().SetPosition({target.x, target.y, 0});
  move_ = {};
  if (GameController* gc = GameController::Instance) gc->isTowerReturnToPool = false;
}
