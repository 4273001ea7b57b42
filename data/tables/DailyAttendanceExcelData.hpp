#pragma once
// One day (id 1 to 7) of the daily check-in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct DailyAttendanceExcelItem : ExcelItemBase {
  int32_t id = 0;
  std::string Name;
  std::string Des;
  std::string IconPath;
  std::string locktype;
  int32_t GoldQuantity = 0;
  int32_t DiamondQuantity = 0;
  int32_t BlueQuantity = 0;
  int32_t PurpleQuantity = 0;
  int32_t FreeAdCoupons = 0;
};

class DailyAttendanceExcelData : public ExcelDataBase<DailyAttendanceExcelItem> {
 public:
  DailyAttendanceExcelData();

  // The row with that id, or null when the table lacks it.
  const DailyAttendanceExcelItem* GetDailyAttendanceExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &DailyAttendanceExcelItem::Name); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &DailyAttendanceExcelItem::Des); }
  std::optional<std::string> GetIconPath(int32_t id) const { return Text(id, &DailyAttendanceExcelItem::IconPath); }
  std::optional<std::string> GetLocktype(int32_t id) const { return Text(id, &DailyAttendanceExcelItem::locktype); }
  int32_t GetGoldQuantity(int32_t id) const { return Value(id, &DailyAttendanceExcelItem::GoldQuantity); }
  int32_t GetDiamondQuantity(int32_t id) const { return Value(id, &DailyAttendanceExcelItem::DiamondQuantity); }
  int32_t GetBlueQuantity(int32_t id) const { return Value(id, &DailyAttendanceExcelItem::BlueQuantity); }
  int32_t GetPurpleQuantity(int32_t id) const { return Value(id, &DailyAttendanceExcelItem::PurpleQuantity); }
  int32_t GetFreeAdCoupons(int32_t id) const { return Value(id, &DailyAttendanceExcelItem::FreeAdCoupons); }
};
