/*
 * Starts the effect's animation when enabled and at once schedules the object's removal for the
 * moment that animation ends.
 */
#include "battle/effects/Effect.hpp"

#include "engine/log.hpp"

void Effect::OnEnable() {
  engine::SkeletonGraphic* graphic = gameObject().GetComponentInChildren<engine::SkeletonGraphic>(true);
  skeletonGraphic = graphic;
  float duration = 0;
  if (graphic) {
    graphic->allowMultipleCanvasRenderers = true;
    graphic->SetEnabled(true);
    if (engine::TrackEntry* entry = graphic->SetAnimation(0, playing, false)) duration = entry->animationEnd();
  } else {
    engine::log::Warning("Effect on \"{}\" has no skeleton to play; it goes at once", gameObject().name());
  }
  // If no animation could be started, duration is still 0 and there is no wait.
  gameObject().world().Destroy(&gameObject(), duration);
}
