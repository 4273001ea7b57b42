/*
 * Declares the row type and the lookup class of the online reward table. A lookup starts from an
 * id: the whole row comes back as a pointer through Find, while a single column goes through Text
 * or Value with a pointer to the wanted member.
 */
#pragma once
// An online-time reward; only ids 3001 to 3999 are used.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

// The number members start at 0 and the texts empty, so a member that the row reader leaves alone
// has a defined value.
struct OnLineDailyWeeklyTasksExcelItem : ExcelItemBase {
  int32_t id = 0;
  std::string Name;
  std::string Des;
  std::string locktype;
  int32_t Experience = 0;
  int32_t GoldQuantity = 0;
  int32_t DiamondQuantity = 0;
  int32_t PhysicalPower = 0;
  int32_t GreenQuantity = 0;
  int32_t BlueQuantity = 0;
  int32_t PurpleQuantity = 0;
  int32_t FreeAdCoupons = 0;
};

// A number getter gives 0 both for a missing row and for a stored 0; fetch the row pointer and
// test it for null to tell them apart. The text getters return a string of their own inside the
// optional.
class OnLineDailyWeeklyTasksExcelData : public ExcelDataBase<OnLineDailyWeeklyTasksExcelItem> {
 public:
  OnLineDailyWeeklyTasksExcelData();

  // The row with that id, or null when the table lacks it.
  const OnLineDailyWeeklyTasksExcelItem* GetOnLineDailyWeeklyTasksExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &OnLineDailyWeeklyTasksExcelItem::Name); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &OnLineDailyWeeklyTasksExcelItem::Des); }
  std::optional<std::string> GetLocktype(int32_t id) const { return Text(id, &OnLineDailyWeeklyTasksExcelItem::locktype); }
  int32_t GetExperience(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::Experience); }
  int32_t GetGoldQuantity(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::GoldQuantity); }
  int32_t GetDiamondQuantity(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::DiamondQuantity); }
  int32_t GetPhysicalPower(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::PhysicalPower); }
  int32_t GetGreenQuantity(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::GreenQuantity); }
  int32_t GetBlueQuantity(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::BlueQuantity); }
  int32_t GetPurpleQuantity(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::PurpleQuantity); }
  int32_t GetFreeAdCoupons(int32_t id) const { return Value(id, &OnLineDailyWeeklyTasksExcelItem::FreeAdCoupons); }
};
