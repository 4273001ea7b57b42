#include "board/LightningLink.hpp"

void LightningLink::Initialized(engine::Transform* one, engine::Transform* two) {
  skeletonGraphic = GetComponent<engine::SkeletonGraphic>();
  onePar = one;
  twoPar = two;
  if (controlOne && one) controlOne->SetPosition(one->position());
  if (controlTwo && two) controlTwo->SetPosition(two->position());
  if (skeletonGraphic) skeletonGraphic->SetAnimation(0, animationAsset, true);
  StartRoutine(ShowNextFrame());
}

// The template starts see-through, so the bolt never shows before its ends are in place. The
// skeleton graphic has no colour of its own here; its canvas group carries the opacity.
engine::Routine LightningLink::ShowNextFrame() {
  co_await engine::WaitNextFrame{};
  if (auto* group = GetComponent<engine::CanvasGroup>()) group->alpha = 1;
}

void LightningLink::OnUpdate() {
  if (controlOne && onePar) controlOne->SetPosition(onePar->position());
  if (controlTwo && twoPar) controlTwo->SetPosition(twoPar->position());
}
