// A table asset as an editor or a bad patch might leave it: the first byte picks one of the
// seventeen tables, the rest replaces its shipped text. The table loads, then is checked
// against the other sixteen as shipped.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "data/tables/ExcelData.hpp"
#include "data/tables/TableValidation.hpp"
#include "engine/log.hpp"

namespace {

// Loads the tables on the first call and silences the console before that load. Later inputs share
// the same set, so Replace has to leave it as it found it.
ExcelTables& Shipped() {
  static ExcelTables* tables = [] {
    engine::log::SetConsoleEnabled(false);
    auto* t = new ExcelTables();
    t->InitAll();
    return t;
  }();
  return *tables;
}

// The member pointer lets one body serve tables of different types.
template <class T>
void Replace(T ExcelTables::*table, std::string_view text) {
  ExcelTables& tables = Shipped();
  T shipped = std::move(tables.*table);
  (tables.*table).Init(text);
  // Looks each parsed row up by its own id to exercise the index; the result itself is not needed.
  for (const auto& row : (tables.*table).items) (void)(tables.*table).itemDic.find(row.id);
  (void)ValidateTables(tables);
  // Without this, the next input would be checked against a table left over from this one.
  tables.*table = std::move(shipped);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An empty input has no selector byte, and size - 1 would wrap around.
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  // A first byte of 20 leaves 3 and picks monsterExcelData; the default takes remainder 16.
  switch (data[0] % 17) {
    case 0: Replace(&ExcelTables::towersData, text); break;
    case 1: Replace(&ExcelTables::buffExcelData, text); break;
    case 2: Replace(&ExcelTables::levelExcelData, text); break;
    case 3: Replace(&ExcelTables::monsterExcelData, text); break;
    case 4: Replace(&ExcelTables::itemExcelData, text); break;
    case 5: Replace(&ExcelTables::battleTowersExcelData, text); break;
    case 6: Replace(&ExcelTables::buffValueExcelData, text); break;
    case 7: Replace(&ExcelTables::firstClearanceRewardExcelData, text); break;
    case 8: Replace(&ExcelTables::giftBoxExcelData, text); break;
    case 9: Replace(&ExcelTables::keyWaveRewardExcelData, text); break;
    case 10: Replace(&ExcelTables::specialShopExcelData, text); break;
    case 11: Replace(&ExcelTables::sweepRewardExcelData, text); break;
    case 12: Replace(&ExcelTables::endlessChallengeData, text); break;
    case 13: Replace(&ExcelTables::endlessChallengeRewardExcelData, text); break;
    case 14: Replace(&ExcelTables::dailyAttendanceExcelData, text); break;
    case 15: Replace(&ExcelTables::taskData, text); break;
    default: Replace(&ExcelTables::battleSweepData, text); break;
  }
  return 0;
}
