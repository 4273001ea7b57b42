// Start-up cost of the configuration tables: loading and indexing all seventeen shipped assets,
// and checking them against each other.
#include <benchmark/benchmark.h>

#include "data/tables/ExcelData.hpp"
#include "data/tables/TableValidation.hpp"
#include "engine/log.hpp"

namespace {

struct Tables {
  towersExcelData towersData;
  BuffExcelData buffExcelData;
  LevelExcelData levelExcelData;
  MonsterExcelData monsterExcelData;
  ::itemExcelData itemExcelData;
  ::battleTowersExcelData battleTowersExcelData;
  BuffValueExcelData buffValueExcelData;
  FirstClearanceRewardExcelData firstClearanceRewardExcelData;
  GiftBoxExcelData giftBoxExcelData;
  KeyWaveRewardExcelData keyWaveRewardExcelData;
  SpecialShopExcelData specialShopExcelData;
  SweepRewardExcelData sweepRewardExcelData;
  EndlessChallengeExcelData endlessChallengeData;
  EndlessChallengeRewardExcelData endlessChallengeRewardExcelData;
  DailyAttendanceExcelData dailyAttendanceExcelData;
  OnLineDailyWeeklyTasksExcelData taskData;
  BattleSweepExcelData battleSweepData;

  void InitAll() {
    towersData.Init();
    buffExcelData.Init();
    levelExcelData.Init();
    monsterExcelData.Init();
    itemExcelData.Init();
    battleTowersExcelData.Init();
    buffValueExcelData.Init();
    firstClearanceRewardExcelData.Init();
    giftBoxExcelData.Init();
    keyWaveRewardExcelData.Init();
    specialShopExcelData.Init();
    sweepRewardExcelData.Init();
    endlessChallengeData.Init();
    endlessChallengeRewardExcelData.Init();
    battleSweepData.Init();
    dailyAttendanceExcelData.Init();
    taskData.Init();
  }
};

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
