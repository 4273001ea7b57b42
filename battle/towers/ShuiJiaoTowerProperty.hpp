#pragma once
// The boiled dumpling: a support tower that never fires; its innate buff pays battle coins each
// time the buffs are released after a wave.
#include "battle/towers/TowerPersonalProperty.hpp"

class ShuiJiaoTowerProperty : public TowerPersonalProperty {
 public:
  static constexpr int kBaseBuffId = 1041;

  bool IsSupportTower() const override { return true; }
  void InitValue(const ::battleTowersExcelItem& item) override {
    TowerPersonalProperty::InitValue(item);
    towerBaseID = kBaseBuffId;
  }
  void Attack() override {}
  void OnUpdate() override {}
};
