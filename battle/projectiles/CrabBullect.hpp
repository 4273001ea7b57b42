#pragma once
// The thrown crab: flies to its landing point on the path and hits the first live monster it
// touches, in flight or after landing; gone at the end of the game or when the build phase
// begins.
#include <vector>

#include "engine/math.hpp"
#include "engine/physics2d.hpp"
#include "engine/world.hpp"

class CrabTowerProperty;

class CrabBullect : public engine::Component, public engine::TriggerHandler2D {
 public:
  // The thrower's bullet-buff ids as they were at the throw; while the thrower lives its own
  // list is read at the hit instead.
  std::vector<int> chanceBuffIDs;
  // Damage of this throw; negative marks a critical hit.
  int value = 0;
  engine::Ref<CrabTowerProperty> crab;
  bool isOne = false;
  // Where it was thrown to.
  engine::Vec3 pos;
  // The card's type, for the damage meter.
  int towerType = 0;

  void Init(const std::vector<int>& chanceBuffIDs, float v, CrabTowerProperty* crabTowerProperty);
  void OnUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static constexpr float kRadius = 100.0f;
};
