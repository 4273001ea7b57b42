#pragma once
// The base of the hybrid towers: stats from the card of the first piece they were merged from.
#include <vector>

#include "battle/towers/TowerPersonalProperty.hpp"

class HybridizeTowerPeosonalProperty : public TowerPersonalProperty {
 public:
  // The cards of the component towers, in the battle row's composition order; null where the
  // player owns no card of that type.
  std::vector<const ::towersExcelItem*> mySons;

  void Attack() override;
  void ResetValue() override;
  void InitValue(const ::battleTowersExcelItem& item) override;

  int RowType() const { return battleTowersExcelItem ? battleTowersExcelItem->Type : 0; }

  // The deployed card of that type, else a chapter tower not unlocked yet, else null.
  const ::towersExcelItem* GetMyBagDateTower(int type) const;

 protected:
  // The stats of the first piece's card, the cooldown no shorter than floor.
  void ResetHybridValue(float floor);
};
