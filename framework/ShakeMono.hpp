#pragma once
// Shakes its node when a shell hits: each frame the node jumps to a random offset around where it
// started (never upwards), and the strength is divided by `speed` until it is spent.
#include "engine/random.hpp"
#include "engine/world.hpp"

class ShakeMono : public engine::Component {
 public:
  float setShake = 0;
  float speed = 0;  // must be above 1 for a shake to end
  float shake = 0;
  bool shakeSwitch = false;
  engine::Vec3 originalPos;

  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void CameraShake();
  void SetCameraShake(float shakeValue, float speedValue);
  void BeginCameraShake();

 private:
  void EndShake();
  // The shake is cosmetic: its draws stay off the world's generator so they never change a battle.
  engine::Random random_;
  bool speedWarned_ = false;
};
