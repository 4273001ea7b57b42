/*
 * Maps the key wave reward columns to row fields and registers that mapping, with the asset path,
 * in the base class.
 */
#include "data/tables/KeyWaveRewardExcelData.hpp"

namespace {

// Each name must match the asset's key exactly, or the field stays 0 and the key is reported as
// unknown.
void ReadKeyWaveRewardExcelItem(ExcelRowReader& r, KeyWaveRewardExcelItem& row) {
  r.Int("LevelID", row.LevelID);
  r.Int("KeyWaveUnlock", row.KeyWaveUnlock);
  r.Int("Gold", row.Gold);
  r.Int("PhysicalPower", row.PhysicalPower);
  r.Int("DiamondReward", row.DiamondReward);
  r.Int("GreenFragments", row.GreenFragments);
  r.Int("BlueFragments", row.BlueFragments);
  r.Int("PurpleFragments", row.PurpleFragments);
  r.Int("Towers", row.Towers);
  r.Int("TowersNum", row.TowersNum);
}

}  // namespace

KeyWaveRewardExcelData::KeyWaveRewardExcelData() : ExcelDataBase("KeyWaveRewardExcelData", "tables/KeyWaveRewardExcelData.json", ReadKeyWaveRewardExcelItem) {}
