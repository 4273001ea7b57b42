/*
 * Loads the online reward table: the constructor gives the base class the table name, the JSON
 * path and the row reader, which ties column names to members. The id is not read here, so the row
 * reader leaves it alone.
 */
#include "data/tables/OnLineDailyWeeklyTasksExcelData.hpp"

namespace {

void ReadOnLineDailyWeeklyTasksExcelItem(ExcelRowReader& r, OnLineDailyWeeklyTasksExcelItem& row) {
  r.Text("Name", row.Name);
  r.Text("Des", row.Des);
  r.Text("locktype", row.locktype);
  r.Int("Experience", row.Experience);
  r.Int("GoldQuantity", row.GoldQuantity);
  r.Int("DiamondQuantity", row.DiamondQuantity);
  r.Int("PhysicalPower", row.PhysicalPower);
  r.Int("GreenQuantity", row.GreenQuantity);
  r.Int("BlueQuantity", row.BlueQuantity);
  r.Int("PurpleQuantity", row.PurpleQuantity);
  r.Int("FreeAdCoupons", row.FreeAdCoupons);
}

}  // namespace

OnLineDailyWeeklyTasksExcelData::OnLineDailyWeeklyTasksExcelData() : ExcelDataBase("OnLineDailyWeeklyTasksExcelData", "tables/OnLineDailyWeeklyTasksExcelData.json", ReadOnLineDailyWeeklyTasksExcelItem) {}
