/*
 * Runs a missile through a rise and a homing flight, then applies its damage to the chosen target.
 * Init sets the target, the buffs and state 1; OnUpdate moves the missile and changes its state,
 * using time1 as the clock of the current state. When the target is lost, the owner supplies
 * another. OnTriggerEnter2D accepts contact with the current target alone.
 */
#include "battle/projectiles/MissileBullect.hpp"

#include <algorithm>

#include "battle/projectiles/Bullect.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

void MissileBullect::Init(float v, engine::Transform* target, engine::Transform* atkPos,
                          const std::vector<int>& chanceBuffIDs, int missileType, TowerPersonalProperty* owner) {
  auto* circle = GetComponent<engine::CircleCollider2D>();
  if (!circle) circle = &gameObject().AddComponent<engine::CircleCollider2D>();
  circle->radius = 30;
  value = v;
  desert = target;
  type = missileType;
  doubleChangAndHumble = owner;
  if (atkPos) transform().SetPosition(atkPos->position());
  starPos = transform().position();
  if (!skeleton) skeleton = gameObject().GetComponentInChildren<engine::SkeletonAnimation>(true);
  GameController* gc = GameController::Instance;
  if (engine::SkeletonAnimation* s = skeleton.get()) s->timeScale = gc ? gc->gameSpeed : 1.0f;
  // The ids are added to those already in buffsId, not put in their place.
  buffsId.insert(buffsId.end(), chanceBuffIDs.begin(), chanceBuffIDs.end());
  state = 1;
  time1 = 0;
  if (engine::SkeletonAnimation* s = skeleton.get(); s && animations.size() > 1) s->SetAnimation(0, animations[1], true);
}

void MissileBullect::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (!gc) return;
  engine::World& world = gameObject().world();
  if (gc->gameover()) world.Destroy(&gameObject());
  if (gc->isPause()) return;
  if (gc->isBuilding) {
    world.Destroy(&gameObject());
    return;
  }
  engine::Transform* target = desert.get();
  if (!target || !target->gameObject().activeInHierarchy()) {
    if (TowerPersonalProperty* owner = doubleChangAndHumble.get()) {
      // GetDesert makes the choice and Desert holds it. The missile stays where it is for this
      // frame, and without an owner it waits there.
      owner->GetDesert();
      desert = owner->Desert;
    }
    return;
  }
  const float gameSpeed = gc->gameSpeed;
  const float dt = world.time().deltaTime;
  time1 += dt * gameSpeed;
  if (state == 1) {
    // At game speed 1 the rise lasts about 1.167 s and covers some 233 units.
    transform().SetPosition(transform().position() + transform().up() * (200 * dt * gameSpeed));
    if (time1 > 1.167f / gameSpeed) {
      starPos = transform().position();
      state = 2;
      time1 = 0;
    }
  } else if (state == 2) {
    // The start stays fixed while the end follows the target, so the flight takes one second of
    // game time at any distance; at time1 0.5 the missile is halfway.
    transform().SetPosition(engine::Lerp(starPos, target->position(), std::clamp(time1, 0.0f, 1.0f)));
    transform().SetUp(target->position() - transform().position());
  } else if (state == 3) {
    if (time1 > 0.1f) state = 1;
  }
}

void MissileBullect::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (isOne || !other.CompareTag("Monster") || !hit.activeInHierarchy() || &hit.transform() != desert.get()) return;
  MonsterPic* monster = hit.GetComponent<MonsterPic>();
  if (!monster) return;
  gameObject().world().Destroy(&gameObject());
  const bool alive = !monster->isIdle;
  monster->HitWhitBuffId(Bullect::HitValue(value), buffsId);
  if (alive) GameAction::TranslateHit.Raise(type, Bullect::MeterValue(value));
  isOne = true;
}
