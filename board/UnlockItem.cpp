/*
 * Turns a tray piece into unlocked cells of the edit grid and back again. The drag hooks set in
 * OnCreate drive it: a lift frees the cells held so far and makes sure edit mode is open, then
 * drag steps and drops go through SetZoneItemShow, where isEndDrag decides whether the nearest
 * cell is only previewed or really taken. Occupy and clearStorgeItem mark and release cells as a
 * pair through storgeItem, while enterMainZone remembers the anchor cell. A locked piece asks for
 * a video first, and its drop is settled in the answer.
 */
#include "board/UnlockItem.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include <fmt/format.h>

#include "board/DragEvent.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/VideoPanel.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool_Move.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

// The tray shows its pieces at this scale; the grab offset of a lifted piece follows it.
constexpr float kTrayScale = 0.64f;
// A further cell lengthens the cover by 235 but shifts its centre by 110; kCoverScale then
// enlarges the finished cover as a whole.
constexpr float kCoverCell = 220, kCoverStep = 235, kCoverHalf = 110, kCoverScale = 1.2f;

NewPlayerGuideManger* Guide() { return NewPlayerGuideManger::instance; }

// The guide's step 11 of level 1 while its progress is not saved yet.
bool GuideStepElevenUnsaved() {
  DataManager* dm = DataManager::Instance();
  return Guide() && Guide()->guiteIndex == 11 && dm && !dm->playerData.isSaveIndex;
}

void SetFinger(bool shown) {
  if (NewPlayerGuideManger* g = Guide())
    if (engine::RectTransform* finger = g->finger.get()) finger->gameObject().SetActive(shown);
}

// The offsets of largest magnitude: the shapes reach only left (x -1) and up (y 1, 2).
std::pair<int, int> Reach(const std::vector<TowersItem::JudgePos>& shape) {
  // Starting from the anchor, an empty shape reaches (0, 0), and offsets (0, 0), (-1, 0), (-1, 1)
  // give (-1, 1). The sign is kept because CoverPosition needs the direction; CoverSize takes the
  // magnitude.
  int x = 0, y = 0;
  for (const TowersItem::JudgePos& p : shape) {
    if (std::abs(p.x) > std::abs(x)) x = p.x;
    if (std::abs(p.y) > std::abs(y)) y = p.y;
  }
  return {x, y};
}

}  // namespace

void UnlockItem::OnCreate() {
  if (!ItemsParent) ItemsParent = transform().Find("ItemsParent");
  if (!showImage) showImage = transform().Find("ItemsParent/showImage");
  if (!ItemsParent) engine::log::Error("cell piece {} has no \"ItemsParent\"", gameObject().name());
  dragEvent = GetComponent<DragEvent>();
  if (DragEvent* drag = dragEvent.get()) {
    // The hooks hold a Ref rather than a raw pointer, so one that fires after the piece is gone
    // does nothing.
    engine::Ref<UnlockItem> self(this);
    auto hook = [self](void (UnlockItem::*handler)()) {
      return [self, handler] {
        if (UnlockItem* piece = self.get()) (piece->*handler)();
      };
    };
    drag->DragEndCallback = hook(&UnlockItem::DragEndCallback);
    drag->DragCallback = hook(&UnlockItem::DragCallback);
    drag->DragBeginCallback = hook(&UnlockItem::DragBeginCallback);
    drag->PointClick = hook(&UnlockItem::PointClick);
  }
  isEndDrag = true;
  // Must come before ItemsParent is placed, since it works out the ItemsParentVet used there.
  SetSeatOccupy();
  if (engine::Transform* items = ItemsParent.get()) items->SetLocalPosition({ItemsParentVet.x, ItemsParentVet.y, 0});
}

void UnlockItem::OnDestroy() {
  if (DragEvent* drag = dragEvent.get()) {
    drag->DragEndCallback = nullptr;
    drag->DragCallback = nullptr;
    drag->DragBeginCallback = nullptr;
    drag->PointClick = nullptr;
  }
}

