/*
 * Supplies the gift box table's name, asset path and column reader to the base class, which does
 * the loading and indexing.
 */
#include "data/tables/GiftBoxExcelData.hpp"

namespace {

// One non-integer value drops the whole row.
void ReadGiftBoxExcelItem(ExcelRowReader& r, GiftBoxExcelItem& row) {
  r.Int("Level", row.Level);
  r.Int("GoodsShelf", row.GoodsShelf);
  r.Int("GoodsQuantity", row.GoodsQuantity);
  r.Int("OriginalGold", row.OriginalGold);
  r.Int("OriginalDiamond", row.OriginalDiamond);
}

}  // namespace

GiftBoxExcelData::GiftBoxExcelData() : ExcelDataBase("GiftBoxExcelData", "tables/GiftBoxExcelData.json", ReadGiftBoxExcelItem) {}
