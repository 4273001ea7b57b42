/*
 * Shared money and fragment bookkeeping for the panels. The lookups start at GameManager and
 * return null when a link is missing, so callers must check the result. The Grant functions change
 * the records and do not save; the caller has to finish with RefreshHub or another save. Fragments
 * are counted in debrisNum, and MirrorDebris copies those counts into debrisType.
 */
#include "menus/EconomyGrants.hpp"

#include <vector>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/IBasePanel.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/MainToShopPlane.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace economy {

UIFacade* CurrentUI() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
}

void RefreshHub() {
  UIFacade* ui = CurrentUI();
  if (IBasePanel* hub = ui ? ui->GetPanel("MainPlaneCopyWithQuillaroPlane") : nullptr) {
    hub->UpdatePanel();
    return;
  }
  engine::log::Warning("no hub panel \"MainPlaneCopyWithQuillaroPlane\" to show the new balances; the records are saved");
  if (DataManager* dm = DataManager::Instance()) dm->SaveData(true);
}

GiftPlane* SceneGiftPlane() {
  UIFacade* ui = CurrentUI();
  MainToShopPlane* shop = ui ? ui->GetPanel<MainToShopPlane>("MainToShopPlane") : nullptr;
  return shop ? shop->giftPlane.get() : nullptr;
}

void Tip(std::string_view text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
}

// Both the balance and the running total grow first, so the total reported already includes n.
void GrantCoins(PlayerData& p, int n, bool sound) {
  Grow(p.coin, n);
  Grow(p.allcoin, n);
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  td.Total_Coin_Number(p.allcoin);
  td.One_Coin_Number(n);
  if (sound) PlayEffect("12战斗外所有获得金币音效");
}

void GrantDiamonds(PlayerData& p, int n, bool sound) {
  Grow(p.diamond, n);
  Grow(p.alldiamond, n);
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  td.Total_Gem_Number(p.alldiamond);
  td.One_Gem_Number(n);
  if (sound) PlayEffect("13战斗外所有获得钻石音效");
}

void GrantFragments(BagData& bag, const engine::IntDict<int>& fragments) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // The dictionary is optional in the record and has to exist before it is indexed below.
  if (!bag.debrisNum) bag.debrisNum.emplace();
  for (const auto& [itemId, count] : fragments) {
    const itemExcelItem* item = dm->itemExcelData.GetitemExcelItem(itemId);
    // The item's Level serves as the key into the tower table, and the card's Type, not the item
    // id, becomes the key in the bag.
    const towersExcelItem* card = item ? dm->towersData.GettowersExcelItem(item->Level) : nullptr;
    if (!card) {
      engine::log::Error("fragment item {} names no tower card; its {} fragments are not granted", itemId, count);
      continue;
    }
    Grow((*bag.debrisNum)[card->Type], count);
  }
  MirrorDebris(bag);
}

// Copies absolute counts, so running it again changes nothing. The list is created at kDebrisTypes
// zeros only when absent, and an existing one keeps its size; a type that is negative or beyond
// the end is left out, and a slot with no entry in debrisNum keeps its old value.
void MirrorDebris(BagData& bag) {
  if (!bag.debrisNum) return;
  if (!bag.debrisType) bag.debrisType = std::vector<int>(BagData::kDebrisTypes, 0);
  for (const auto& [type, count] : *bag.debrisNum)
    if (type >= 0 && size_t(type) < bag.debrisType->size()) (*bag.debrisType)[size_t(type)] = count;
}

}  // namespace economy
