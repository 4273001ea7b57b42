#pragma once
// The end point of the monster path with its three hearts. An arrival costs one heart, a boss
// all of them; at none the run ends (endless) or the wave is rebuilt and the revive is offered.
#include <cstdint>

#include "engine/world.hpp"

class DesertBattlePlane;

class FinallyPoint : public engine::Component {
 public:
  static constexpr int32_t kHearts = 3;

  // Hearts left, never below 0.
  int32_t hp = 0;
  // The hearts before the last arrival; a revive restores them.
  int32_t resurrectionHp = 0;
  bool isAli = false;
  engine::Ref<DesertBattlePlane> desertBattlePlane;

  // A new battle: three hearts.
  void Init(DesertBattlePlane* desertBattlePlane);
  // Shows one heart icon per heart left.
  void UpdadeUI();
  // A monster of this quality arrived.
  void HitAValue(int quality);
  // The revive: the hearts before the fatal arrival, at least one.
  void Ref();
  int GetHp() const { return hp; }
  // Restores the hearts of a continued battle.
  void SetHp(int hp);

  // From the arrival that took the last heart until a revive, a restore or a new battle: the fall
  // is being handled and further arrivals change nothing.
  bool hasFallen() const { return fallen_; }

 private:
  bool fallen_ = false;
};
