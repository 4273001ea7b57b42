#pragma once
// The cannon hybrid's shell: made on the cannon's firing event, it waits for the launch event,
// turns its picture towards the target in 0.5 s and closes in on it in 0.25 s of game time,
// however far it is.
#include "engine/math.hpp"
#include "engine/physics2d.hpp"
#include "engine/world.hpp"

class TowerPersonalProperty;

class Shell : public engine::Component, public engine::TriggerHandler2D {
 public:
  engine::Ref<engine::Transform> desert;
  // Negative marks a critical hit.
  float value = 0;
  float time1 = 0;
  // 0 waiting for the launch, 1 turning, 2 tracking.
  int state = 0;
  // The firing cannon: its target choice finds a new target, its buff ids go with the hit.
  engine::Ref<TowerPersonalProperty> tangYiDaPaoTowerProperty;
  engine::Vec3 rawRight;
  engine::Vec3 targetRight;
  engine::Vec3 starPos;
  bool isOne = false;

  void Init(engine::Transform* desert, float v, TowerPersonalProperty* tangYiDaPaoTowerProperty);
  // The launch; only a waiting shell reacts.
  void ChanceState();

  void OnUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnDestroy() override;

 private:
  engine::Transform* Picture() const;
  // Points the picture's up axis at the target and records that turn, the short way round.
  void AimAt(engine::Transform& target);
  void Remove();
  bool subscribed_ = false;
};
