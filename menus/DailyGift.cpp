/*
 * Turns one DailyGift into record changes and then into tiles on the reward pop-up. GrantDailyGift
 * draws the fragments through the shop tab, books the currencies, passes both to ShowOnGiftPlane
 * and ends with the hub refresh. The records change before anything is shown, so a missing pop-up
 * costs only the display.
 */
#include "menus/DailyGift.hpp"

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "framework/UIFacade.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainToShopPlane.hpp"
#include "platform/TDAnalyticsManager.hpp"

void GrantDailyGift(const DailyGift& gift, bool share) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  UIFacade* ui = economy::CurrentUI();
  MainToShopPlane* shop = ui ? ui->GetPanel<MainToShopPlane>("MainToShopPlane") : nullptr;
  engine::IntDict<int> fragments;
  // Only the fragments depend on the shop tab; without it the currencies below are still granted.
  if (shop)
    fragments = shop->GetSuiPian(gift.green, gift.blue, gift.purple);
  else if (gift.green + gift.blue + gift.purple > 0)
    engine::log::Error("DailyGift: no shop tab to draw {} fragments; they are not granted",
                       gift.green + gift.blue + gift.purple);
  PlayerData& p = dm->playerData;
  if (gift.diamond != 0) economy::GrantDiamonds(p, gift.diamond);
  if (gift.gold != 0) economy::GrantCoins(p, gift.gold);
  if (gift.power != 0) {
    // Above the regeneration cap too.
    Grow(p.power, gift.power);
    TDAnalyticsManager::instance().One_Power_Number(gift.power);
  }
  if (gift.coupons != 0) Grow(p.freeAdCouponsCount, gift.coupons);
  ShowOnGiftPlane(fragments, gift, share);
  // Saved with the grant, not only when the pop-up closes.
  economy::RefreshHub();
}

void ShowOnGiftPlane(const engine::IntDict<int>& fragments, const DailyGift& gift, bool share) {
  GiftPlane* popup = economy::SceneGiftPlane();
  if (!popup) {
    engine::log::Error("DailyGift: no reward pop-up to show the reward");
    return;
  }
  // Must come first, even with no fragments, because it opens the pop-up and empties the row. Each
  // later call puts its tile in front, so a full gift reads coupons, power, coins, diamonds,
  // fragments.
  popup->ShowItem(fragments, 1, share);
  if (gift.diamond != 0) popup->ShowDiamond(gift.diamond);
  if (gift.gold != 0) popup->ShowCoin(gift.gold);
  if (gift.power != 0) popup->ShowPower(gift.power);
  if (gift.coupons != 0) popup->ShowfreeAdCoupons(gift.coupons);
}
