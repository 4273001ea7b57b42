/*
 * Loads buff rows by handing the base class a table name, a JSON path and a per-row reader.
 */
#include "data/tables/BuffExcelData.hpp"

namespace {

void ReadBuffExcelItem(ExcelRowReader& r, BuffExcelItem& row) {
  r.Text("Name", row.Name);
  r.Text("Des", row.Des);
  r.Text("IconPath", row.IconPath);
  r.Enum("buffMainType", row.buffMainType, 0, 2);
  r.Text("UnlockLevelDes", row.UnlockLevelDes);
  r.Enum("genreType", row.genreType, 0, 4);
  r.Int("Quality", row.Quality);
  r.Text("effectPath", row.effectPath);
  // Held as an optional vector, unlike the comma lists other tables keep as text.
  r.IntArray("buffValuesID", row.buffValuesID);
}

}  // namespace

BuffExcelData::BuffExcelData() : ExcelDataBase("BuffExcelData", "tables/BuffExcelData.json", ReadBuffExcelItem) {}
