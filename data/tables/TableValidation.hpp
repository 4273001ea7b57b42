#pragma once
// Checks the configuration tables against each other and against the ids the game names.
#include <string>
#include <vector>

#include "data/tables/ExcelData.hpp"

// The seventeen tables under the names the data manager gives them; made from any object that
// holds them under those names (the data manager itself, or a test's set of tables).
struct ExcelTableRefs {
  const towersExcelData& towersData;
  const BuffExcelData& buffExcelData;
  const LevelExcelData& levelExcelData;
  const MonsterExcelData& monsterExcelData;
  const ::itemExcelData& itemExcelData;
  const ::battleTowersExcelData& battleTowersExcelData;
  const BuffValueExcelData& buffValueExcelData;
  const FirstClearanceRewardExcelData& firstClearanceRewardExcelData;
  const GiftBoxExcelData& giftBoxExcelData;
  const KeyWaveRewardExcelData& keyWaveRewardExcelData;
  const SpecialShopExcelData& specialShopExcelData;
  const SweepRewardExcelData& sweepRewardExcelData;
  const EndlessChallengeExcelData& endlessChallengeData;
  const EndlessChallengeRewardExcelData& endlessChallengeRewardExcelData;
  const DailyAttendanceExcelData& dailyAttendanceExcelData;
  const OnLineDailyWeeklyTasksExcelData& taskData;
  const BattleSweepExcelData& battleSweepData;

  template <class Holder>
  ExcelTableRefs(const Holder& h)  // implicit, so the data manager can pass itself
      : towersData(h.towersData),
        buffExcelData(h.buffExcelData),
        levelExcelData(h.levelExcelData),
        monsterExcelData(h.monsterExcelData),
        itemExcelData(h.itemExcelData),
        battleTowersExcelData(h.battleTowersExcelData),
        buffValueExcelData(h.buffValueExcelData),
        firstClearanceRewardExcelData(h.firstClearanceRewardExcelData),
        giftBoxExcelData(h.giftBoxExcelData),
        keyWaveRewardExcelData(h.keyWaveRewardExcelData),
        specialShopExcelData(h.specialShopExcelData),
        sweepRewardExcelData(h.sweepRewardExcelData),
        endlessChallengeData(h.endlessChallengeData),
        endlessChallengeRewardExcelData(h.endlessChallengeRewardExcelData),
        dailyAttendanceExcelData(h.dailyAttendanceExcelData),
        taskData(h.taskData),
        battleSweepData(h.battleSweepData) {}
};

// Reward boxes per level that the battle tab's template shows.
inline constexpr int kKeyWaveBoxesPerLevel = 3;

// Every problem, each naming the table, the row id and the column: first the rows each table
// skipped while loading, then references to ids that do not exist and rows the game relies on
// that are missing or malformed. Empty when the data is sound.
std::vector<std::string> ValidateTables(const ExcelTableRefs& tables);
