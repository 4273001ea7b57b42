/*
 * Flies a projectile at one target and settles its damage on contact. Each OnUpdate first asks
 * StepGuards, and only a true answer lets MoveToTarget and SpinImage run, since they use the
 * controller, and the move also the target, without checking them. The hit arrives separately
 * through OnTriggerEnter2D, which damages the monster, reports to the damage meter and ends in
 * DestoryBullect. That hand-back clears targetTrans, so later updates and contacts do nothing.
 */
#include "battle/projectiles/Bullect.hpp"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "battle/effects/HitAudioSource.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"

namespace {

// A one-shot sound object for the clip, at a place when one is given.
void PlayOnce(const engine::AudioClip* clip, const engine::Transform* at) {
  GameController* gc = GameController::Instance;
  engine::GameObject* go = gc ? gc->GetGameObjectResource("HitAudioSource") : nullptr;
  if (!go) return;
  HitAudioSource* one = go->GetComponent<HitAudioSource>();
  if (!one) one = &go->AddComponent<HitAudioSource>();
  one->InitClip(clip);
  if (at) go->transform().SetPosition(at->position());
}

}  // namespace

int Bullect::HitValue(float v) {
  if (std::isnan(v)) return 0;
  // As a float, 2147483647 rounds up to 2147483648, the first value too large for int, so whatever
  // reaches the cast fits: -12.7 becomes -12. Casting NaN or a value out of range would be
  // undefined.
  if (v >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return int(v);
}

int64_t Bullect::MeterValue(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2233720e18f) return std::numeric_limits<int64_t>::max();
  if (v <= -9.2233720e18f) return std::numeric_limits<int64_t>::min();
  return int64_t(v);
}

void Bullect::OnCreate() {
  isOne = false;
  BullectImage = transform().Find("Bullect");
  engine::AudioSource& s = gameObject().AddComponent<engine::AudioSource>();
  GameManager* gm = GameManager::Instance;
  if (gm && gm->audioSourceManager) s.volume = gm->audioSourceManager->GetVolume();
  GameController* gc = GameController::Instance;
  s.clip = audioClip ? audioClip : (gc ? gc->GetAudioClip("6普通装备普攻音效") : nullptr);
  source = &s;
  // The shot sounds on an object of its own, so it does not depend on the projectile, which may be
  // switched off before the clip ends.
  PlayOnce(s.clip, nullptr);
}

void Bullect::SetTuoWei(int TuoWeiQu) {
  if (isNotTuoWei) return;
  SetNamedTuoWei(fmt::format("Tuowei/TouWie{}", TuoWeiQu).c_str());
}

void Bullect::SetNamedTuoWei(const char* templateName) {
  GameController* gc = GameController::Instance;
  if (!gc) return;
  // A missing trail is logged by the factory; the projectile flies the same without one.
  if (engine::GameObject* trail = gc->GetGameObjectResource(templateName, &transform()))
    trail->transform().SetLocalPosition({0, 0, 0});
}

void FishBullect::SetTuoWei(int) { SetNamedTuoWei("Tuowei/TouWieFish"); }
void HumbleBullect::SetTuoWei(int) { SetNamedTuoWei("Tuowei/TouWieHumble"); }
void WatermelonBullect::SetTuoWei(int) { SetNamedTuoWei("Tuowei/TouWieWatermelon"); }

bool Bullect::StepGuards() {
  GameController* gc = GameController::Instance;
  if (!gc) return false;
  // The hand-back clears targetTrans, so unless the game is paused the call runs on into the
  // branch below, where a second hand-back does nothing, and returns false.
  if (gc->gameover()) DestoryBullect();
  if (gc->isPause()) return false;
  engine::Transform* target = targetTrans.get();
  // A projectile never changes its target: without it, it is spent.
  if (gc->isBuilding || !target || !target->gameObject().activeInHierarchy()) {
    DestoryBullect();
    return false;
  }
  return !handedBack_;
}

void Bullect::MoveToTarget() {
  const float gameSpeed = GameController::Instance->gameSpeed;
  // With moveSpeed 1000, a frame of 0.02 s and game speed 2, the step is 40 units.
  const float step = gameObject().world().time().deltaTime * float(moveSpeed) * gameSpeed;
  // Within one step it lands exactly on the target, so the contact cannot be missed; z follows.
  transform().SetPosition(engine::MoveTowards(transform().position(), targetTrans->position(), step));
}

void Bullect::SpinImage() {
  if (isNotRotation) return;
  if (engine::Transform* image = BullectImage.get()) image->RotateZ(GameController::Instance->gameSpeed * 6.0f);
}

void Bullect::OnUpdate() {
  if (!StepGuards()) return;
  MoveToTarget();
  const float angle = engine::Angle(transform().right(), targetTrans->position() - transform().position());
  if (angle > 15.0f) transform().SetRotationZ(angle);
  SpinImage();
}

void SpineBullet::OnUpdate() {
  if (!StepGuards()) return;
  MoveToTarget();
  const engine::Vec3 toTarget = targetTrans->position() - transform().position();
  // Beyond 200 units the right axis is set to point away from the target. That leaves an angle of
  // 180 degrees, so the turn is repeated each frame and follows the target; from 200 units inwards
  // the last direction is kept.
  if (engine::Angle(transform().right(), toTarget) > 15.0f && toTarget.Magnitude() > 200.0f)
    transform().SetRight(-toTarget);
  SpinImage();
}

void Bullect::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (!other.CompareTag("Monster") || !hit.activeInHierarchy()) return;
  if (&hit.transform() != targetTrans.get()) return;  // it passes through every other monster
  MonsterPic* monster = hit.GetComponent<MonsterPic>();
  if (monster && !isOne) {
    // Has to come before the hand-back, which clears the target whose position the effect takes.
    if (isHitEffect) CreateEffect();
    if (hitClip) PlayOnce(hitClip, &hit.transform());
    // A monster at zero health awaiting removal takes no damage, so the meter gets none.
    const bool alive = !monster->isIdle;
    monster->HitWhitBuffId(HitValue(attackValue), buffsId);
    if (alive) GameAction::TranslateHit.Raise(towerType, MeterValue(attackValue));
    isOne = true;
    if (type == 1)
      if (GameController* gc = GameController::Instance)
        if (engine::GameObject* fx = gc->GetGameObjectResource("Effect/TnagYiDaoPao", &hit.transform()))
          fx->transform().SetLocalPosition({-50, 50, 0});
  }
  // Also reached when the target carries no MonsterPic: touching the target spends the projectile
  // either way.
  DestoryBullect();
}

void Bullect::CreateEffect() {
  GameController* gc = GameController::Instance;
  if (!gc) return;
  // Nothing is put between path and the rest, so path must bring its own separator: "A/" at level
  // 3 gives "A/Effect/3".
  engine::GameObject* fx = gc->GetGameObjectResource(path + fmt::format("Effect/{}", towerLevel), gc->EffectPool.get());
  if (!fx) return;
  if (engine::Transform* target = targetTrans.get()) fx->transform().SetPosition(target->position());
}

void Bullect::DestoryBullect() {
  if (handedBack_) return;
  handedBack_ = true;
  targetTrans = nullptr;
  gameObject().SetActive(false);
  if (GameController* gc = GameController::Instance)
    gc->PushGameObjectToFactory(path + fmt::format("Bullect/{}", towerLevel), &gameObject());
  else
    gameObject().world().Destroy(&gameObject());
}