// Derives both the covered offsets and the tray offset of the pictures from towersItemSeatType, so
// a later change of the type needs another call. The tray offset is dropped while the piece is
// lifted or placed and restored by a glide with isRenturnPool.
void UnlockItem::SetSeatOccupy() {
  judgePos = TowersItem::ShapeOf(towersItemSeatType);
  switch (towersItemSeatType) {
    case SeatType::None:
    case SeatType::OneSeat: ItemsParentVet = {0, 0}; break;
    case SeatType::Horizontal: ItemsParentVet = {220, 0}; break;
    case SeatType::Vertical: ItemsParentVet = {0, -110}; break;
    case SeatType::ThreeSeatI: ItemsParentVet = {0, -220}; break;
    case SeatType::ThreeSeatL:
    case SeatType::ThreeSeat7:
    case SeatType::ThreeSeatJ:
    case SeatType::FourSeat: ItemsParentVet = {220, -110}; break;
  }
}

// A shape reaching (-1, 1) gets 220 + 235 = 455 each way; one reaching two cells up is 220 + 470 =
// 690 tall.
Vec2 UnlockItem::CoverSize(const std::vector<TowersItem::JudgePos>& shape) {
  auto [x, y] = Reach(shape);
  return {kCoverCell + kCoverStep * float(std::abs(x)), kCoverCell + kCoverStep * float(std::abs(y))};
}

// Half a cell per step towards the reach: (-1, 1) gives (-110, 110), and a single cell stays at
// (0, 0).
Vec2 UnlockItem::CoverPosition(const std::vector<TowersItem::JudgePos>& shape) {
  auto [x, y] = Reach(shape);
  return {kCoverHalf * float(x), kCoverHalf * float(y)};
}

void UnlockItem::SetAdLock() {
  // Set before the cover is made, so a piece whose cover cannot be loaded still asks for the
  // video.
  isLock = true;
  // A repeated call keeps the cover already there instead of stacking a second one.
  if (lockImage) return;
  GameManager* gm = GameManager::Instance;
  engine::Transform* parent = ItemsParent ? ItemsParent.get() : &transform();
  const std::string path = fmt::format("TowerItemLock/GeZiLock/{}", TowersItem::SeatTypeName(towersItemSeatType));
  engine::GameObject* cover = gm ? gm->GetGameObjectResource(FactoryType::GameFactory, path, parent) : nullptr;
  if (!cover) {
    engine::log::Warning("cell piece {}: no lock cover {}; it is locked without one", gameObject().name(), path);
    return;
  }
  // Sized from judgePos, so SetSeatOccupy has to have run for the current seat type.
  engine::RectOf(*cover).SetSizeDelta(CoverSize(judgePos));
  const Vec2 at = CoverPosition(judgePos);
  cover->transform().SetLocalPosition({at.x, at.y, 0});
  cover->transform().SetLocalScale(Vec3::one() * kCoverScale);
  lockImage = cover;
}

void UnlockItem::Unlock() {
  isLock = false;
  if (engine::GameObject* cover = lockImage.get()) cover->world().Destroy(cover);
  lockImage.reset();
}

void UnlockItem::OpenVideoOffer(std::function<void(bool)> onResult) {
  VideoPanel* panel = VideoPanel::Create("cell piece " + gameObject().name());
  if (!panel) {
    // Answered at once when no pop-up can be made, so a dropped locked piece still goes back to
    // the tray instead of waiting.
    onResult(false);
    return;
  }
  panel->InitPanel(&gameObject(), std::move(onResult));
}

void UnlockItem::PointClick() {
  if (!isLock) return;
  // The answer can come much later, when the piece may no longer exist, so it is looked up again
  // then.
  engine::Ref<UnlockItem> self(this);
  OpenVideoOffer([self](bool watched) {
    if (UnlockItem* piece = self.get(); piece && watched) piece->Unlock();
  });
}

