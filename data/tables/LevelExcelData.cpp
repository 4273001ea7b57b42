/*
 * Defines how a level row is read and which asset the level table loads.
 */
#include "data/tables/LevelExcelData.hpp"

namespace {

void ReadLevelExcelItem(ExcelRowReader& r, LevelExcelItem& row) {
  r.Text("Name", row.Name);
  r.Text("Des", row.Des);
  r.Text("IconPath", row.IconPath);
  // These two lists must be present and well formed or the level is skipped.
  r.FloatList("EachRate", row.EachRate);
  r.IntList("EachSweep", row.EachSweep);
  r.TextArray("EachMoster", row.EachMoster);
  r.TextArray("TimeMoster", row.TimeMoster);
}

}  // namespace

LevelExcelData::LevelExcelData() : ExcelDataBase("LevelExcelData", "tables/LevelExcelData.json", ReadLevelExcelItem) {}
