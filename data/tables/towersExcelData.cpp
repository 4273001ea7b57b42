/*
 * Fills a tower card row from its JSON columns and hands that reader, with the table's name and
 * path, to the shared table base.
 */
#include "data/tables/towersExcelData.hpp"

namespace {

// A column added to the row struct also needs a line here, or the member keeps its initial value.
// The odd key spellings, such as locktDes, must match the data.
void ReadtowersExcelItem(ExcelRowReader& r, towersExcelItem& row) {
  r.Int("Level", row.Level);
  r.Text("Name", row.Name);
  r.Int("Type", row.Type);
  r.Text("Des", row.Des);
  r.Text("bagIconPath", row.bagIconPath);
  r.Text("IconPath", row.IconPath);
  r.Enum("unlockType", row.unlockType, 0, 1);
  r.Int("Attack", row.Attack);
  r.Int("unlockValue", row.unlockValue);
  r.Text("locktDes", row.locktDes);
  r.Float("AttackSpeed", row.AttackSpeed);
  r.Text("DesAttackType", row.DesAttackType);
  r.Text("DesBuff", row.DesBuff);
  r.Text("skillJieShao", row.skillJieShao);
  r.Float("SkillValue", row.SkillValue);
  r.Text("SkillIconPath", row.SkillIconPath);
  r.IntArray("buffs", row.buffs);
  r.Enum("seatType", row.seatType, 0, 8);
  r.Int("LevelNum", row.LevelNum);
  r.Int("GoldNum", row.GoldNum);
  r.Int("nextID", row.nextID);
  r.Int("Quality", row.Quality);
}

}  // namespace

towersExcelData::towersExcelData() : ExcelDataBase("towersExcelData", "tables/towersExcelData.json", ReadtowersExcelItem) {}
