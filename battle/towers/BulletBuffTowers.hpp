#pragma once
// Tower kinds that shoot like the base tower and only add the bullet-buff id their hits carry.
#include "battle/towers/TowerPersonalProperty.hpp"

// The hamburger: its hits explode around the monster.
class HamburgTowerProperty : public TowerPersonalProperty {
 public:
  static constexpr int kBulletBuff = 1011;
  void InitValue(const ::battleTowersExcelItem& item) override;
};

// The ice qilin: its hits may shatter a frozen monster.
class QilinIceElementTowerProperty : public TowerPersonalProperty {
 public:
  static constexpr int kBulletBuff = 1012;
  void InitValue(const ::battleTowersExcelItem& item) override;
};
