/*
 * Ties endless stage rows to their JSON file, with a reader mixing plain text, integers and two
 * list columns.
 */
#include "data/tables/EndlessChallengeExcelData.hpp"

namespace {

void ReadEndlessChallengeExcelItem(ExcelRowReader& r, EndlessChallengeExcelItem& row) {
  r.Text("Name", row.Name);
  r.Text("Des", row.Des);
  r.Text("IconPath", row.IconPath);
  r.Text("PrefabPath", row.PrefabPath);
  r.Text("ActivityDes", row.ActivityDes);
  r.Int("IntegrationNumber", row.IntegrationNumber);
  r.Int("LevelID", row.LevelID);
  r.Int("NumberLimit", row.NumberLimit);
  r.Int("SilverCoinNumber", row.SilverCoinNumber);
  r.Text("locktype", row.locktype);
  // EachRate is read as floats and EachSweep as integers, yet both fields are strings, so callers
  // needing numbers must parse them.
  r.FloatList("EachRate", row.EachRate);
  r.IntList("EachSweep", row.EachSweep);
}

}  // namespace

EndlessChallengeExcelData::EndlessChallengeExcelData() : ExcelDataBase("EndlessChallengeExcelData", "tables/EndlessChallengeExcelData.json", ReadEndlessChallengeExcelItem) {}