bool UnlockItem::EditModeOpen() const {
  ZonePool_Move* mode = zonePool_Two.get();
  return mode && mode->IsOpen();
}

void UnlockItem::OpenEditMode() {
  if (ZonePool_Move* mode = zonePool_Two.get())
    mode->Init();
  else
    engine::log::Error("cell piece {} has no edit mode to open", gameObject().name());
}

void UnlockItem::DragBeginCallback() {
  // A glide still running would keep writing the position and fight the finger.
  if (move_) StopRoutine(move_);
  move_ = {};
  isEndDrag = false;
  // Cells listening to this event drop their link to the piece and lock again; clearStorgeItem
  // below does the same from the piece's own list and empties it.
  GameAction::RemoveItemPool.Raise(&transform());
  if (!EditModeOpen()) {
    OpenEditMode();
    // Runs only when this lift opened edit mode, so a lift inside an open edit leaves finger and
    // button as they are.
    if (GuideStepElevenUnsaved()) {
      SetFinger(false);
      if (ZonePool_Move* mode = zonePool_Two.get())
        if (engine::Button* sure = mode->sureBtn.get()) sure->gameObject().SetActive(false);
    }
  }
  clearStorgeItem();
  // With the tray offset gone, the anchor cell's centre lies on the piece's own origin, which is
  // the point that Occupy moves onto a cell.
  if (engine::Transform* items = ItemsParent.get()) items->SetLocalPosition({0, 0, 0});
  DragEvent* drag = dragEvent.get();
  // The pictures have just jumped by the tray offset, so the grab gap takes up the same distance
  // at tray scale: a Horizontal piece adds 0.64 * 220 = 140.8 to x. A piece lifted from the grid
  // still has enterMainZone and had no tray offset to make up for.
  if (drag && drag->isStayGap && !enterMainZone) {
    drag->GapPos.x += kTrayScale * ItemsParentVet.x;
    drag->GapPos.y += kTrayScale * ItemsParentVet.y;
  }
  GameAction::DargMask.Raise(true);
}

void UnlockItem::DragCallback() { SetZoneItemShow(); }

void UnlockItem::DragEndCallback() {
  // Has to be set before SetZoneItemShow, which would otherwise only preview the drop.
  isEndDrag = true;
  if (!isLock) {
    SetZoneItemShow();
    return;
  }
  engine::Ref<UnlockItem> self(this);
  OpenVideoOffer([self](bool watched) {
    UnlockItem* piece = self.get();
    if (!piece) return;
    if (watched) {
      // The lock goes first, then the drop is judged as usual; a watched video does not promise a
      // fitting place, and the piece may still return to the tray, now unlocked.
      piece->Unlock();
      piece->SetZoneItemShow();
      return;
    }
    // A declined offer ends the drag as a misplaced drop does, and the lock stays on.
    GameAction::EndingDarg.Raise();
    piece->ReturnToPool(true);
  });
}

void UnlockItem::SetZoneItemShow() {
  ZonePool_Move* mode = zonePool_Two.get();
  // Measured from showImage where there is one, so the choice of cell follows the picture rather
  // than the piece's origin.
  ZoneItem* nearest = mode ? mode->NearestCell(showImage ? showImage->position() : transform().position()) : nullptr;
  if (!nearest) {
    GameAction::EndingDarg.Raise();
    // While dragging, having no near cell only ends the preview; the piece is sent back on a drop
    // alone.
    if (isEndDrag) ReturnToPool(true);
    return;
  }
  if (isCanBuild(nearest))
    ShowGreenZone(nearest);
  else
    ShowRedZone(nearest);
}

