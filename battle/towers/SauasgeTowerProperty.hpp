#pragma once
// The sausage tower: always aims at the wave's boss when there is one, and crits only on its
// double shots, every second or every third shot as the picked buffs say.
#include "battle/towers/TowerPersonalProperty.hpp"

class SauasgeTowerProperty : public TowerPersonalProperty {
 public:
  // 1: the next shot is plain; 2: the next shot is a sure crit.
  int atkDouble = 1;
  bool isAtkDoubleOne = false;
  bool isAtkDoubleTwo = false;
  // Shots counted towards the third-shot rule.
  int atkCount = 0;
  // The shot just fired was a sure crit.
  bool isRawValue = false;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override;
  void GetDesert() override;
};
