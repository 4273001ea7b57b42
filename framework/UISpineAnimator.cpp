/*
 * Each enable starts a routine that waits, shows and animates the skeleton, then reports the end.
 * Disabling stops the routine, so a run cut short does not reach endCallback or the removal.
 */
#include "framework/UISpineAnimator.hpp"

#include "engine/log.hpp"
#include "engine/tween.hpp"

void UISpineAnimator::OnCreate() {
  skeletonGraphic = GetComponent<engine::SkeletonGraphic>();
  if (engine::SkeletonGraphic* g = skeletonGraphic.get())
    g->allowMultipleCanvasRenderers = !CloseAllowMultipleCanvasRenderers;
  else
    engine::log::Warning("UISpineAnimator on \"{}\" has no skeleton graphic", gameObject().name());
}

void UISpineAnimator::OnEnable() {
  // With an animation set, the graphic stays hidden until the start delay is over.
  if (engine::SkeletonGraphic* g = skeletonGraphic.get()) g->SetEnabled(!playing);
  playRoutine_ = StartRoutine(startPlayAnimator());
}

void UISpineAnimator::OnDisable() {
  StopRoutine(playRoutine_);
  playRoutine_ = {};
  if (engine::SkeletonGraphic* g = skeletonGraphic.get()) g->SetEnabled(false);
}

engine::Routine UISpineAnimator::startPlayAnimator() {
  co_await engine::WaitForSeconds{StartTime};
  float duration = 0;
  if (engine::SkeletonGraphic* g = skeletonGraphic.get()) {
    g->SetEnabled(true);
    if (playing)
      if (engine::TrackEntry* entry = g->SetAnimation(0, playing, isLoop)) duration = entry->animationEnd();
  }
  if (isScale) {
    transform().SetLocalScale(startScale);
    engine::tween::Scale(transform(), endtScale, ScaleTime);
  }
  // If no track started, duration is still 0. Looping and ScaleTime do not lengthen this wait.
  co_await engine::WaitForSeconds{duration};
  if (endCallback) endCallback();
  if (isDestory && !gameObject().destroyed()) gameObject().world().Destroy(&gameObject());
}
