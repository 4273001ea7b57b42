#pragma once
// Sweep (id up to 5900) and idle (id above 5900) rewards of a level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct SweepRewardExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t LevelID = 0;
  int32_t KeyWaveUnlock = 0;
  int32_t GoldReward = 0;
  int32_t GreenFragments = 0;
  int32_t BlueFragments = 0;
  int32_t PurpleFragments = 0;
  int32_t DiamondReward = 0;
  int32_t Towers = 0;
  int32_t TowersNum = 0;
};

class SweepRewardExcelData : public ExcelDataBase<SweepRewardExcelItem> {
 public:
  SweepRewardExcelData();

  // The row with that id, or null when the table lacks it.
  const SweepRewardExcelItem* GetSweepRewardExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevelID(int32_t id) const { return Value(id, &SweepRewardExcelItem::LevelID); }
  int32_t GetKeyWaveUnlock(int32_t id) const { return Value(id, &SweepRewardExcelItem::KeyWaveUnlock); }
  int32_t GetGoldReward(int32_t id) const { return Value(id, &SweepRewardExcelItem::GoldReward); }
  int32_t GetGreenFragments(int32_t id) const { return Value(id, &SweepRewardExcelItem::GreenFragments); }
  int32_t GetBlueFragments(int32_t id) const { return Value(id, &SweepRewardExcelItem::BlueFragments); }
  int32_t GetPurpleFragments(int32_t id) const { return Value(id, &SweepRewardExcelItem::PurpleFragments); }
  int32_t GetDiamondReward(int32_t id) const { return Value(id, &SweepRewardExcelItem::DiamondReward); }
  int32_t GetTowers(int32_t id) const { return Value(id, &SweepRewardExcelItem::Towers); }
  int32_t GetTowersNum(int32_t id) const { return Value(id, &SweepRewardExcelItem::TowersNum); }
};
