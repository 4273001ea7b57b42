#pragma once
// A reward box of a level, opened by reaching its key wave.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct KeyWaveRewardExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t LevelID = 0;
  int32_t KeyWaveUnlock = 0;
  int32_t Gold = 0;
  int32_t PhysicalPower = 0;
  int32_t DiamondReward = 0;
  int32_t GreenFragments = 0;
  int32_t BlueFragments = 0;
  int32_t PurpleFragments = 0;
  int32_t Towers = 0;
  int32_t TowersNum = 0;
};

class KeyWaveRewardExcelData : public ExcelDataBase<KeyWaveRewardExcelItem> {
 public:
  KeyWaveRewardExcelData();

  // The row with that id, or null when the table lacks it.
  const KeyWaveRewardExcelItem* GetKeyWaveRewardExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevelID(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::LevelID); }
  int32_t GetKeyWaveUnlock(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::KeyWaveUnlock); }
  int32_t GetGold(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::Gold); }
  int32_t GetPhysicalPower(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::PhysicalPower); }
  int32_t GetDiamondReward(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::DiamondReward); }
  int32_t GetGreenFragments(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::GreenFragments); }
  int32_t GetBlueFragments(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::BlueFragments); }
  int32_t GetPurpleFragments(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::PurpleFragments); }
  int32_t GetTowers(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::Towers); }
  int32_t GetTowersNum(int32_t id) const { return Value(id, &KeyWaveRewardExcelItem::TowersNum); }
};