bool UnlockItem::isCanBuild(const ZoneItem* cell) const {
  ZonePool_Move* mode = zonePool_Two.get();
  if (!cell || !mode) return false;
  for (const TowersItem::JudgePos& offset : judgePos) {
    // Offsets are added to the anchor's indices: anchor (0, 3) with offset (-1, 0) asks for (-1,
    // 3), so OnGrid is consulted before CellAt.
    const ZonePool::ItemPos p{cell->pos.xIndex + offset.x, cell->pos.yIndex + offset.y};
    const ZoneItem* there = ZonePool::OnGrid(p) ? mode->CellAt(p) : nullptr;
    // One missing, already unlocked or area-block cell refuses the whole shape.
    if (!there || there->moveUnlockItem || there->isUnLock) return false;
  }
  return true;
}

std::vector<ZoneItem*> UnlockItem::CoveredCells(const ZoneItem* cell) const {
  std::vector<ZoneItem*> cells;
  ZonePool_Move* mode = zonePool_Two.get();
  if (!cell || !mode) return cells;
  // Cells that are not found are left out, so a red preview near the edge shows just the part of
  // the shape that exists.
  for (const TowersItem::JudgePos& offset : judgePos)
    if (ZoneItem* c = mode->CellAt({cell->pos.xIndex + offset.x, cell->pos.yIndex + offset.y})) cells.push_back(c);
  return cells;
}

void UnlockItem::Occupy(ZoneItem* cell) {
  // Old cells are released before new ones are taken; afterwards storgeItem would hold both sets
  // and the new ones would be released too.
  clearStorgeItem();
  for (ZoneItem* c : CoveredCells(cell)) {
    c->isUnLock = true;
    storgeItem.emplace_back(c);
    c->unlockItem = this;
  }
  // Only the anchor becomes the main cell, although the other covered cells also point to this
  // piece.
  cell->SetIsMainItem(true);
  enterMainZone = cell;
  const Vec3 at = cell->transform().position();
  SetPosition(at.x, at.y, false, nullptr);
  // The glide started above works in world positions, so its target holds under the new parent.
  if (engine::Transform* layer = MoveZonePool.get()) transform().SetParent(layer, true);
  GameAction::EndingDarg.Raise();
}

void UnlockItem::ShowGreenZone(ZoneItem* cell) {
  if (!cell) return;
  if (!isEndDrag) {
    GameAction::ShowGreenItem.Raise(CoveredCells(cell));
    return;
  }
  // The guide starts before the cells are taken; it does nothing outside its step.
  ShowGuitZongPooMove();
  Occupy(cell);
}

void UnlockItem::ShowRedZone(ZoneItem* cell) {
  if (!isEndDrag) {
    GameAction::ShowRedItem.Raise(CoveredCells(cell));
    return;
  }
  GameAction::EndingDarg.Raise();
  ReturnToPool(true);
}

void UnlockItem::clearStorgeItem() {
  for (const engine::Ref<ZoneItem>& ref : storgeItem)
    if (ZoneItem* cell = ref.get()) {
      cell->unlockItem.reset();
      cell->isUnLock = false;
    }
  storgeItem.clear();
}

void UnlockItem::ReturnToPool(bool isNotThing) {
  // A piece with no anchor is taken to be in the tray already, so nothing happens unless the
  // return is forced.
  if (!enterMainZone && !isNotThing) return;
  clearStorgeItem();
  enterMainZone.reset();
  GameAction::ItemReturnToPool.Raise(&transform());
}

void UnlockItem::ToGreenZone(ZoneItem* cell) {
  if (!cell) {
    engine::log::Error("cell piece {} was restored onto no cell; it stays in the tray", gameObject().name());
    return;
  }
  isEndDrag = false;
  GameAction::RemoveItemPool.Raise(&transform());
  // The edit grid is looked up after this, so that a closed edit mode is opened first.
  if (!EditModeOpen()) OpenEditMode();
  ZonePool_Move* mode = zonePool_Two.get();
  // A board cell stands for the edit-grid cell at its place.
  ZoneItem* gridCell = mode ? mode->CellAt(cell->pos) : nullptr;
  clearStorgeItem();
  if (Guide() && Guide()->guiteIndex == 11) SetFinger(false);
  if (!gridCell) {
    engine::log::Error("cell piece {}: the edit grid has no cell {},{}; it goes back to the tray", gameObject().name(),
                       cell->pos.xIndex, cell->pos.yIndex);
    ReturnToPool(true);
    return;
  }
  if (engine::Transform* items = ItemsParent.get()) items->SetLocalPosition({0, 0, 0});
  // Taken without isCanBuild, so the saved place is trusted as given.
  Occupy(gridCell);
}

