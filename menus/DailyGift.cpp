#include "menus/DailyGift.hpp"

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/IBasePanel.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

void PlayEffect(std::string_view clip) {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic(clip, 1);
}

}  // namespace

GameStatic::DebrisDraws GetSuiPian(int green, int blue, int purple) {
  GameStatic::DebrisDraws draws = GameStatic::RangDebris(green, blue, purple);
  DataManager* dm = DataManager::Instance();
  if (!dm) return draws;
  BagData& bag = dm->bagData;
  if (!bag.debrisNum) bag.debrisNum.emplace();
  for (const auto& [item, count] : draws) {
    const towersExcelItem* card = item ? dm->towersData.GettowersExcelItem(item->Level) : nullptr;
    if (!card) {
      engine::log::Error("DailyGift: fragment item {} names no tower card; its fragments are lost", item ? item->id : 0);
      continue;
    }
    Grow((*bag.debrisNum)[card->Type], count);
  }
  if (!bag.debrisType) bag.debrisType = std::vector<int>(BagData::kDebrisTypes, 0);
  for (const auto& [type, count] : *bag.debrisNum)
    if (type >= 0 && size_t(type) < bag.debrisType->size()) (*bag.debrisType)[size_t(type)] = count;
  return draws;
}

void GrantDailyGift(const DailyGift& gift, bool share) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  const GameStatic::DebrisDraws fragments = GetSuiPian(gift.green, gift.blue, gift.purple);
  if (gift.diamond != 0) {
    Grow(p.diamond, gift.diamond);
    Grow(p.alldiamond, gift.diamond);
    td.Total_Gem_Number(p.alldiamond);
    td.One_Gem_Number(gift.diamond);
    PlayEffect("13战斗外所有获得钻石音效");
  }
  if (gift.gold != 0) {
    Grow(p.coin, gift.gold);
    Grow(p.allcoin, gift.gold);
    td.Total_Coin_Number(p.allcoin);
    td.One_Coin_Number(gift.gold);
    PlayEffect("12战斗外所有获得金币音效");
  }
  if (gift.power != 0) {
    // Above the regeneration cap too.
    Grow(p.power, gift.power);
    td.One_Power_Number(gift.power);
  }
  if (gift.coupons != 0) Grow(p.freeAdCouponsCount, gift.coupons);
  ShowOnGiftPlane(fragments, gift, share);
}

void ShowOnGiftPlane(const GameStatic::DebrisDraws& fragments, const DailyGift& gift, bool share) {
  // The reward pop-up (GiftPlane::ShowItem, ShowDiamond, ShowCoin, ShowPower, ShowfreeAdCoupons)
  // takes these once it is built.
  int pieces = 0;
  for (const auto& [item, count] : fragments) pieces += count;
  engine::log::Info("reward: {} fragments, {} diamonds, {} coins, {} power, {} coupons{}", pieces, gift.diamond,
                    gift.gold, gift.power, gift.coupons, share ? "" : " (no share)");
  // The pop-up's close refreshes the hub, which redraws the balances and saves; without the
  // pop-up that is done at once.
  GameManager* gm = GameManager::Instance;
  UIFacade* ui = gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
  if (IBasePanel* hub = ui ? ui->GetPanel("MainPlaneCopyWithQuillaroPlane") : nullptr) hub->UpdatePanel();
}
