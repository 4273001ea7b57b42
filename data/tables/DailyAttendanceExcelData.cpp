/*
 * Describes to the base class how a check-in row is filled: four text columns first, then five
 * integer amounts. The reader leaves id alone.
 */
#include "data/tables/DailyAttendanceExcelData.hpp"

namespace {

// Each quoted column name must match the JSON key, so renaming a field alone does not change the
// data format.
void ReadDailyAttendanceExcelItem(ExcelRowReader& r, DailyAttendanceExcelItem& row) {
  r.Text("Name", row.Name);
  r.Text("Des", row.Des);
  r.Text("IconPath", row.IconPath);
  r.Text("locktype", row.locktype);
  r.Int("GoldQuantity", row.GoldQuantity);
  r.Int("DiamondQuantity", row.DiamondQuantity);
  r.Int("BlueQuantity", row.BlueQuantity);
  r.Int("PurpleQuantity", row.PurpleQuantity);
  r.Int("FreeAdCoupons", row.FreeAdCoupons);
}

}  // namespace

DailyAttendanceExcelData::DailyAttendanceExcelData() : ExcelDataBase("DailyAttendanceExcelData", "tables/DailyAttendanceExcelData.json", ReadDailyAttendanceExcelItem) {}
