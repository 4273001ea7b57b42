#pragma once
// The contents of a blind box at one box level.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/tables/ExcelBase.hpp"
#include "data/tables/ExcelEnums.hpp"

struct SpecialShopExcelItem : ExcelItemBase {
  int32_t id = 0;
  int32_t Level = 0;
  int32_t GoodsShelf = 0;
  int32_t BoxLevel = 0;
  BoxType boxType{};
  int32_t OriginalDiamond = 0;
  int32_t GoldQuantity = 0;
  int32_t GreenQuantity = 0;
  int32_t BlueQuantity = 0;
  int32_t PurpleQuantity = 0;
  int32_t BoxExperience = 0;
  int32_t BoxUpgradeExperience = 0;
};

class SpecialShopExcelData : public ExcelDataBase<SpecialShopExcelItem> {
 public:
  SpecialShopExcelData();

  // The row with that id, or null when the table lacks it.
  const SpecialShopExcelItem* GetSpecialShopExcelItem(int32_t id) const { return Find(id); }

  // One getter per column: the value of the row with that id, or 0, nothing or the zero member.
  int32_t GetLevel(int32_t id) const { return Value(id, &SpecialShopExcelItem::Level); }
  int32_t GetGoodsShelf(int32_t id) const { return Value(id, &SpecialShopExcelItem::GoodsShelf); }
  int32_t GetBoxLevel(int32_t id) const { return Value(id, &SpecialShopExcelItem::BoxLevel); }
  BoxType GetBoxType(int32_t id) const { return Value(id, &SpecialShopExcelItem::boxType); }
  int32_t GetOriginalDiamond(int32_t id) const { return Value(id, &SpecialShopExcelItem::OriginalDiamond); }
  int32_t GetGoldQuantity(int32_t id) const { return Value(id, &SpecialShopExcelItem::GoldQuantity); }
  int32_t GetGreenQuantity(int32_t id) const { return Value(id, &SpecialShopExcelItem::GreenQuantity); }
  int32_t GetBlueQuantity(int32_t id) const { return Value(id, &SpecialShopExcelItem::BlueQuantity); }
  int32_t GetPurpleQuantity(int32_t id) const { return Value(id, &SpecialShopExcelItem::PurpleQuantity); }
  int32_t GetBoxExperience(int32_t id) const { return Value(id, &SpecialShopExcelItem::BoxExperience); }
  int32_t GetBoxUpgradeExperience(int32_t id) const { return Value(id, &SpecialShopExcelItem::BoxUpgradeExperience); }
};
