#include "board/UnlockItem.hpp"

#include <algorithm>
#include <utility>

#include "board/ZoneItem.hpp"
#include "framework/GameAction.hpp"

namespace {
constexpr float kGlideSeconds = 0.2f;
}

void UnlockItem::SetSeatOccupy() { judgePos = TowersItem::ShapeOf(towersItemSeatType); }

void UnlockItem::ReturnToPool(bool isNotThing) {
  if (!enterMainZone && !isNotThing) return;
  enterMainZone.reset();
  GameAction::ItemReturnToPool.Raise(&transform());
}

void UnlockItem::SetPosition(float x, float y, bool /*isRenturnPool: the picture's tray offset comes with the cell pieces*/,
                             std::function<void()> callback) {
  if (move_) StopRoutine(move_);
  move_ = StartRoutine(Move({x, y, 0}, std::move(callback)));
}

engine::Routine UnlockItem::Move(engine::Vec3 target, std::function<void()> callback) {
  float elapsed = 0;
  while (elapsed < kGlideSeconds) {
    transform().SetPosition(engine::Lerp(transform().position(), target, std::clamp(elapsed / kGlideSeconds, 0.f, 1.f)));
    elapsed += gameObject().world().time().deltaTime;
    co_await engine::WaitNextFrame{};
  }
  transform().SetPosition(target);
  move_ = {};
  if (callback) callback();
}
