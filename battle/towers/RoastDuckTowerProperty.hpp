#pragma once
// The roast-duck tower; with isAddNum every fourth duck is a super duck.
#include "battle/towers/TowerPersonalProperty.hpp"

class RoastDuckTowerProperty : public TowerPersonalProperty {
 public:
  bool isAddNum = false;
  // Ducks counted towards the next super duck.
  int num = 1;
};
