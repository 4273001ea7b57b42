#pragma once
// One effect with its numbers; each effect class gives their meaning.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"
#include "data/tables/ExcelEnums.hpp"

struct BuffValueExcelItem : ExcelItemBase {
  int32_t id = 0;
  BuffType buffType{};
  int32_t buffNum1 = 0;
  std::string Des1;
  float buffNum2 = 0.0f;
  std::string Des2;
  float buffNum3 = 0.0f;
  std::string Des3;
};

class BuffValueExcelData : public ExcelDataBase<BuffValueExcelItem> {
 public:
  BuffValueExcelData();

  // The row with that id, or null when the table lacks it.
  const BuffValueExcelItem* GetBuffValueExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  BuffType GetBuffType(int32_t id) const { return Value(id, &BuffValueExcelItem::buffType); }
  int32_t GetBuffNum1(int32_t id) const { return Value(id, &BuffValueExcelItem::buffNum1); }
  std::optional<std::string> GetDes1(int32_t id) const { return Text(id, &BuffValueExcelItem::Des1); }
  float GetBuffNum2(int32_t id) const { return Value(id, &BuffValueExcelItem::buffNum2); }
  std::optional<std::string> GetDes2(int32_t id) const { return Text(id, &BuffValueExcelItem::Des2); }
  float GetBuffNum3(int32_t id) const { return Value(id, &BuffValueExcelItem::buffNum3); }
  std::optional<std::string> GetDes3(int32_t id) const { return Text(id, &BuffValueExcelItem::Des3); }
};
