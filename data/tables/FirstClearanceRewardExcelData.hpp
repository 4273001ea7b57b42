#pragma once
// The result panel's reward for the waves passed in a level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct FirstClearanceRewardExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t LevelID = 0;
  int32_t Wave = 0;
  int32_t Gold = 0;
  int32_t GreenFragments = 0;
  int32_t BlueFragments = 0;
  int32_t PurpleFragments = 0;
  int32_t Towers = 0;
  int32_t TowersNum = 0;
};

class FirstClearanceRewardExcelData : public ExcelDataBase<FirstClearanceRewardExcelItem> {
 public:
  FirstClearanceRewardExcelData();

  // The row with that id, or null when the table lacks it.
  const FirstClearanceRewardExcelItem* GetFirstClearanceRewardExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevelID(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::LevelID); }
  int32_t GetWave(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::Wave); }
  int32_t GetGold(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::Gold); }
  int32_t GetGreenFragments(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::GreenFragments); }
  int32_t GetBlueFragments(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::BlueFragments); }
  int32_t GetPurpleFragments(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::PurpleFragments); }
  int32_t GetTowers(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::Towers); }
  int32_t GetTowersNum(int32_t id) const { return Value(id, &FirstClearanceRewardExcelItem::TowersNum); }
};
