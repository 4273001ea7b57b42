#pragma once
// The crayfish tower; split shots are switched on by a picked buff.
#include "battle/towers/TowerPersonalProperty.hpp"

class CrayTowerProperty : public TowerPersonalProperty {
 public:
  bool isDivision = false;
};
