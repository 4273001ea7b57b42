#pragma once
// The corn tower; its speed ramp is switched on by a picked buff.
#include "battle/towers/TowerPersonalProperty.hpp"

class CornTowerProperty : public TowerPersonalProperty {
 public:
  bool isAddAtkSpeed = false;
  // Ramp steps taken so far, at most maxCount.
  int addSpeedCount = 0;
  int maxCount = 0;
  // Percent of the base cooldown each step removes.
  int speedAddRote = 0;
};
