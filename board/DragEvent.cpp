/*
 * Feeds pointer and drag events into plugged-in callbacks, gated by GameController's isBuilding.
 * Two shared marks describe a running drag: the static selectTrans names the dragged object and
 * isDraging says a drag is on. Both are set when a drag begins and cleared when it ends or is
 * cancelled, and while an object is selected the other draggables ignore drags, clicks and
 * presses. A drag left without an end event is called off through the DargMask action, which sends
 * the piece back.
 */
#include "board/DragEvent.hpp"

#include "board/MoveUnlockItem.hpp"
#include "board/TowersItem.hpp"
#include "board/UnlockItem.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace {
bool Building() { return GameController::Instance && GameController::Instance->isBuilding; }
bool Draging() { return GameController::Instance && GameController::Instance->isDraging; }
void SetDraging(bool on) {
  if (GameController::Instance) GameController::Instance->isDraging = on;
}
}  // namespace

// No selection counts as free, so OnBeginDrag can claim it; during a drag just the holder passes.
bool DragEvent::Free() const {
  DragEvent* selected = selectTrans.get();
  return !selected || selected == this;
}

void DragEvent::SetRaycasts(bool on) {
  if (canvasGroup) canvasGroup->blocksRaycasts = on;
}

void DragEvent::OnStart() {
  canvasGroup = GetComponent<engine::CanvasGroup>();
  GameAction::DargMask.Add(this, &DragEvent::DargMaskCallbak);
}

void DragEvent::OnDestroy() {
  GameAction::DargMask.Remove(this, &DragEvent::DargMaskCallbak);
  if (selectTrans.get() == this) selectTrans.reset();
}

void DragEvent::OnBeginDrag(engine::PointerEventData& eventData) {
  if (!Building() || !Free()) return;
  selectTrans = this;
  SetDraging(true);
  if (isStayGap) {
    engine::Vec3 p = transform().position();
    GapPos = {p.x - eventData.position.x, p.y - eventData.position.y, p.z};
  }
  if (DragParent) transform().SetParent(DragParent.get());
  // With its raycasts off the dragged object no longer hides what lies under the pointer.
  SetRaycasts(false);
  if (DragBeginCallback) DragBeginCallback();
}

void DragEvent::OnDrag(engine::PointerEventData& eventData) {
  if (!Building() || !Free() || !Draging()) return;
  if (DragCallback) DragCallback();
  // Grabbed at pointer x 280 while standing at 300, the object keeps a gap of 20 and stands at 520
  // when the pointer reaches 500.
  engine::Vec2 gap = isStayGap ? engine::Vec2(GapPos) : engine::Vec2{};
  transform().SetPosition({eventData.position.x + gap.x, eventData.position.y + gap.y, 0});
  engine::Vec3 local = transform().localPosition();
  transform().SetLocalPosition({local.x, local.y, 0});
}

void DragEvent::OnEndDrag(engine::PointerEventData&) {
  if (!Building() || !Free() || !Draging()) return;
  // The selection goes before the callback and isDraging after it, so the callback runs with no
  // holder but still inside the drag.
  selectTrans.reset();
  if (DragEndCallback) DragEndCallback();
  SetRaycasts(true);
  SetDraging(false);
  // Nothing hangs any more, so no drag input's cancel finds anything to do.
  GameAction::DargMask.Raise(false);
}

void DragEvent::OnPointerClick(engine::PointerEventData&) {
  if (Building() && !selectTrans && PointClick) PointClick();
}

void DragEvent::OnPointerDown(engine::PointerEventData&) {
  if (Building() && !selectTrans && PointDownClick) PointDownClick();
}

void DragEvent::OnPointerUp(engine::PointerEventData&) {
  if (Building() && !selectTrans && PointUpClick) PointUpClick();
}

void DragEvent::DargMaskCallbak(bool obj) {
  if (obj || !Building() || !Free() || !Draging()) return;
  StartRoutine(CancelDrag());
}

engine::Routine DragEvent::CancelDrag() {
  co_await engine::WaitEndOfFrame{};
  // An end event in the same frame has cleared isDraging by now, leaving nothing to cancel. If
  // several draggables started this routine, the first one here clears the flag for the rest.
  if (!Draging()) co_return;
  SetDraging(false);
  SetRaycasts(true);
  GameAction::EndingDarg.Raise();
  if (DragEvent* selected = selectTrans.get()) {
    engine::GameObject& go = selected->gameObject();
    if (auto* piece = go.GetComponent<TowersItem>())
      piece->ReturnToPool(true);
    else if (auto* cellPiece = go.GetComponent<UnlockItem>())
      cellPiece->ReturnToPool(true);
    else if (auto* mover = go.GetComponent<MoveUnlockItem>())
      mover->ResetPosition();
  }
  selectTrans.reset();
}
