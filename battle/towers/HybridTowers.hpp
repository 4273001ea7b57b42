#pragma once
// Hybrids that fire the hybrid bullet and only add a bullet-buff id or an innate buff.
#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"

// Crayfish and crab: its hits tear the monsters around.
class CaryAndCrabTowerProperty : public HybridizeTowerPeosonalProperty {
 public:
  static constexpr int kBulletBuff = 2004;
  void InitValue(const ::battleTowersExcelItem& item) override;
};

// Roast duck and grilled fish: its hits poison until the monster falls.
class KaoJieShuaingJiaoTowerProperty : public HybridizeTowerPeosonalProperty {
 public:
  static constexpr int kBulletBuff = 2002;
  void InitValue(const ::battleTowersExcelItem& item) override;
};

// Ice qilin and ice lolly: takes the qilin's innate buff, whose hits may call an ice burst.
class LieriShuangXiongTowerProperty : public HybridizeTowerPeosonalProperty {
 public:
  static constexpr int kInnateBuff = 9051;
  void InitValue(const ::battleTowersExcelItem& item) override;
  void RemBuff() {}
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};
