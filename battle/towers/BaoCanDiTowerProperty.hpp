#pragma once
// The BaoCanDi hybrid (pepper and steamed bun): a support tower that never fires; its innate
// buff gives the board a crit bonus and boosts one random tower after another.
#include <vector>

#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"

class BaoCanDiTowerProperty : public HybridizeTowerPeosonalProperty {
 public:
  // Cooldown seconds a boost removes: the first piece's card skill value.
  float addSpeedValue = 0;

  static constexpr int kInnateBuff = 1051;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override {}
  void OnUpdate() override;
  bool IsSupportTower() const override { return true; }

  // Every board tower but the pepper, steamed-bun and BaoCanDi towers, once per cell it covers.
  std::vector<TowerPersonalProperty*> GetAllTower() const;
  // A random one of those, leaving out the boiled dumpling too; null when there is none.
  TowerPersonalProperty* GetRandTower() const;
};
