#pragma once
// The crayfish tower: its hits burn; a picked buff switches on split shots at the monsters next
// to its newly chosen target in the wave list.
#include "battle/towers/TowerPersonalProperty.hpp"

class CrayTowerProperty : public TowerPersonalProperty {
 public:
  bool isDivision = false;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void ReceiveBuff(Buff* obj) override;
  void Attack() override;
  // One extra projectile at that monster: its own roll, no animation, no new target choice.
  void Atk(engine::Transform* monsterTransform);
};
