/*
 * Init ties a hidden number to its monster, and Fly later shows it and runs two tween stages. Each
 * rise step goes through RiseStep, which reads the monster's position again so that the number
 * follows it. The callbacks hold a Ref, since the object may be gone when they run. Durations are
 * divided by the game speed read at the start of their stage.
 */
#include "battle/effects/HitHpBarFly.hpp"

#include "battle/monsters/MonsterPic.hpp"
#include "engine/tween.hpp"
#include "framework/GameController.hpp"
#include "menus/NewPlayerGuideManger.hpp"

namespace {
float GameSpeed() { return GameController::Instance ? GameController::Instance->gameSpeed : 1.0f; }
float WidthRation() { return NewPlayerGuideManger::instance ? NewPlayerGuideManger::instance->widthRation : 0.0f; }
float LengthRatio() { return NewPlayerGuideManger::instance ? NewPlayerGuideManger::instance->lengthRatio : 0.0f; }
}  // namespace

void HitHpBarFly::Init(MonsterPic* monster, int v) {
  time1 = 0;
  pos = transform().position();
  isGameIdle = false;
  monsterPic = monster;
  value = float(v);
  gameObject().SetActive(false);
}

void HitHpBarFly::RiseStep(float xOffset, float lift) {
  // A monster already handed back stands at the factory's origin until it is gone: keep the
  // last place it was seen at instead.
  if (MonsterPic* m = monsterPic.get(); m && m->gameObject().activeInHierarchy()) pos = m->transform().position();
  // With a lengthRatio of 1 the first stage lifts from 0 to 100 and the second from 100 to 180, so
  // the number does not jump between them.
  endPos = pos + engine::Vec3{xOffset, lift * LengthRatio(), 0};
  endPos.z = 0;
  transform().SetPosition(endPos);
}

void HitHpBarFly::Fly() {
  gameObject().SetActive(true);
  // Drawn once per flight, so the number keeps its column. The cast drops the fraction: -35 at a
  // ratio of 0.5 gives -17.
  const float xOffset = float(int(float(gameObject().world().random().Range(-60, 60)) * WidthRation()));
  engine::Ref<HitHpBarFly> self(this);
  engine::tween::Value(0, 2, 0.5f / GameSpeed(), [self, xOffset](float s) {
    if (HitHpBarFly* me = self.get()) {
      me->RiseStep(xOffset, s * 50);
      // Grows from 0 to 1.25 as s reaches 2; the next stage shrinks it to 0.8.
      me->transform().SetLocalScale(engine::Vec3::one() * (s / 1.6f));
    }
  })
      .SetLink(gameObject())
      .OnComplete([self, xOffset] {
        HitHpBarFly* me = self.get();
        if (!me) return;
        const float gameSpeed = GameSpeed();
        engine::tween::Scale(me->transform(), 0.8f, 0.5f / gameSpeed).OnComplete([self] {
          if (HitHpBarFly* gone = self.get()) gone->gameObject().world().Destroy(&gone->gameObject());
        });
        // Slightly shorter than the scale tween, whose completion destroys the object, so the rise
        // can finish first.
        engine::tween::Value(0, 2, 0.45f / gameSpeed, [self, xOffset](float s) {
          if (HitHpBarFly* me2 = self.get()) me2->RiseStep(xOffset, s * 40 + 100);
        }).SetLink(me->gameObject());
      });
}
