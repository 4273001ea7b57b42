/*
 * Gathers the configuration tables in one struct and fills them with one call. The tables shown
 * start without rows, so lookups find nothing until InitAll has run. InitAll returns no result;
 * what went wrong is kept in each table's LoadProblems. Two members carry the name of their own
 * type, which is why those types are written with a leading ::.
 */
#pragma once
// All seventeen configuration tables.
#include "data/tables/towersExcelData.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "data/tables/BuffExcelData.hpp"
#include "data/tables/BuffValueExcelData.hpp"
#include "data/tables/LevelExcelData.hpp"
#include "data/tables/BattleSweepExcelData.hpp"
#include "data/tables/MonsterExcelData.hpp"
#include "data/tables/itemExcelData.hpp"
#include "data/tables/FirstClearanceRewardExcelData.hpp"
#include "data/tables/KeyWaveRewardExcelData.hpp"
#include "data/tables/SweepRewardExcelData.hpp"
#include "data/tables/GiftBoxExcelData.hpp"
#include "data/tables/BlindBoxShopExcelData.hpp"
#include "data/tables/EndlessChallengeExcelData.hpp"
#include "data/tables/EndlessChallengeRewardExcelData.hpp"
#include "data/tables/DailyAttendanceExcelData.hpp"
#include "data/tables/OnLineDailyWeeklyTasksExcelData.hpp"

// The seventeen tables under the names the data manager gives them.
struct ExcelTables {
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

  // Loads every table from its shipped asset, in the data manager's order.
  void InitAll() {
    // Init clears a table before filling it, so calling InitAll again reloads the rows, and row
    // pointers taken earlier must then be dropped. A missing or broken asset leaves its own table
    // empty and does not stop the calls after it.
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
    // Loaded before the attendance and task tables although declared after them, so the load order
    // is not the member order.
    battleSweepData.Init();
    dailyAttendanceExcelData.Init();
    taskData.Init();
  }
};
