#include "framework/EffectMono.hpp"

#include "engine/tween.hpp"

void EffectMono::OnStart() {
  StartRoutine(DestroyThis());
  if (MoveTrans) StartRoutine(waiToMove());
}

// Whoever waits on the callback (the build phase after a round box) must hear of the end even when
// the effect is destroyed before its time.
void EffectMono::OnDestroy() { RunCallbackOnce(); }

void EffectMono::RunCallbackOnce() {
  // Cleared before the call, so a callback that destroys the effect cannot run it twice.
  std::function<void()> callback = std::move(DestroyCallback);
  DestroyCallback = nullptr;
  if (callback) callback();
}

engine::Routine EffectMono::DestroyThis() {
  co_await engine::WaitForSeconds{LifeTime};
  RunCallbackOnce();
  if (!gameObject().destroyed()) gameObject().world().Destroy(&gameObject());
}

engine::Routine EffectMono::waiToMove() {
  co_await engine::WaitForSeconds{WaitTimeToMove};
  engine::Transform* node = MoveTrans.get();
  if (!node) co_return;
  engine::tween::Move(*node, aimPos, 0.5f);
  engine::tween::Scale(*node, 0.3f, 0.5f);
}
