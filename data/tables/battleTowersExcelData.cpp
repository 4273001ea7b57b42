/*
 * Fills a battle tower row from its JSON columns and hands that reader, with the table's name and
 * path, to the shared table base.
 */
#include "data/tables/battleTowersExcelData.hpp"

namespace {

// The quoted names are the table's column keys, so they follow the data's spelling and stay put
// when a member is renamed.
void ReadbattleTowersExcelItem(ExcelRowReader& r, battleTowersExcelItem& row) {
  r.Int("Level", row.Level);
  r.Text("Name", row.Name);
  r.Int("Type", row.Type);
  r.Text("Des", row.Des);
  r.Text("PrefabPath", row.PrefabPath);
  r.Text("IconPath", row.IconPath);
  r.Text("Bubble", row.Bubble);
  r.Enum("attackType", row.attackType, 0, 3);
  r.Int("Attack", row.Attack);
  r.Float("Num", row.Num);
  r.Enum("composition", row.composition, 0, 2);
  r.Enum("seatType", row.seatType, 0, 8);
  r.IntArray("CompositionID", row.CompositionID);
  r.Int("nextID", row.nextID);
}

}  // namespace

battleTowersExcelData::battleTowersExcelData() : ExcelDataBase("battleTowersExcelData", "tables/battleTowersExcelData.json", ReadbattleTowersExcelItem) {}
