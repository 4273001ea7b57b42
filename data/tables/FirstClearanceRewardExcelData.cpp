/*
 * Ties the columns of this reward table to the row's fields; the constructor hands the base class
 * the table name, the asset path and the reader function that Load calls per row.
 */
#include "data/tables/FirstClearanceRewardExcelData.hpp"

namespace {

// A missing column stays 0.
void ReadFirstClearanceRewardExcelItem(ExcelRowReader& r, FirstClearanceRewardExcelItem& row) {
  r.Int("LevelID", row.LevelID);
  r.Int("Wave", row.Wave);
  r.Int("Gold", row.Gold);
  r.Int("GreenFragments", row.GreenFragments);
  r.Int("BlueFragments", row.BlueFragments);
  r.Int("PurpleFragments", row.PurpleFragments);
  r.Int("Towers", row.Towers);
  r.Int("TowersNum", row.TowersNum);
}

}  // namespace

FirstClearanceRewardExcelData::FirstClearanceRewardExcelData() : ExcelDataBase("FirstClearanceRewardExcelData", "tables/FirstClearanceRewardExcelData.json", ReadFirstClearanceRewardExcelItem) {}
