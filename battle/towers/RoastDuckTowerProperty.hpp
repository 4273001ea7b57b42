#pragma once
// The roast-duck tower: each shot makes a duck that the queue lets out at the end point and that
// walks the path backwards, hitting the monsters it meets. With isAddNum every fourth duck is a
// super duck that passes through them all.
#include "battle/towers/TowerPersonalProperty.hpp"

class RoastDuckTowerProperty : public TowerPersonalProperty {
 public:
  static constexpr int kDuckBulletBuff = 1010;

  bool isAddNum = false;
  // Ducks counted towards the next super duck.
  int num = 1;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override;
};
