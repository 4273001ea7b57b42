/*
 * Supplies the base class with the reader and path for effect rows.
 */
#include "data/tables/BuffValueExcelData.hpp"

namespace {

void ReadBuffValueExcelItem(ExcelRowReader& r, BuffValueExcelItem& row) {
  r.Enum("buffType", row.buffType, 0, 67);
  // The first number is an integer, while buffNum2 and buffNum3 are floats and can hold fractions.
  r.Int("buffNum1", row.buffNum1);
  r.Text("Des1", row.Des1);
  r.Float("buffNum2", row.buffNum2);
  r.Text("Des2", row.Des2);
  r.Float("buffNum3", row.buffNum3);
  r.Text("Des3", row.Des3);
}

}  // namespace

BuffValueExcelData::BuffValueExcelData() : ExcelDataBase("BuffValueExcelData", "tables/BuffValueExcelData.json", ReadBuffValueExcelItem) {}
