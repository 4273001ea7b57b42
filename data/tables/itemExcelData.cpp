/*
 * Copies the four item columns of a JSON row and gives that reader to the shared table base.
 */
#include "data/tables/itemExcelData.hpp"

namespace {

void ReaditemExcelItem(ExcelRowReader& r, itemExcelItem& row) {
  r.Int("Level", row.Level);
  r.Int("type", row.type);
  r.Text("Name", row.Name);
  r.Int("Quality", row.Quality);
}

}  // namespace

itemExcelData::itemExcelData() : ExcelDataBase("itemExcelData", "tables/itemExcelData.json", ReaditemExcelItem) {}
