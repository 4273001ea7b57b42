/*
 * Runs the laser as a chain of timed routines: Attack picks a target and starts AnimShow, which
 * shows the charge, waits, then starts BullectShow for the damage and makes the two rays. Each
 * stage checks after its wait that the battle is still on and the target still alive, since either
 * can change meanwhile. One factor x, from cooldown and game speed, scales the charge and the rays
 * together. Going back to the build phase stops the whole chain.
 */
#include "battle/towers/DoubleChangAndHumble.hpp"

#include <algorithm>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/projectiles/MissileBullect.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace {
constexpr float kMuzzleShift = 100.0f;
// Charge and ray lengths hold at x = 1 and are divided by x when used.
constexpr float kChargeSeconds = 1.8f;
constexpr float kRaySeconds = 2.1f;
constexpr float kHitAfterRay = 0.1f;
constexpr const char* kBone = "kongzhi";

// Falls back to normal speed when there is no controller.
float GameSpeed() { return GameController::Instance ? GameController::Instance->gameSpeed : 1.0f; }

// A one-shot effect from the factory under the effect pool, gone after its seconds.
engine::GameObject* TimedEffect(const char* name, const engine::Vec3& at, float timeScale, float seconds) {
  GameController* gc = GameController::Instance;
  if (!gc) return nullptr;
  engine::GameObject* go = gc->GetGameObjectResource(name, gc->EffectPool.get());
  if (!go) return nullptr;
  go->transform().SetPosition(at);
  // The animation speed and the lifetime are set separately, so callers pass seconds already
  // divided by the same factor.
  if (auto* s = go->GetComponentInChildren<engine::SkeletonComponent>(true)) s->timeScale = timeScale;
  go->world().Destroy(go, seconds);
  return go;
}
}  // namespace

void DoubleChangAndHumble::InitValue(const ::battleTowersExcelItem& item) {
  HybridizeTowerPeosonalProperty::InitValue(item);
  atkPos1 = transform().Find("athPos1");
  atkPos2 = transform().Find("athPos2");
  for (engine::Transform* muzzle : {atkPos1.get(), atkPos2.get()})
    if (muzzle) muzzle->SetPosition(muzzle->position() - engine::Vec3{kMuzzleShift, 0, 0});
  index = 0;
  chanceBuffIDs.push_back(kBulletBuff);
  bone = two ? two->FindBone(kBone) : nullptr;
  bone2 = four ? four->FindBone(kBone) : nullptr;
  // The flag keeps a repeated set-up from subscribing twice and tells OnDestroy whether there is a
  // handler to remove.
  if (!subscribed_) {
    GameAction::BeginToBattle.Add(this, &DoubleChangAndHumble::SetFirst);
    subscribed_ = true;
  }
}

// The hybrid base calls this virtual method from its InitValue, so the 3.9 s floor replaces the
// general 0.4 s one from the first set-up on.
void DoubleChangAndHumble::ResetValue() { ResetHybridValue(kCooldownFloor); }

void DoubleChangAndHumble::SetFirst() {
  // The tower hangs under an image node, which hangs under the piece; the piece is what must
  // become the last sibling, as later siblings are drawn on top.
  engine::Transform* image = transform().parent();
  engine::Transform* piece = image ? image->parent() : nullptr;
  if (piece) piece->SetAsLastSibling();
}

bool DoubleChangAndHumble::InBattle() {
  GameController* gc = GameController::Instance;
  return gc && !gc->gameover() && !gc->isBuilding;
}

void DoubleChangAndHumble::Attack() {
  if (!Desert) return;
  // The laser hits the target chosen at the moment of the shot.
  GetDesert();
  if (!isAtk) AtkMonster();
}

void DoubleChangAndHumble::AtkMonster() {
  if (Desert) StartRoutine(AnimShow());
}

float DoubleChangAndHumble::FiringCooldown() const {
  // Speed picks can take attackCD to zero or below; the shot still waits the firing floor, and
  // a time scale from the bare value would be endless or negative.
  return std::max(attackCD, FiringFloor());
}

engine::Routine DoubleChangAndHumble::AnimShow() {
  // At a cooldown of 3.9 s and speed 1, x is 1 and the charge lasts 1.8 s; at speed 2, x is 2 and
  // it lasts 0.9 s. The value is kept for the whole shot, so a speed change during the charge
  // affects only the next one.
  const float x = kCooldownFloor / FiringCooldown() * GameSpeed();
  CreatXuLiEffect(x);
  co_await engine::WaitForSeconds{kChargeSeconds / x};
  // A charge that ends after the wave makes no ray.
  if (!InBattle()) co_return;
  // A target lost during the charge is replaced once; if the new choice is not alive either, the
  // shot ends without sound, rays or damage.
  if (!IsLiveTarget(Desert.get())) GetDesert();
  if (!IsLiveTarget(Desert.get())) co_return;
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("激光发射", 1);
  // The hit routine waits before it does anything, so the rays made on the next line appear ahead
  // of the damage.
  StartRoutine(BullectShow());
  CreatRay(x);
}

