/*
 * Connects the blind box rows to their JSON file through a reader that copies each column into its
 * field, leaving id untouched.
 */
#include "data/tables/BlindBoxShopExcelData.hpp"

namespace {

void ReadSpecialShopExcelItem(ExcelRowReader& r, SpecialShopExcelItem& row) {
  r.Int("Level", row.Level);
  r.Int("GoodsShelf", row.GoodsShelf);
  r.Int("BoxLevel", row.BoxLevel);
  // A default row holds boxType zero, which lies outside the 1 to 2 given here.
  r.Enum("boxType", row.boxType, 1, 2);
  r.Int("OriginalDiamond", row.OriginalDiamond);
  r.Int("GoldQuantity", row.GoldQuantity);
  r.Int("GreenQuantity", row.GreenQuantity);
  r.Int("BlueQuantity", row.BlueQuantity);
  r.Int("PurpleQuantity", row.PurpleQuantity);
  r.Int("BoxExperience", row.BoxExperience);
  r.Int("BoxUpgradeExperience", row.BoxUpgradeExperience);
}

}  // namespace

SpecialShopExcelData::SpecialShopExcelData() : ExcelDataBase("SpecialShopExcelData", "tables/BlindBoxShopExcelData.json", ReadSpecialShopExcelItem) {}
