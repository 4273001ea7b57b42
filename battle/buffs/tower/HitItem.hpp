#pragma once
// One running cooldown boost of a support tower on a board tower, with its marker.
#include "engine/world.hpp"

class TowerPersonalProperty;
class PepperBaseBuff;
class BaoCandiBaseBuff1;

class HitItem {
 public:
  static constexpr float kTimedBoost = 8;
  static constexpr float kWaveLongBoost = 100;

  engine::Ref<TowerPersonalProperty> target;
  // Game time the boost has run; only a timed boost ages.
  float time1 = 0;
  float overtime = kTimedBoost;
  engine::Ref<engine::GameObject> effect;
  BaoCandiBaseBuff1* baoCandiBaseBuff1 = nullptr;
  PepperBaseBuff* pepperBaseBuff = nullptr;

  HitItem(TowerPersonalProperty* target, engine::GameObject* effect, float overtime, PepperBaseBuff* owner);
  HitItem(TowerPersonalProperty* target, engine::GameObject* effect, float overtime, BaoCandiBaseBuff1* owner);

  void Update();
  // Takes the boost back from the target (all of its boost and crit bonus) and drops the marker.
  void End();
};
