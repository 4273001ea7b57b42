#include "battle/Bullect.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "battle/MonsterPic.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace {
// Truncates toward zero, keeping out-of-range values at the ends of the int range.
int TruncToInt(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return int(v);
}
int64_t TruncToInt64(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720e18f) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2233720e18f) return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}
}  // namespace

void Bullect::OnCreate() {
  isOne = false;
  BullectImage = transform().Find("Bullect");
}

// The trail by quality lands with the projectile family; a projectile flies the same without one.
void Bullect::SetTuoWei(int /*TuoWeiQu*/) {}

void Bullect::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (!gc) return;
  if (gc->gameover()) DestoryBullect();
  if (gc->isPause()) return;
  engine::Transform* target = targetTrans.get();
  if (gc->isBuilding || !target || !target->gameObject().activeInHierarchy()) {
    DestoryBullect();
    return;
  }
  if (handedBack_) return;
  const float step = gameObject().world().time().deltaTime * float(moveSpeed) * gc->gameSpeed;
  const engine::Vec3 aim = target->position();
  // Within one step it lands exactly on the target, so the contact cannot be missed.
  transform().SetPosition(engine::MoveTowards(transform().position(), aim, step));
  float angle = engine::Angle(transform().right(), aim - transform().position());
  if (angle > 15.0f) transform().SetRotationZ(angle);
  if (!isNotRotation)
    if (engine::Transform* image = BullectImage.get()) image->RotateZ(gc->gameSpeed * 6.0f);
}

void Bullect::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (!other.CompareTag("Monster") || !hit.activeInHierarchy()) return;
  if (&hit.transform() != targetTrans.get()) return;  // it passes through every other monster
  MonsterPic* monster = hit.GetComponent<MonsterPic>();
  if (monster && !isOne) {
    monster->HitWhitBuffId(TruncToInt(attackValue), buffsId);
    GameAction::TranslateHit.Raise(towerType, TruncToInt64(attackValue));
    isOne = true;
  }
  DestoryBullect();
}

void Bullect::DestoryBullect() {
  if (handedBack_) return;
  handedBack_ = true;
  targetTrans = nullptr;
  gameObject().SetActive(false);
  if (GameController* gc = GameController::Instance)
    gc->PushGameObjectToFactory(path + fmt::format("Bullect/{0}", towerLevel), &gameObject());
  else
    gameObject().world().Destroy(&gameObject());
}
