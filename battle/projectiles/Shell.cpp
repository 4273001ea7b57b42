/*
 * Takes a shell from waiting through a turn to a tracking flight, and deals its damage with a
 * blast. Init subscribes the shell to shellHide; when that is raised, ChanceState aims the picture
 * and starts the turn, and OnUpdate carries out the rest. The cannon is asked for a new target
 * when the old one goes, and for its buffs at the hit. The subscription must end in OnDestroy,
 * because the action outlives the shell.
 */
#include "battle/projectiles/Shell.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "battle/projectiles/Bullect.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "engine/skeleton.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace {

// Euler angles read as the engine of the original reports them: z in [0, 360).
engine::Vec3 Euler360(engine::Vec3 e) {
  // fmod keeps the sign, so -90 stays -90 and needs the added turn to become 270; 450 becomes 90.
  e.z = std::fmod(e.z, 360.0f);
  if (e.z < 0) e.z += 360.0f;
  return e;
}

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

}  // namespace

engine::Transform* Shell::Picture() const { return transform().childCount() > 0 ? transform().GetChild(0) : nullptr; }

void Shell::Init(engine::Transform* target, float v, TowerPersonalProperty* cannon) {
  desert = target;
  value = v;
  state = 0;
  tangYiDaPaoTowerProperty = cannon;
  if (engine::Transform* picture = Picture()) rawRight = Euler360(picture->localEulerAngles());
  if (!GetComponent<engine::CircleCollider2D>()) gameObject().AddComponent<engine::CircleCollider2D>();
  // A second Init must not subscribe again, since OnDestroy removes the handler once.
  if (!subscribed_) {
    GameAction::shellHide.Add(this, &Shell::ChanceState);
    subscribed_ = true;
  }
}

void Shell::AimAt(engine::Transform& target) {
  engine::Transform* picture = Picture();
  if (!picture) return;
  picture->SetUp(target.position() - picture->position());
  // Read back after SetUp, so the engine works out the angle; while turning, OnUpdate sets the
  // picture again from rawRight.
  targetRight = Euler360(picture->localEulerAngles());
  // With rawRight.z at 10 and the target at 300, the start becomes 370, so the picture turns 70
  // degrees back instead of 290 forward.
  if (targetRight.z > 180.0f) rawRight.z += 360.0f;
}

void Shell::ChanceState() {
  if (state != 0) return;
  // Without a target the state still moves on; the next running update then picks one and aims at
  // it.
  if (engine::Transform* target = desert.get()) AimAt(*target);
  time1 = 0;
  state = 1;
}

void Shell::Remove() { gameObject().world().Destroy(&gameObject()); }

void Shell::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (!gc) return;
  if (gc->gameover()) Remove();
  if (gc->isPause()) return;
  if (gc->isBuilding) {
    Remove();
    return;
  }
  // A shell waiting for the launch of a cannon that is gone would wait for ever.
  if (state == 0 && !tangYiDaPaoTowerProperty) {
    Remove();
    return;
  }
  engine::Transform* target = desert.get();
  if (!target || !target->gameObject().activeInHierarchy()) {
    // The cannon's own choice gives the next target (and counts as one of its choices).
    TowerPersonalProperty* cannon = tangYiDaPaoTowerProperty.get();
    if (cannon) cannon->GetDesert();
    engine::Transform* next = cannon ? cannon->Desert.get() : nullptr;
    if (!next) {
      Remove();
      return;
    }
    desert = next;
    // The recorded turn belonged to the old target, so it is taken anew; movement resumes with the
    // next update.
    AimAt(*next);
    return;
  }
  const float dt = gameObject().world().time().deltaTime * gc->gameSpeed;
  engine::Transform* picture = Picture();
  if (state == 1) {
    time1 += 2 * dt;
    const float t = Clamp01(time1);
    if (picture) picture->SetLocalEulerAngles(rawRight + (targetRight - rawRight) * t);
    if (time1 >= 1) {
      time1 = 0;
      state = 2;
      // Tracking measures its path from here, so the point is taken once, as the turn ends.
      starPos = transform().position();
      if (transform().childCount() > 1) transform().GetChild(1)->gameObject().SetActive(true);
    }
  } else if (state == 2) {
    time1 += 4 * dt;
    if (picture) picture->SetUp(target->position() - picture->position());
    // The end point is the target's present position: at time1 0.5 the shell is halfway between
    // starPos and wherever the target is now.
    transform().SetPosition(starPos + (target->position() - starPos) * Clamp01(time1));
  }
}

void Shell::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (isOne || !other.CompareTag("Monster") || !hit.activeInHierarchy() || &hit.transform() != desert.get()) return;
  MonsterPic* monster = hit.GetComponent<MonsterPic>();
  if (!monster) return;
  GameController* gc = GameController::Instance;
  if (gc) {
    if (engine::GameObject* mark = gc->GetGameObjectResource("Effect/TnagYiDaoPao", &hit.transform()))
      mark->transform().SetLocalPosition({-50, 50, 0});
    EffectManger* layers = EffectManger::instance.get();
    engine::Transform* front = layers ? layers->monsterFowaedPar.get() : nullptr;
    if (engine::GameObject* boom = gc->GetGameObjectResource("TowerAtkEffect/ShellBoom", front)) {
      boom->transform().SetPosition(hit.transform().position());
      // At game speed 2 the blast is removed after 1 s instead of 2, and its animation runs faster
      // by the same factor, so both stay in step.
      boom->world().Destroy(boom, 2.0f / gc->gameSpeed);
      if (auto* skeleton = boom->GetComponentInChildren<engine::SkeletonAnimation>(true))
        skeleton->timeScale *= gc->gameSpeed;
    }
  }
  // The cannon's buff ids as they are at the hit, not as they were at the launch.
  TowerPersonalProperty* cannon = tangYiDaPaoTowerProperty.get();
  const std::vector<int> buffs = cannon ? cannon->chanceBuffIDs : std::vector<int>{};
  // Read before the hit, so the damage that empties the monster's health is still reported.
  const bool alive = !monster->isIdle;
  monster->HitWhitBuffId(Bullect::HitValue(value), buffs);
  if (alive && cannon && cannon->battleTowersExcelItem)
    GameAction::TranslateHit.Raise(cannon->battleTowersExcelItem->Type, Bullect::MeterValue(value));
  isOne = true;
  Remove();
  if (!GameAction::CameraShake.empty()) GameAction::CameraShake.Raise();
  if (gc) gc->PlayEffectMusic("导弹爆炸", 1);
}

void Shell::OnDestroy() {
  if (subscribed_) GameAction::shellHide.Remove(this, &Shell::ChanceState);
  subscribed_ = false;
}
