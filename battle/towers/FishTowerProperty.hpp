#pragma once
// The grilled-fish tower: its hits poison; the picked stronger poison takes the place of the
// plain one.
#include "battle/towers/TowerPersonalProperty.hpp"

class FishTowerProperty : public TowerPersonalProperty {
 public:
  void InitValue(const ::battleTowersExcelItem& item) override;
  void ReceiveBuff(Buff* obj) override;
};
