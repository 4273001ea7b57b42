/*
 * Keeps markers on a monster's position every frame and removes them once the monster is gone.
 * PoisonSmall also steps through its animations: the appearance, the stay after 1 s, the loop 0.7
 * s later, and the end when Vanish is called. Its isDeath flag stops pending timers from playing
 * over the end animation. IceEffect only follows.
 */
#include "battle/effects/PoisonSmall.hpp"

#include "battle/monsters/MonsterPic.hpp"
#include "framework/TimerManager.hpp"

namespace {

engine::SkeletonGraphic* ChildGraphic(engine::GameObject& go, int index) {
  // A missing child gives null, which Play skips, so a marker with fewer children still follows
  // its monster.
  if (go.transform().childCount() <= index) return nullptr;
  return go.transform().GetChild(index)->gameObject().GetComponent<engine::SkeletonGraphic>();
}

}  // namespace

void PoisonSmall::Init(MonsterPic* monsterPic, int v) {
  monster = monsterPic;
  if (monsterPic) pos = monsterPic->transform().position();
  // Leaves both graphics unset and starts no timers.
  if (v == 0) return;
  skeletonGraphic_Appare = ChildGraphic(gameObject(), 0);
  skeletonGraphic_Stay = ChildGraphic(gameObject(), 1);
  for (auto* g : {skeletonGraphic_Appare.get(), skeletonGraphic_Stay.get()})
    if (g) g->allowMultipleCanvasRenderers = true;
  Play(skeletonGraphic_Appare, 0, false);
  // The timers can fire after the marker is destroyed, so they hold a Ref instead of this.
  engine::Ref<PoisonSmall> self = this;
  Singleton<TimerManager>::Instance().CreateTimer(1.0f, [self] {
    PoisonSmall* me = self.get();
    if (!me || me->isDeath) return;
    me->Play(me->skeletonGraphic_Stay, 1, false);
    Singleton<TimerManager>::Instance().CreateTimer(0.7f, [self] {
      if (PoisonSmall* again = self.get(); again && !again->isDeath) again->Play(again->skeletonGraphic_Stay, 2, true);
    });
  });
}

void PoisonSmall::Play(engine::Ref<engine::SkeletonGraphic>& graphic, size_t animation, bool loop) {
  if (engine::SkeletonGraphic* g = graphic.get(); g && animation < animations.size())
    g->SetAnimation(0, animations[animation], loop);
}

void PoisonSmall::OnUpdate() {
  // Done before the checks so that the marker holds its last known place on both early returns
  // below.
  transform().SetPosition(pos);
  MonsterPic* m = monster.get();
  if (!m) {
    Vanish(true);
    return;
  }
  if (m->isIdle) return;  // stays where the monster died until the monster is gone
  pos = m->transform().position();
  transform().SetPosition(pos);
}

void PoisonSmall::Vanish(bool monsterGone) {
  // OnUpdate calls this every frame once the monster is gone; without the guard the end animation
  // would restart each time.
  if (isDeath) return;
  isDeath = true;
  // With no stay graphic there is no end animation to wait for, so the marker goes at once. After
  // Des it still lasts the 0.5 s.
  if (!skeletonGraphic_Stay && monsterGone) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  Play(skeletonGraphic_Stay, 3, false);
  gameObject().world().Destroy(&gameObject(), 0.5f);
}

void PoisonSmall::Des() { Vanish(false); }

void IceEffect::Init(MonsterPic* monsterPic) {
  monster = monsterPic;
  // Reuses a CanvasGroup already on the object and adds one only when there is none.
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  canvasGroup = group ? group : &gameObject().AddComponent<engine::CanvasGroup>();
}

void IceEffect::OnUpdate() {
  MonsterPic* m = monster.get();
  if (!m) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  transform().SetPosition(m->transform().position());
}