engine::Routine DoubleChangAndHumble::BullectShow() {
  // This delay is not divided by x, unlike the charge and the ray lifetime.
  co_await engine::WaitForSeconds{kHitAfterRay};
  if (!InBattle()) co_return;
  // The ray's target may have died since: the hit goes to a new choice, or nowhere.
  if (!IsLiveTarget(Desert.get())) GetDesert();
  engine::Transform* target = Desert.get();
  if (!IsLiveTarget(target)) co_return;
  MonsterPic* monster = target->gameObject().GetComponent<MonsterPic>();
  // Rolled at the moment of the hit, not at the charge. The cast drops the fraction towards zero,
  // so 57.9 becomes 57 and -57.9 becomes -57. Both rays together deal this one hit, and the same
  // whole number goes to the monster and to the TranslateHit event.
  const int v = int(CalculateAttackValue());
  monster->HitWhitBuffId(v, chanceBuffIDs);
  GameAction::TranslateHit.Raise(RowType(), v);
}

void DoubleChangAndHumble::CreatXuLiEffect(float x) {
  if (!Desert) return;
  // The charge effects last exactly as long as AnimShow waits, so they vanish as the rays start.
  const float seconds = kChargeSeconds / x;
  if (engine::Transform* p = atkPos1.get()) TimedEffect("TowerAtkEffect/One", p->position(), x, seconds);
  if (engine::Transform* p = atkPos2.get()) TimedEffect("TowerAtkEffect/Three", p->position(), x, seconds);
}

void DoubleChangAndHumble::CreatRay(float x) {
  engine::Transform* target = Desert.get();
  // Pairs each ray effect with its muzzle; a missing muzzle or effect skips that ray and leaves
  // the other.
  const std::pair<const char*, engine::Transform*> rays[] = {{"TowerAtkEffect/Two", atkPos1.get()},
                                                              {"TowerAtkEffect/Four", atkPos2.get()}};
  for (const auto& [name, muzzle] : rays) {
    if (!muzzle) continue;
    engine::GameObject* ray = TimedEffect(name, muzzle->position() + engine::Vec3{0, 130, 0}, x, kRaySeconds / x);
    if (!ray) continue;
    auto* graphic = ray->GetComponentInChildren<engine::SkeletonComponent>(true);
    engine::SkeletonBone* b = graphic ? graphic->FindBone(kBone) : nullptr;
    if (b && target) {
      // The bone is set in the ray's own space, so the target's world position is converted first,
      // with z taken as 0. The factor then shrinks and mirrors it: a local (400, 200) becomes (-2,
      // -1).
      engine::Vec3 local = ray->transform().InverseTransformPoint({target->position().x, target->position().y, 0});
      b->SetLocalPosition(local * -0.005f);
    }
    ray->AddComponent<BoneTracking>().Init(target, b, graphic);
  }
}

void DoubleChangAndHumble::EnterBuilding() {
  // A shot still charging when the wave ends is dropped with the wave.
  StopAllRoutines();
  // A stopped routine never reaches its own reset of isAtk, and a flag left on would keep Attack
  // from starting a laser.
  isAtk = false;
  HybridizeTowerPeosonalProperty::EnterBuilding();
}

void DoubleChangAndHumble::OnDestroy() {
  if (subscribed_) GameAction::BeginToBattle.Remove(this, &DoubleChangAndHumble::SetFirst);
  subscribed_ = false;
}

void DoubleChangAndHumble::SetAnimSpeed(float x) {
  for (engine::SkeletonGraphic* s : {left1.get(), left2.get(), right1.get(), right2.get()})
    if (s) s->timeScale = x;
}

engine::Transform* DoubleChangAndHumble::GetDesertWithBullet() {
  GetDesert();
  return Desert.get();
}

engine::Routine DoubleChangAndHumble::AtkAnim() {
  isAtk = true;
  const float x = 2.3f / FiringCooldown() * GameSpeed();
  SetAnimSpeed(x);
  const bool left = index % 2 == 0;
  engine::SkeletonGraphic* first = left ? left1.get() : right1.get();
  engine::SkeletonGraphic* second = left ? left2.get() : right2.get();
  auto show = [&](engine::SkeletonGraphic* s) {
    if (!s) return;
    s->gameObject().SetActive(true);
    if (!animations.empty()) s->SetAnimation(0, animations.front(), false);
  };
  show(first);
  co_await engine::WaitForSeconds{1.0 / x};
  show(second);
  co_await engine::WaitForSeconds{0.8 / x};
  engine::Transform* muzzle = left ? atkPos1.get() : atkPos2.get();
  GameController* gc = GameController::Instance;
  if (InBattle() && gc && muzzle && Desert) {
    if (engine::GameObject* go = gc->GetGameObjectResource("TowerAtkEffect/Missile", gc->EffectPool.get()))
      if (auto* missile = go->GetComponent<MissileBullect>())
        missile->Init(CalculateAttackValue(), Desert.get(), muzzle, chanceBuffIDs, RowType(), this);
  }
  isAtk = false;
  index += 1;
  co_await engine::WaitForSeconds{0.5 / x};
  for (engine::SkeletonGraphic* s : {first, second})
    if (s) s->gameObject().SetActive(false);
}

void BoneTracking::Init(engine::Transform* target, engine::SkeletonBone* b2, engine::SkeletonComponent* graphic) {
  desert = target;
  bone = b2;
  skeletonGraphic = graphic;
  pos = {};
}
