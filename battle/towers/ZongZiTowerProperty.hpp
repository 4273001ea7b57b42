#pragma once
// The zongzi tower; with doubleAtk a second bullet follows each shot.
#include "battle/towers/TowerPersonalProperty.hpp"

class ZongZiTowerProperty : public TowerPersonalProperty {
 public:
  bool doubleAtk = false;
};
