/*
 * Loads the sweep and idle reward table: the constructor passes the table name, the JSON path and
 * the row reader to the base class. The reader fills the columns other than id.
 */
#include "data/tables/SweepRewardExcelData.hpp"

namespace {

void ReadSweepRewardExcelItem(ExcelRowReader& r, SweepRewardExcelItem& row) {
  r.Int("LevelID", row.LevelID);
  r.Int("KeyWaveUnlock", row.KeyWaveUnlock);
  r.Int("GoldReward", row.GoldReward);
  r.Int("GreenFragments", row.GreenFragments);
  r.Int("BlueFragments", row.BlueFragments);
  r.Int("PurpleFragments", row.PurpleFragments);
  r.Int("DiamondReward", row.DiamondReward);
  r.Int("Towers", row.Towers);
  r.Int("TowersNum", row.TowersNum);
}

}  // namespace

SweepRewardExcelData::SweepRewardExcelData() : ExcelDataBase("SweepRewardExcelData", "tables/SweepRewardExcelData.json", ReadSweepRewardExcelItem) {}
