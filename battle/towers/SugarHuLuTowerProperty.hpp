#pragma once
// The candied-haw tower: its hits slow; its projectile's picture is kept facing the right way.
#include "battle/towers/TowerPersonalProperty.hpp"

class SugarHuLuTowerProperty : public TowerPersonalProperty {
 public:
  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override;
};
