/*
 * Feeds one finger at a time into the scene's event system as pointer input. The adapter attaches
 * the override to the event system's object, so that system has to exist before the adapter is
 * created.
 */
#include "platform/sdk/WXTouchInputAdapter.hpp"

#include "engine/log.hpp"
#include "engine/ui_input.hpp"

namespace Korvane {

void WXTouchInputOverride::OnTouchStart(int touchId, const engine::Vec2& screenPoint) {
  if (pointerTouch_) return;
  engine::EventSystem* events = engine::EventSystem::Current(gameObject().world());
  if (!events) return;
  // Claimed only when there is an event system; otherwise the later moves and end of this touch
  // are ignored.
  pointerTouch_ = touchId;
  events->PointerDown(screenPoint);
}

void WXTouchInputOverride::OnTouchMove(int touchId, const engine::Vec2& screenPoint) {
  if (pointerTouch_ != touchId) return;
  if (engine::EventSystem* events = engine::EventSystem::Current(gameObject().world())) events->PointerMove(screenPoint);
}

void WXTouchInputOverride::OnTouchEnd(int touchId, const engine::Vec2& screenPoint) {
  if (pointerTouch_ != touchId) return;
  // Freed before the lookup, so the next finger can take over even if the event system has gone.
  pointerTouch_.reset();
  if (engine::EventSystem* events = engine::EventSystem::Current(gameObject().world())) events->PointerUp(screenPoint);
}

void WXTouchInputAdapter::OnCreate() {
  engine::EventSystem* events = engine::EventSystem::Current(gameObject().world());
  if (!events) {
    engine::log::Error("#korvane sdk 创建：WXTouchInputOverride 失败");
    return;
  }
  // A second adapter reuses the override already there; two would each send the pointer events.
  if (!events->GetComponent<WXTouchInputOverride>()) events->gameObject().AddComponent<WXTouchInputOverride>();
  engine::log::Info("#korvane sdk 创建：WXTouchInputOverride 成功");
}

}  // namespace Korvane
