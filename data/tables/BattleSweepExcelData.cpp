/*
 * Binds the wave table to its JSON file and reader; both list columns stay as text in the row.
 */
#include "data/tables/BattleSweepExcelData.hpp"

namespace {

void ReadBattleSweepExcelItem(ExcelRowReader& r, BattleSweepExcelItem& row) {
  r.Text("Des", row.Des);
  r.IntList("EachMoster", row.EachMoster);
  r.FloatList("TimeMoster", row.TimeMoster);
  r.Int("Number", row.Number);
}

}  // namespace

BattleSweepExcelData::BattleSweepExcelData() : ExcelDataBase("BattleSweepExcelData", "tables/BattleSweepExcelData.json", ReadBattleSweepExcelItem) {}
