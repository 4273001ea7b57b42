/*
 * Describes the monster table to the base class: its asset and the type each column must have.
 */
#include "data/tables/MonsterExcelData.hpp"

namespace {

void ReadMonsterExcelItem(ExcelRowReader& r, MonsterExcelItem& row) {
  r.Text("Name", row.Name);
  r.Text("Des", row.Des);
  r.Text("IconPath", row.IconPath);
  r.Float("MoveSpeed", row.MoveSpeed);
  r.Int("Defense", row.Defense);
  r.Int("HP", row.HP);
  r.Int("EXP", row.EXP);
  r.Int("Quality", row.Quality);
  // Read as a decimal, so 1.5 is fine here but would drop the row in HP.
  r.Float("Num", row.Num);
  r.Int("Level", row.Level);
}

}  // namespace

MonsterExcelData::MonsterExcelData() : ExcelDataBase("MonsterExcelData", "tables/MonsterExcelData.json", ReadMonsterExcelItem) {}
