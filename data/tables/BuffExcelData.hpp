#pragma once
// A buff that a tower brings or the player picks; an empty value list marks a hybrid recipe.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"
#include "data/tables/ExcelEnums.hpp"

struct BuffExcelItem : ExcelItemBase {
  int32_t id = 0;
  std::string Name;
  std::string Des;
  std::string IconPath;
  BuffMainType buffMainType{};
  std::string UnlockLevelDes;
  GenreType genreType{};
  int32_t Quality = 0;
  std::string effectPath;
  std::optional<std::vector<int32_t>> buffValuesID;
};

class BuffExcelData : public ExcelDataBase<BuffExcelItem> {
 public:
  BuffExcelData();

  // The row with that id, or null when the table lacks it.
  const BuffExcelItem* GetBuffExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &BuffExcelItem::Name); }
  std::optional<std::string> GetDes(int32_t id) const { return Text(id, &BuffExcelItem::Des); }
  std::optional<std::string> GetIconPath(int32_t id) const { return Text(id, &BuffExcelItem::IconPath); }
  BuffMainType GetBuffMainType(int32_t id) const { return Value(id, &BuffExcelItem::buffMainType); }
  std::optional<std::string> GetUnlockLevelDes(int32_t id) const { return Text(id, &BuffExcelItem::UnlockLevelDes); }
  GenreType GetGenreType(int32_t id) const { return Value(id, &BuffExcelItem::genreType); }
  int32_t GetQuality(int32_t id) const { return Value(id, &BuffExcelItem::Quality); }
  std::optional<std::string> GetEffectPath(int32_t id) const { return Text(id, &BuffExcelItem::effectPath); }
  std::optional<std::vector<int32_t>> GetBuffValuesID(int32_t id) const { return Array(id, &BuffExcelItem::buffValuesID); }
  int32_t GetBuffValuesID(int32_t id, int32_t index) const { return IntAt(id, index, &BuffExcelItem::buffValuesID); }
};
