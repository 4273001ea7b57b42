#include "framework/UISpineMono.hpp"

#include <algorithm>

#include "engine/log.hpp"

void UISpineMono::OnEnable() {
  if (!isRandomLoop) return;
  skeletonGraphic = GetComponent<engine::SkeletonGraphic>();
  if (engine::SkeletonGraphic* g = skeletonGraphic.get()) g->allowMultipleCanvasRenderers = true;
  loopRoutine_ = StartRoutine(randomLoopPlay());
}

void UISpineMono::OnDisable() {
  StopRoutine(loopRoutine_);
  loopRoutine_ = {};
}

engine::Routine UISpineMono::randomLoopPlay() {
  if (minTime < 0 || maxTime < 0)
    engine::log::Warning("UISpineMono on \"{}\": negative interval bounds {}..{} count as 0", gameObject().name(),
                         minTime, maxTime);
  for (;;) {
    // A wait of 0 still yields to the next frame, so bad bounds replay each frame instead of hanging.
    float wait = std::max(0.0f, gameObject().world().random().Range(minTime, maxTime));
    co_await engine::WaitForSeconds{wait};
    engine::SkeletonGraphic* g = skeletonGraphic.get();
    if (g && !animations.empty()) g->SetAnimation(0, animations[0], false);
  }
}

void UISpineMono::PlayAnimator(int index, bool isLoop, bool isSetCanvasRender) {
  if (!skeletonGraphic) {
    skeletonGraphic = GetComponent<engine::SkeletonGraphic>();
    if (engine::SkeletonGraphic* g = skeletonGraphic.get()) g->allowMultipleCanvasRenderers = isSetCanvasRender;
  }
  engine::SkeletonGraphic* g = skeletonGraphic.get();
  // A tower of quality 0 asks for index -1: nothing to play, like an index past the end.
  if (!g || index < 0 || index >= int(animations.size())) return;
  g->SetAnimation(0, animations[size_t(index)], isLoop);
}
