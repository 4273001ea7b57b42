#pragma once
// One wave: monster ids in release order and the release waits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct BattleSweepExcelItem : ExcelItemBase {
  int32_t id = 0;
  std::string Des;
  std::string EachMoster;
  std::string TimeMoster;
  int32_t Number = 0;
};

class BattleSweepExcelData : public ExcelDataBase<BattleSweepExcelItem> {
 public:
  BattleSweepExcelData();

  // The row with that id, or null when the table lacks it.
  const BattleSweepExcelItem* GetBattleSweepExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &BattleSweepExcelItem::Des); }
  std::optional<std::string> GetEachMoster(int32_t id) const { return Text(id, &BattleSweepExcelItem::EachMoster); }
  std::optional<std::string> GetTimeMoster(int32_t id) const { return Text(id, &BattleSweepExcelItem::TimeMoster); }
  int32_t GetNumber(int32_t id) const { return Value(id, &BattleSweepExcelItem::Number); }
};
