// Start-up cost of the configuration tables: loading and indexing all seventeen shipped assets,
// and checking them against each other.
#include <benchmark/benchmark.h>

#include "data/tables/ExcelData.hpp"
#include "data/tables/TableValidation.hpp"
#include "engine/log.hpp"

namespace {

using Tables = ExcelTables;

void BM_IndexAllSeventeenTables(benchmark::State& state) {
  Tables tables;
  for (auto _ : state) {
    tables.InitAll();
    benchmark::DoNotOptimize(tables.towersData.itemDic.size());
  }
}
BENCHMARK(BM_IndexAllSeventeenTables)->Unit(benchmark::kMillisecond);

void BM_ValidateAllTables(benchmark::State& state) {
  Tables tables;
  tables.InitAll();
  for (auto _ : state) {
    std::vector<std::string> problems = ValidateTables(tables);
    benchmark::DoNotOptimize(problems.data());
  }
}
BENCHMARK(BM_ValidateAllTables)->Unit(benchmark::kMillisecond);

}  // namespace
