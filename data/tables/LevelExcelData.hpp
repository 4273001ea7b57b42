#pragma once
// A level; ids are the level numbers from 1 without gaps.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct LevelExcelItem : ExcelItemBase {
  int32_t id = 0;
  std::string Name;
  std::string Des;
  std::string IconPath;
  std::string EachRate;
  std::string EachSweep;
  std::optional<std::vector<std::string>> EachMoster;
  std::optional<std::vector<std::string>> TimeMoster;
};

class LevelExcelData : public ExcelDataBase<LevelExcelItem> {
 public:
  LevelExcelData();

  // The row with that id, or null when the table lacks it.
  const LevelExcelItem* GetLevelExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &LevelExcelItem::Name); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &LevelExcelItem::Des); }
  std::optional<std::string> GetIconPath(int32_t id) const { return Text(id, &LevelExcelItem::IconPath); }
  std::optional<std::string> GetEachRate(int32_t id) const { return Text(id, &LevelExcelItem::EachRate); }
  std::optional<std::string> GetEachSweep(int32_t id) const { return Text(id, &LevelExcelItem::EachSweep); }
  std::optional<std::vector<std::string>> GetEachMoster(int32_t id) const { return Array(id, &LevelExcelItem::EachMoster); }
  std::optional<std::string> GetEachMoster(int32_t id, int32_t index) const {
    return TextAt(id, index, &LevelExcelItem::EachMoster);
  }
  std::optional<std::vector<std::string>> GetTimeMoster(int32_t id) const { return Array(id, &LevelExcelItem::TimeMoster); }
  std::optional<std::string> GetTimeMoster(int32_t id, int32_t index) const {
    return TextAt(id, index, &LevelExcelItem::TimeMoster);
  }
};
