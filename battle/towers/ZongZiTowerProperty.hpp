#pragma once
// The zongzi tower; with doubleAtk a second bullet follows each shot 0.1 s later.
#include "battle/towers/TowerPersonalProperty.hpp"
#include "engine/routine.hpp"

class ZongZiTowerProperty : public TowerPersonalProperty {
 public:
  bool doubleAtk = false;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override;
  // The second bullet: its own roll, the template's buff ids, no animation.
  engine::Routine AtkTwo();
};
