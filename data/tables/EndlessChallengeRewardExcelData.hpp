#pragma once
// An endless-mode reward box; the box is IntegrationUnlock / 1500.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct EndlessChallengeRewardExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t LevelID = 0;
  int32_t IntegrationUnlock = 0;
  int32_t Gold = 0;
  int32_t DiamondReward = 0;
  int32_t GreenFragments = 0;
  int32_t BlueFragments = 0;
  int32_t PurpleFragments = 0;
};

class EndlessChallengeRewardExcelData : public ExcelDataBase<EndlessChallengeRewardExcelItem> {
 public:
  EndlessChallengeRewardExcelData();

  // The row with that id, or null when the table lacks it.
  const EndlessChallengeRewardExcelItem* GetEndlessChallengeRewardExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevelID(int32_t id) const { return Value(id, &EndlessChallengeRewardExcelItem::LevelID); }
  int32_t GetIntegrationUnlock(int32_t id) const { return Value(id, &EndlessChallengeRewardExcelItem::IntegrationUnlock); }
  int32_t GetGold(int32_t id) const { return Value(id, &EndlessChallengeRewardExcelItem::Gold); }
  int32_t GetDiamondReward(int32_t id) const { return Value(id, &EndlessChallengeRewardExcelItem::DiamondReward); }
  int32_t GetGreenFragments(int32_t id) const { return Value(id, &EndlessChallengeRewardExcelItem::GreenFragments); }
  int32_t GetBlueFragments(int32_t id) const { return Value(id, &EndlessChallengeRewardExcelItem::BlueFragments); }
  int32_t GetPurpleFragments(int32_t id) const { return Value(id, &EndlessChallengeRewardExcelItem::PurpleFragments); }
};