void UnlockItem::SetPosition(float x, float y, bool isRenturnPool, std::function<void()> callback) {
  // One glide at a time; a second would pull the piece towards the older target.
  if (move_) StopRoutine(move_);
  move_ = StartRoutine(Move({x, y, 0}, isRenturnPool, std::move(callback)));
}

engine::Routine UnlockItem::Move(Vec3 target, bool isRenturnPool, std::function<void()> callback) {
  float elapsed = 0;
  const Vec3 itemsTarget = isRenturnPool ? Vec3{ItemsParentVet.x, ItemsParentVet.y, 0} : Vec3{0, 0, 0};
  while (elapsed < kGlideSeconds) {
    // Each frame moves from the current place, not the start, so the motion eases. In steps of
    // 0.05 s, t is 0, 0.25, 0.5, 0.75 and the distance left is 1, 0.75, 0.375 and about 0.09.
    const float t = std::clamp(elapsed / kGlideSeconds, 0.f, 1.f);
    if (engine::Transform* items = ItemsParent.get())
      items->SetLocalPosition(engine::Lerp(items->localPosition(), itemsTarget, t));
    transform().SetPosition(engine::Lerp(transform().position(), target, t));
    elapsed += gameObject().world().time().deltaTime;
    co_await engine::WaitNextFrame{};
  }
  // The loop leaves a remainder, so the exact target is set here.
  transform().SetPosition(target);
  if (engine::Transform* items = ItemsParent.get()) items->SetLocalPosition(itemsTarget);
  // Cleared before the callback, which may start another glide whose id must not be wiped.
  move_ = {};
  if (callback) callback();
}

void UnlockItem::ShowGuitZongPooMove() {
  if (!GuideStepElevenUnsaved()) return;
  ZonePool_Move* mode = zonePool_Two.get();
  MoveUnlockItem* block = mode ? mode->moveUnlockItem.get() : nullptr;
  // The demonstration starts at most once per piece, sweeping the block 100 units to the left.
  if (!isGuiteMove && block) {
    const Vec3 p1 = block->transform().position();
    StartRoutine(GuideMove(p1, p1 - Vec3{100, 0, 0}));
  }
  isGuiteMove = true;
}

engine::Routine UnlockItem::GuideMove(Vec3 p1, Vec3 p2) {
  if (NewPlayerGuideManger* g = Guide())
    if (engine::Text* text = g->desText.get()) text->text = "可以拖动格子改变位置";
  SetFinger(true);
  float t = 0;
  for (;;) {
    // Looked up again each frame, because the grid or block may vanish while the routine waits.
    ZonePool_Move* mode = zonePool_Two.get();
    MoveUnlockItem* block = mode ? mode->moveUnlockItem.get() : nullptr;
    if (!block || !block->isEndDrag) {
      SetFinger(false);
      co_return;
    }
    t += gameObject().world().time().deltaTime;
    const Vec3 at = engine::Lerp(p1, p2, std::clamp(t, 0.f, 1.f));
    block->transform().SetPosition(at);
    if (NewPlayerGuideManger* g = Guide())
      if (engine::RectTransform* finger = g->finger.get()) finger->transform().SetPosition(at);
    // A sweep lasts about one second, then jumps back to p1, until the block is gone or its
    // isEndDrag turns false.
    if (t > 1) t = 0;
    co_await engine::WaitEndOfFrame{};
  }
}
