/*
 * Gives the base class what it needs to load endless reward rows, all integer columns.
 */
#include "data/tables/EndlessChallengeRewardExcelData.hpp"

namespace {

// Fields not read keep the zero from their initializers. LevelID is an ordinary column here,
// separate from the row id.
void ReadEndlessChallengeRewardExcelItem(ExcelRowReader& r, EndlessChallengeRewardExcelItem& row) {
  r.Int("LevelID", row.LevelID);
  r.Int("IntegrationUnlock", row.IntegrationUnlock);
  r.Int("Gold", row.Gold);
  r.Int("DiamondReward", row.DiamondReward);
  r.Int("GreenFragments", row.GreenFragments);
  r.Int("BlueFragments", row.BlueFragments);
  r.Int("PurpleFragments", row.PurpleFragments);
}

}  // namespace

EndlessChallengeRewardExcelData::EndlessChallengeRewardExcelData() : ExcelDataBase("EndlessChallengeRewardExcelData", "tables/EndlessChallengeRewardExcelData.json", ReadEndlessChallengeRewardExcelItem) {}
