#pragma once
// The crab tower; boomCount is the hits counted for the damage bonus of later throws.
#include "battle/towers/TowerPersonalProperty.hpp"

class CrabTowerProperty : public TowerPersonalProperty {
 public:
  int boomCount = 0;
};
