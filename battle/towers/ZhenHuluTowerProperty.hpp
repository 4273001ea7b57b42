#pragma once
// The ice-lolly tower: each shot at the same target in a row hits harder, up to five steps.
#include "battle/towers/TowerPersonalProperty.hpp"

class ZhenHuluTowerProperty : public TowerPersonalProperty {
 public:
  // The target before the latest choice.
  engine::Ref<engine::Transform> lodTarget;
  // Consecutive choices of the same target, 0 to 5.
  int addValueNum = 0;
  // Bonus per step: the card's skill value.
  float addValue = 0;
  // The chosen target's defence; nothing reads it.
  float monsterDef = 0;

  static constexpr int kMaxSteps = 5;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void GetDesert() override;
  float CalculateAttackValue() override;
};
