/*
 * Jolts a node around its resting place while a shake is on, weakening each frame, and then puts
 * it back. Two GameAction events drive it: one stores strength and divisor, the other starts a
 * shake from the stored strength. Settings must therefore arrive before the trigger they are meant
 * for.
 */
#include "framework/ShakeMono.hpp"

#include "engine/log.hpp"
#include "framework/GameAction.hpp"

void ShakeMono::OnStart() {
  shake = setShake;
  // The resting place is taken once, so a later shake returns the node here even if other code has
  // moved it.
  originalPos = transform().localPosition();
  GameAction::CameraShake.Add(this, &ShakeMono::CameraShake);
  GameAction::SetCameraShake.Add(this, &ShakeMono::SetCameraShake);
}

void ShakeMono::OnUpdate() {
  if (shakeSwitch) BeginCameraShake();
}

void ShakeMono::OnDestroy() {
  GameAction::CameraShake.Remove(this, &ShakeMono::CameraShake);
  GameAction::SetCameraShake.Remove(this, &ShakeMono::SetCameraShake);
}

// A trigger during a shake restarts it at full strength; strengths do not add up.
void ShakeMono::CameraShake() {
  shakeSwitch = true;
  shake = setShake;
}

void ShakeMono::SetCameraShake(float shakeValue, float speedValue) {
  setShake = shakeValue;
  speed = speedValue;
}

void ShakeMono::BeginCameraShake() {
  // A divisor of 1 or less never brings the strength down: end at once instead of shaking for ever.
  if (!(speed > 1)) {
    if (!speedWarned_) {
      engine::log::Error("ShakeMono on {}: speed {} is not above 1, the shake is ended", gameObject().name(), speed);
      speedWarned_ = true;
    }
    EndShake();
    return;
  }
  const float x = random_.Range(-shake, shake);
  const float y = random_.Range(-shake, 0.0f);
  const float z = random_.Range(-shake, shake);
  transform().SetLocalPosition(originalPos + engine::Vec3{x, y, z});
  // With shake 1 and speed 2, the strengths used are 1, 0.5, 0.25, 0.125 and 0.0625. The next
  // would be 0.03125, below the limit, so the fifth offset is replaced by the resting place within
  // the same call.
  shake = shake / speed;
  if (shake < 0.05f) EndShake();
}

void ShakeMono::EndShake() {
  shake = 0;
  shakeSwitch = false;
  transform().SetLocalPosition(originalPos);
}
