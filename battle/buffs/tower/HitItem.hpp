#pragma once
// One running boost of a support tower: the boosted tower, how long the boost has run and its
// marker. Ended, it takes the boost and the marker away.
#include "engine/world.hpp"

class TowerPersonalProperty;
class BaoCandiBaseBuff1;
class PepperBaseBuff;

class HitItem {
 public:
  engine::Ref<TowerPersonalProperty> target;
  // Game time the boost has run.
  float time1 = 0;
  // 8 for a timed boost, 100 for one that lasts until release.
  float overtime = 0;
  engine::Ref<engine::GameObject> effect;
  BaoCandiBaseBuff1* baoCandiBaseBuff1 = nullptr;
  PepperBaseBuff* pepperBaseBuff = nullptr;

  HitItem(TowerPersonalProperty* target, engine::GameObject* marker, float overtime, BaoCandiBaseBuff1* owner);
  HitItem(TowerPersonalProperty* target, engine::GameObject* marker, float overtime, PepperBaseBuff* owner);

  // Ages a timed boost by one frame of game time, unless the game is paused.
  void Tick();
  void End();

  static constexpr float kTimed = 8;
  static constexpr float kWholeWave = 100;
};
