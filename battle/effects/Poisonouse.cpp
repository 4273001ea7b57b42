/*
 * Init sizes a trigger circle and starts the appearance, which a timer turns into the loop after
 * 1.2 s. OnUpdate adds up the cloud's age, scaled by game speed, and starts the vanishing near the
 * end. Independently of that, the trigger callbacks pass colliders to HitMonster, which decides
 * whether they are hit.
 */
#include "battle/effects/Poisonouse.hpp"

#include "battle/monsters/MonsterPic.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/TimerManager.hpp"

void Poisonouse::Init(int hitBaiFenBi, float range, float currtTime) {
  engine::CircleCollider2D* c = GetComponent<engine::CircleCollider2D>();
  if (!c) c = &gameObject().AddComponent<engine::CircleCollider2D>();
  c->isTrigger = true;
  const float rote = GameController::Instance ? GameController::Instance->mapRote : 0.0f;
  // The range is divided by the map's scale: 300 at a mapRote of 1.5 gives a radius of 200.
  // Without a positive scale the range is used as it is, which avoids dividing by zero.
  c->radius = rote > 0 ? range / rote : range;
  circle = c;
  time1 = 0;
  currentTime = currtTime;
  hitValue = hitBaiFenBi;
  if (transform().childCount() > 0)
    skeletonGraphic = transform().GetChild(0)->gameObject().GetComponent<engine::SkeletonGraphic>();
  if (engine::SkeletonGraphic* g = skeletonGraphic.get()) g->allowMultipleCanvasRenderers = true;
  Play(0, false);
  // The cloud may be destroyed before the timer fires, and the Ref then reads as null.
  engine::Ref<Poisonouse> self = this;
  Singleton<TimerManager>::Instance().CreateTimer(1.2f, [self] {
    if (Poisonouse* me = self.get()) me->Play(1, true);
  });
}

void Poisonouse::Play(size_t animation, bool loop) {
  // An index beyond the list set in the editor is ignored, leaving the current animation running.
  if (engine::SkeletonGraphic* g = skeletonGraphic.get(); g && animation < animations.size())
    g->SetAnimation(0, animations[animation], loop);
}

void Poisonouse::OnUpdate() {
  time1 += gameObject().world().time().deltaTime * (GameController::Instance ? GameController::Instance->gameSpeed : 1.0f);
  // The last second is kept for vanishing: a lifetime of 5 starts it at 4 and the delayed Destroy
  // fills the rest. A lifetime of 1 or less starts it on the first update. The flag makes this
  // happen once.
  if (!isEnterDisAppear && time1 >= currentTime - 1) {
    isEnterDisAppear = true;
    Play(2, false);
    gameObject().world().Destroy(&gameObject(), 1.0f);
  }
}

void Poisonouse::HitMonster(engine::Collider2D& other) {
  // Other colliders can touch the trigger too, so anything without the tag, or already inactive,
  // is passed over before the component lookup.
  if (!other.CompareTag("Monster") || !other.gameObject().activeInHierarchy()) return;
  MonsterPic* m = other.gameObject().GetComponent<MonsterPic>();
  // A dead monster waiting for removal takes nothing, so the meter is credited nothing either.
  if (!m || m->isIdle) return;
  m->Hit(hitValue);
  GameAction::TranslateHit.Raise(8, hitValue);
}

void Poisonouse::OnTriggerEnter2D(engine::Collider2D& other) { HitMonster(other); }

void Poisonouse::OnTriggerStay2D(engine::Collider2D& other) {
  time2 += gameObject().world().time().deltaTime;
  if (time2 > 1) {
    HitMonster(other);
    time2 = 0;
  }
}
