#pragma once
// The crab tower: throws a crab that lands on the path a little ahead of a monster and waits
// there for the first monster to walk into it.
#include "battle/towers/TowerPersonalProperty.hpp"

class CrabTowerProperty : public TowerPersonalProperty {
 public:
  // Hits counted for the damage bonus of later throws.
  int boomCount = 0;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override;
  // A thrown crab hit: counted while the tower carries the boom buff.
  void AtkAddCount();
  void ClearCount();
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};
