#pragma once
// An item of rewards and the shop; type 1 is a fragment of the card named by Level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct itemExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t Level = 0;
  int32_t type = 0;
  std::string Name;
  int32_t Quality = 0;
};

class itemExcelData : public ExcelDataBase<itemExcelItem> {
 public:
  itemExcelData();

  // The row with that id, or null when the table lacks it.
  const itemExcelItem* GetitemExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevel(int32_t id) const { return Value(id, &itemExcelItem::Level); }
  int32_t GetType(int32_t id) const { return Value(id, &itemExcelItem::type); }
  std::optional<std::string> GetName(int32_t id) const { return Text(id, &itemExcelItem::Name); }
  int32_t GetQuality(int32_t id) const { return Value(id, &itemExcelItem::Quality); }
};
