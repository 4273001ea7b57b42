#pragma once
// The sausage tower; its sure crits come every second or every third shot.
#include "battle/towers/TowerPersonalProperty.hpp"

class SauasgeTowerProperty : public TowerPersonalProperty {
 public:
  bool isAtkDoubleOne = false;
  bool isAtkDoubleTwo = false;
};
