#pragma once
// A good of the special-offer shelf.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"

struct GiftBoxExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t Level = 0;
  int32_t GoodsShelf = 0;
  int32_t GoodsQuantity = 0;
  int32_t OriginalGold = 0;
  int32_t OriginalDiamond = 0;
};

class GiftBoxExcelData : public ExcelDataBase<GiftBoxExcelItem> {
 public:
  GiftBoxExcelData();

  // The row with that id, or null when the table lacks it.
  const GiftBoxExcelItem* GetGiftBoxExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevel(int32_t id) const { return Value(id, &GiftBoxExcelItem::Level); }
  int32_t GetGoodsShelf(int32_t id) const { return Value(id, &GiftBoxExcelItem::GoodsShelf); }
  int32_t GetGoodsQuantity(int32_t id) const { return Value(id, &GiftBoxExcelItem::GoodsQuantity); }
  int32_t GetOriginalGold(int32_t id) const { return Value(id, &GiftBoxExcelItem::OriginalGold); }
  int32_t GetOriginalDiamond(int32_t id) const { return Value(id, &GiftBoxExcelItem::OriginalDiamond); }
};
