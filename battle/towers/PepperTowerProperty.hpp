#pragma once
// The pepper: a support tower that boosts one board tower after another.
#include "battle/towers/TowerPersonalProperty.hpp"

class PepperTowerProperty : public TowerPersonalProperty {
 public:
  bool IsSupportTower() const override { return true; }
};
