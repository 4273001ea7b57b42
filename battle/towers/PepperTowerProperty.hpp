#pragma once
// The pepper: a support tower that never fires; its innate buff boosts one board tower after
// another with a shorter cooldown.
#include <array>

#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/ZonePool.hpp"

class PepperTowerProperty : public TowerPersonalProperty {
 public:
  static constexpr int kBaseBuffId = 1031;

  std::array<ZonePool::ItemPos, 4> effectArea{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}};
  ZonePool::ItemPos pos;
  bool isAdd = false;
  // Seconds of cooldown a boost takes off: the card's skill value, whatever the piece's level.
  float addSpeedValue = 0;

  bool IsSupportTower() const override { return true; }
  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override {}
  // Ticks its buffs every frame of a running battle, with or without a target.
  void OnUpdate() override;
  void EnterBuilding() override { TowerPersonalProperty::EnterBuilding(); }
  void BeginToBattle() override { TowerPersonalProperty::BeginToBattle(); }
  void DesotoryTower() override;

  // A random shooting tower on the board, each piece once per cell it covers; null for none.
  TowerPersonalProperty* GetRandTower() const;
  std::vector<TowerPersonalProperty*> GetAreaTower() const;
};
