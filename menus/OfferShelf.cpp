/*
 * Runs the special-offer shelf of the shop tab and the pop-up that confirms a purchase there. The
 * saved record holds parallel lists by shelf position: the good, its bought flag and its discount
 * class. GetShopDate reuses a saved shelf or rolls a new one, and UpdateSpecialGood then hands the
 * positions to the slots for drawing. A press on a good opens the pop-up, whose buy button goes
 * through Purchase to the coin or diamond payment and on to BuySucess; the free-diamond slot skips
 * the pop-up. WireShelf has to run first, since it creates the slot components the later calls
 * draw into.
 */
#include "menus/OfferShelf.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "battle/screen/ThreeChancePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainToShopPlane.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

using economy::Tip;

namespace {

constexpr const char* kCoinMark = "NewPlanePicture/ShopPlane/icon_gold_s";
constexpr const char* kDiamondMark = "NewPlanePicture/ShopPlane/icon_demond_s";
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
// Counts goods, not slots, because the free-diamond slot stands in front of them. The bought flags
// and discount classes are created at this length, while the list of goods may be shorter when the
// tables run dry.
constexpr int kShelf = 5;

// A missing child and a missing component give the same logged error and a null result, so a
// broken slot still loads and the callers test each control before use.
template <class T>
T* ChildOf(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  T* c = t ? t->gameObject().GetComponent<T>() : nullptr;
  if (!c) engine::log::Error("SpecialShopGood: the slot {} has no \"{}\"", root.gameObject().name(), path);
  return c;
}

const engine::Sprite* Picture(const char* path) {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->GetSprite(path) : nullptr;
}

// A card is found only through an item, and an item only through a good. Testing card alone
// therefore proves that item and the good passed to RowsOf are not null, which the purchase
// methods rely on.
struct GoodRows {
  const itemExcelItem* item = nullptr;
  const towersExcelItem* card = nullptr;
};

// Follows two links: the good's Level is the key into the item table, and that item's Level is the
// key into the tower table. The first lookup that fails leaves the remaining rows null.
GoodRows RowsOf(const GiftBoxExcelItem* good) {
  DataManager* dm = DataManager::Instance();
  GoodRows r;
  if (!dm || !good) return r;
  r.item = dm->itemExcelData.GetitemExcelItem(good->Level);
  r.card = r.item ? dm->towersData.GettowersExcelItem(r.item->Level) : nullptr;
  return r;
}

}  // namespace

// Class 3 and every value outside 0 to 2 fall to the default, so an odd number in the record means
// full price.
float DiscountFactor(int discountClass) {
  switch (discountClass) {
    case 0: return 0.5f;
    case 1: return 0.705f;
    case 2: return 0.905f;
    default: return 1.0f;
  }
}

// With a list price of 100, class 0 costs 50, class 1 gives 70.5 and costs 70, and class 2 gives
// 90.5 and costs 90. The cut always favours the player.
int DiscountedPrice(int discountClass, int listPrice) { return int(DiscountFactor(discountClass) * float(listPrice)); }

// The shop tab's part.

void MainToShopPlane::WireShelf() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  engine::Transform& self = transform();
  if (engine::Transform* t = self.Find(parStr + "ref/refBut")) refSpecial = t->gameObject().GetComponent<engine::Button>();
  if (engine::Transform* t = self.Find(parStr + "ref/Unlock")) Unlock = t->gameObject().GetComponent<engine::Image>();
  if (engine::Transform* t = self.Find(parStr + "ref/Text (Legacy)")) SpecialText = t->gameObject().GetComponent<engine::Text>();
  if (!refSpecial || !Unlock || !SpecialText) engine::log::Error("MainToShopPlane: the shelf's re-roll controls are missing");
  if (refSpecial) refSpecial->onClick.AddListener(this, &MainToShopPlane::RefSpecialPool);
  const int left = dm->playerData.refCount;
  if (SpecialText) SpecialText->text = fmt::format("今日剩余{0}", left);
  // The lock picture shows exactly when no re-roll is left for today; RefSpecialPool turns it on
  // again after spending the last one.
  if (Unlock) Unlock->gameObject().SetActive(left == 0);
  goods.clear();
  engine::Transform* shelf = self.Find(parStr + "bgTop");
  if (!shelf) {
    engine::log::Error("MainToShopPlane: the shop tab has no shelf \"{}bgTop\"", parStr);
    return;
  }
  // The order of the children decides each slot's role: the first becomes the free-diamond slot
  // and the next five take shelf positions 0 to 4. Reordering them in the prefab would move coin
  // goods into diamond places.
  for (engine::Transform* slot : shelf->children()) {
    SpecialShopGood& good = slot->gameObject().AddComponent<SpecialShopGood>();
    goods.emplace_back(&good);
    good.Init(this);
  }
}

void MainToShopPlane::InitOfferDetail() {
  if (specialGoodDataPlane) specialGoodDataPlane->Init();
}

// Adds one id from the list that is not yet on the shelf. The scan comes first because the loop
// below redraws until it meets a new id and would never end without one. With 7 on the shelf, the
// list {7, 8} redraws until 8 comes up, while {7} or an empty list returns false and adds nothing.
bool MainToShopPlane::DrawDistinct(const std::vector<int>& from) {
  const bool anyLeft = std::any_of(from.begin(), from.end(), [this](int id) {
    return std::find(speciaId.begin(), speciaId.end(), id) == speciaId.end();
  });
  if (!anyLeft) return false;
  engine::Random& rng = gameObject().world().random();
  for (;;) {
    const int id = from[size_t(rng.Range(0, int(from.size())))];
    if (std::find(speciaId.begin(), speciaId.end(), id) != speciaId.end()) continue;
    speciaId.push_back(id);
    return true;
  }
}

// Loads the shelf, or rolls it when the record holds none. An empty saved list counts as none,
// which is how RefSpecialPool forces a new roll. The free-diamond slot is redrawn in both cases.
void MainToShopPlane::GetShopDate() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  speciaId.clear();
  if (!goods.empty())
    if (SpecialShopGood* slot = goods.front().get()) slot->InitOnlyHaveCoin();
  if (p.goodID && !p.goodID->empty()) {
    speciaId = *p.goodID;
    return;
  }
  // Too few goods for a full shelf: the shelf stays short instead of drawing for ever.
  bool full = true;
  // Coin goods are drawn first because position decides the currency: 0 and 1 are paid in coins, 2
  // to 4 in diamonds. A failed draw stops both loops, so a diamond good never slides into a coin
  // position.
  for (int i = 0; i < 2 && full; ++i) full = DrawDistinct(canBuyByCoin);
  for (int i = 0; i < 3 && full; ++i) full = DrawDistinct(allBuySpecial);
  if (!full)
    engine::log::Error("MainToShopPlane: the gift-box table has too few goods for the shelf; it holds {} of 5",
                       speciaId.size());
  p.goodID = speciaId;
  // Bought flags and discounts belong to positions, not to goods, so a new roll must replace both
  // before the save or the new goods would inherit the old state.
  p.buyState = std::vector<bool>(kShelf, false);
  SetDisData();
  dm->SaveData(true);
}

void MainToShopPlane::SetDisData() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // Starts all five positions at full price. The reference stays good through the SetDisCount
  // calls, which replace the list only when it is missing or too short.
  std::vector<int>& classes = dm->playerData.discountDate.emplace(kShelf, 3);
  engine::Random& rng = gameObject().world().random();
  const int r = rng.Range(0, 100);
  // Picks how many goods are discounted from a roll of 0 to 99: one in 5% of rolls, two in 15%,
  // three in 40%, four in 35% and all five in 5%. A roll of 20, for example, is no longer below 20
  // and gives three.
  const int n = r < 5 ? 1 : r < 20 ? 2 : r < 60 ? 3 : r < 95 ? 4 : 5;
  std::vector<bool> marked(kShelf, false);
  for (int i = 0; i < n; ++i) {
    // Redraws until it finds an unmarked position, so n discounts land on n different goods. The
    // loop ends because n is at most 5 and a free position is left at the start of each pass.
    int k = rng.Range(0, kShelf);
    while (marked[size_t(k)]) k = rng.Range(0, kShelf);
    marked[size_t(k)] = true;
    SetDisCount(k);
  }
  for (int k = 0; k < kShelf; ++k)
    if (!marked[size_t(k)]) classes[size_t(k)] = 3;
}

// Gives one position a real discount, never class 3. An index outside the shelf is ignored, and a
// missing or short list is first rebuilt at full price.
void MainToShopPlane::SetDisCount(int i) {
  DataManager* dm = DataManager::Instance();
  if (!dm || i < 0 || i >= kShelf) return;
  if (!dm->playerData.discountDate || dm->playerData.discountDate->size() < size_t(kShelf))
    dm->playerData.discountDate = std::vector<int>(kShelf, 3);
  // A roll of 0 or 1 gives class 0 (20%), 2 to 5 give class 1 (40%) and 6 to 9 give class 2 (40%),
  // so the deepest cut is the rarest.
  const int t = gameObject().world().random().Range(0, 10);
  (*dm->playerData.discountDate)[size_t(i)] = t < 2 ? 0 : t < 6 ? 1 : 2;
}

void MainToShopPlane::UpdateSpecialGood() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const std::vector<int> shelf = dm->playerData.goodID.value_or(std::vector<int>{});
  for (size_t k = 0; k < size_t(kShelf); ++k) {
    // Shelf position k is drawn by goods[k + 1], because goods[0] is the free-diamond slot. With
    // fewer slots in the prefab, the positions beyond them are skipped.
    SpecialShopGood* slot = k + 1 < goods.size() ? goods[k + 1].get() : nullptr;
    if (!slot) continue;
    // A short shelf leaves its empty slots hidden.
    const bool has = k < shelf.size() && k < speciaId.size();
    slot->gameObject().SetActive(has);
    if (!has) continue;
    // The same split as in GetShopDate: positions 0 and 1 are coin goods, the rest diamond goods.
    // Both places have to change together.
    if (k < 2)
      slot->InitIcon(shelf[k], int(k));
    else
      slot->InitDamind(shelf[k], int(k));
  }
}

// Trades a watched video for a new shelf. The count is tested before the video starts, and nothing
// is spent until the callback reports a reward.
void MainToShopPlane::RefSpecialPool() {
  TDAnalyticsManager::instance().Ad_SpecialShop_Refresh_Click("特惠商店刷新装备点击按钮");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (dm->playerData.refCount <= 0) {
    Tip("刷新失败");
    return;
  }
  // The video outlasts this call and the shop may be destroyed meanwhile, so the callback holds a
  // Ref and looks it up again. If the shop is gone, it returns before the count or the shelf is
  // touched.
  engine::Ref<MainToShopPlane> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool rewarded, int) {
        DataManager* data = DataManager::Instance();
        MainToShopPlane* live = self.get();
        if (!rewarded || !data || !live) return;
        TDAnalyticsManager& td = TDAnalyticsManager::instance();
        // Reported only for a video watched to the end; one closed early is no success.
        td.Ad_SpecialShop_Refresh_Success("");
        td.Ad_SpecialShop_Scene();
        PlayerData& p = data->playerData;
        // The empty list is what makes GetShopDate roll instead of returning the saved goods, so
        // it has to be set before that call.
        p.goodID = std::vector<int>{};
        p.buyState = std::vector<bool>{};
        // The count is lowered before the roll's save, so the new shelf and its cost land together.
        p.refCount -= 1;
        live->GetShopDate();
        live->UpdateSpecialGood();
        if (live->SpecialText) live->SpecialText->text = fmt::format("今日剩余{0}", p.refCount);
        Tip("刷新成功");
        if (p.refCount == 0 && live->Unlock) live->Unlock->gameObject().SetActive(true);
      },
      [](int code, std::string message) {
        TDAnalyticsManager::instance().Ad_SpecialShop_Refresh_PlayFall(GameStatic::GetString(code, message));
      });
}

// A slot of the shelf.

void SpecialShopGood::Init(MainToShopPlane* host) {
  mainToShopPlane = host;
  engine::Transform& self = transform();
  icon = ChildOf<engine::Image>(self, "Image");
  discountIcon = ChildOf<engine::Image>(self, "zhekou");
  numText = ChildOf<engine::Text>(self, "Text (Legacy)");
  priceText = ChildOf<engine::Text>(self, "Button (Legacy)/Text (Legacy)");
  currency = ChildOf<engine::Image>(self, "Button (Legacy)/Image");
  buyButton = ChildOf<engine::Button>(self, "Button (Legacy)");
  // Remembers the price text's resting place once. Later shifts are measured from it and not from
  // the current position, so repeated redraws don't push the text further each time.
  if (priceText) starPos = priceText->transform().localPosition();
  if (buyButton) buyButton->onClick.AddListener(this, &SpecialShopGood::Buy);
}

// A negative index turns into a huge number in the cast and fails the size test, so it too ends at
// class 3.
int SpecialShopGood::DiscountClass() const {
  DataManager* dm = DataManager::Instance();
  const std::vector<int>* classes = dm && dm->playerData.discountDate ? &*dm->playerData.discountDate : nullptr;
  return classes && size_t(index) < classes->size() ? (*classes)[size_t(index)] : 3;
}

float SpecialShopGood::NumWithDiscount() const { return DiscountFactor(DiscountClass()); }

int SpecialShopGood::Price() const {
  if (!item1) return 0;
  // The currency follows state, so state and index must both be set before a price is asked for. A
  // slot without a good costs 0.
  return DiscountedPrice(DiscountClass(), state == 1 ? item1->OriginalGold : item1->OriginalDiamond);
}

// Draws what coin and diamond goods have in common. The caller sets index first, because the
// discount badge is looked up by position.
void SpecialShopGood::SetIConWithId(int v) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // Undoes everything SoldOut changed, since the same slot is used again after a re-roll: the
  // button, the currency mark, and the text's colour and place.
  if (buyButton) buyButton->interactable = true;
  if (currency) currency->gameObject().SetActive(true);
  if (priceText) {
    priceText->color = kWhite;
    priceText->transform().SetLocalPosition(starPos);
  }
  item1 = dm->giftBoxExcelData.GetGiftBoxExcelItem(v);
  const GoodRows rows = RowsOf(item1);
  if (!rows.card) {
    engine::log::Error("SpecialShopGood: the good {} names no fragment item with a tower", v);
    return;
  }
  if (icon)
    if (GameManager* gm = GameManager::Instance) icon->sprite = gm->GetTexturePackerSprite(rows.card->IconPath);
  if (numText) numText->text = fmt::format("{0}X{1}", rows.item->Name, item1->GoodsQuantity);
  const int cls = DiscountClass();
  if (discountIcon) {
    // Class 3 is full price and has no badge; classes 0 to 2 serve directly as the number of the
    // badge sprite.
    discountIcon->gameObject().SetActive(cls < 3);
    if (cls < 3 && mainToShopPlane) discountIcon->sprite = mainToShopPlane->GetSprite(cls);
  }
}

void SpecialShopGood::InitIcon(int v, int at) {
  index = at;
  SetIConWithId(v);
  // State has to be set before Price below, which would otherwise read the list price of the
  // slot's previous currency.
  state = 1;
  if (currency) currency->sprite = Picture(kCoinMark);
  if (priceText) priceText->text = fmt::format("{0}", Price());
  // Comes last because a sold-out slot replaces the price text just written.
  LookCanBy(v);
}

void SpecialShopGood::InitDamind(int v, int at) {
  index = at;
  SetIConWithId(v);
  state = 2;
  if (currency) currency->sprite = Picture(kDiamondMark);
  if (priceText) priceText->text = fmt::format("{0}", Price());
  LookCanBy(v);
}

void SpecialShopGood::SoldOut() {
  if (buyButton) buyButton->interactable = false;
  if (priceText) {
    priceText->text = "已售罄";
    priceText->color = kGrey;
    priceText->transform().SetLocalPosition(starPos + engine::Vec3{-40, 0, 0});
  }
  if (currency) currency->gameObject().SetActive(false);
}

void SpecialShopGood::LookCanBy(int) {
  DataManager* dm = DataManager::Instance();
  const std::vector<bool>* bought = dm && dm->playerData.buyState ? &*dm->playerData.buyState : nullptr;
  if (bought && size_t(index) < bought->size() && (*bought)[size_t(index)]) SoldOut();
}

// Draws the free-diamond slot in one of two forms. While the daily gift is open, it shows the
// plain word for free and the red dot. Afterwards it shows the number of video gifts left in
// brackets, in smaller type, with the currency mark visible and the dot off.
void SpecialShopGood::InitOnlyHaveCoin() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  state = 0;
  const PlayerData& p = dm->playerData;
  engine::Transform* red = transform().Find("RedImage");
  if (priceText) {
    priceText->text = p.canGetDiamond ? "免费" : fmt::format("免费({0})", p.freeDiamondCount);
    priceText->fontSize = p.canGetDiamond ? 50 : 45;
    priceText->transform().SetLocalPosition(starPos + engine::Vec3{p.canGetDiamond ? -30.0f : 15.0f, 0, 0});
  }
  if (currency) currency->gameObject().SetActive(!p.canGetDiamond);
  if (red) red->gameObject().SetActive(p.canGetDiamond);
}

// One listener serves all slots, and state decides what a press does. Free diamonds are handed out
// at once, while a paid good has to be confirmed in the pop-up.
void SpecialShopGood::Buy() {
  if (state == 0) {
    FreeDiamonds();
    return;
  }
  MainToShopPlane* shop = mainToShopPlane.get();
  if (shop && shop->specialGoodDataPlane) shop->specialGoodDataPlane->Enter(this, state);
}

// Tries the daily gift first, then a gift for a video, and refuses when neither is left. The
// video's reward arrives later in its callback, so the redraw at the end of this method may still
// show the old count; the callback redraws the slot itself.
void SpecialShopGood::FreeDiamonds() {
  DataManager* dm = DataManager::Instance();
  MainToShopPlane* shop = mainToShopPlane.get();
  if (!dm || !shop) return;
  PlayerData& p = dm->playerData;
  if (p.canGetDiamond) {
    RedPointSystem::Instance().DeleteNode(RedPointKey::ShopFreeDiamond);
    economy::GrantDiamonds(p, MainToShopPlane::kFreeDiamonds);
    const engine::DateTime now = gameObject().world().clock().LocalNow();
    // Stores the moment of the claim in the record and in the shop's own copy, so the two agree on
    // when the daily gift was taken.
    p.timeDiamond = now.ToGeneralString();
    shop->freeDamTime = now;
    p.canGetDiamond = false;
    if (shop->giftPlane) shop->giftPlane->OnlyShowDiamond(MainToShopPlane::kFreeDiamonds);
    Tip("购买成功");
  } else if (p.freeDiamondCount <= 0) {
    Tip("购买失败");
  } else {
    TDAnalyticsManager::instance().Ad_SpecialShop_GetGem_Click("点击特惠商店获取钻石广告按钮");
    engine::Ref<SpecialShopGood> self(this);
    Singleton<GameSDKManager>::Instance().ShowVideoAd(
        "",
        [self](bool rewarded, int) {
          DataManager* data = DataManager::Instance();
          if (!data) return;
          TDAnalyticsManager& td = TDAnalyticsManager::instance();
          if (!rewarded) {
            // A closed video is no success.
            td.Ad_SpecialShop_GetGem_GetRewardFall("");
            return;
          }
          td.Ad_SpecialShop_Scene();
          // Reported only for a video watched to the end; one closed early is no success.
          td.Ad_SpecialShop_GetGem_Success("特惠商店钻石广告展示成功");
          td.Ad_SpecialShop_GetGem_GetReward("特惠商店钻石广告获得奖励");
          PlayerData& player = data->playerData;
          player.freeDiamondCount -= 1;
          economy::GrantDiamonds(player, MainToShopPlane::kFreeDiamonds);
          // The diamonds are granted whether or not the slot still exists; the Ref guards just the
          // redraw and the gift display. The count is already lowered here, so the label shows the
          // new number.
          if (SpecialShopGood* live = self.get()) {
            live->InitOnlyHaveCoin();
            if (MainToShopPlane* s = live->mainToShopPlane.get(); s && s->giftPlane)
              s->giftPlane->OnlyShowDiamond(MainToShopPlane::kFreeDiamonds);
          }
          Tip("购买成功");
          data->SaveData(true);
        },
        [](int code, std::string message) {
          TDAnalyticsManager::instance().Ad_SpecialShop_GetGem_PlayFall(GameStatic::GetString(code, message));
        });
  }
  InitOnlyHaveCoin();
  shop->UpdateMainPlane();
}

void SpecialShopGood::ByWithCoin() {
  DataManager* dm = DataManager::Instance();
  const GoodRows rows = RowsOf(item1);
  // A good whose rows can't be found is refused before any coins are taken, because BuySucess
  // would return without a reward for it.
  if (!dm || !rows.card) return;
  PlayerData& p = dm->playerData;
  // Worked out once and used for the test, the payment and the report, so the three can't differ.
  const int price = Price();
  if (p.coin < price) {
    Tip("购买失败");
    return;
  }
  p.coin -= price;
  TDAnalyticsManager::instance().CoinConsume(1, rows.card->Name, price);
  BuySucess();
}

// The diamond twin of ByWithCoin, with the same order: find the rows, test the balance, pay,
// report, deliver. A change to one usually belongs in the other.
void SpecialShopGood::ByWithDiamond() {
  DataManager* dm = DataManager::Instance();
  const GoodRows rows = RowsOf(item1);
  if (!dm || !rows.card) return;
  PlayerData& p = dm->playerData;
  const int price = Price();
  if (p.diamond < price) {
    Tip("购买失败");
    return;
  }
  p.diamond -= price;
  TDAnalyticsManager::instance().GemConsume(1, rows.card->Name, price);
  BuySucess();
}

// Delivers a good that has already been paid for. It neither tests nor charges a balance, so it
// must be reached only after the payment.
void SpecialShopGood::BuySucess() {
  DataManager* dm = DataManager::Instance();
  const GoodRows rows = RowsOf(item1);
  if (!dm || !rows.item) return;
  SoldOut();
  PlayerData& p = dm->playerData;
  if (!p.buyState) p.buyState.emplace();
  // The list may be missing or short in the record. Growing it to five makes the write below valid
  // for the indexes 0 to 4 that UpdateSpecialGood hands out, and keeps the flags already set.
  if (p.buyState->size() < size_t(kShelf)) p.buyState->resize(size_t(kShelf), false);
  (*p.buyState)[size_t(index)] = true;
  Tip("购买成功");
  engine::IntDict<int> reward;
  // Keyed by the item's id, not the good's, with the quantity as value; the gift display and the
  // grant share this one map.
  reward[rows.item->id] = item1->GoodsQuantity;
  if (MainToShopPlane* shop = mainToShopPlane.get(); shop && shop->giftPlane) shop->giftPlane->ShowItem(reward, 1, false);
  economy::GrantFragments(dm->bagData, reward);
}

// The detail pop-up.

void SpecialGoodDataPlane::Init() {
  if (close)
    close->onClick.AddListener([this] {
      PlayEffect("2所有返回或关闭按钮");
      gameObject().SetActive(false);
    });
}

void SpecialGoodDataPlane::Enter(SpecialShopGood* good, int v) {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  // Drops the previous good's listener before the early returns below. Without this, one press
  // would buy every good viewed so far, and a failed Enter would leave the old one for sale.
  if (buy) buy->onClick.RemoveAllListeners();
  if (!good) return;
  const GoodRows rows = RowsOf(good->item1);
  GameManager* gm = GameManager::Instance;
  if (!rows.card || !gm) return;
  if (icon) icon->sprite = gm->GetTexturePackerSprite(rows.card->IconPath);
  if (textDes) {
    textDes->text = rows.card->DesBuff;
    StartRoutine(CheckBiaoDian(textDes));
  }
  if (image_bg && good->mainToShopPlane) image_bg->sprite = good->mainToShopPlane->GetSpriteWithQuality(rows.card->Quality);
  if (textNum) textNum->text = fmt::format("{0}", good->item1->GoodsQuantity);
  // Any other kind of slot has no price here, so the buy button stays without a listener.
  if (v != 1 && v != 2) return;
  if (image) image->sprite = Picture(v == 2 ? kDiamondMark : kCoinMark);
  if (textPrice) textPrice->text = fmt::format("{0}", good->Price());
  // The listener can outlive the slot, so it holds a Ref, which Purchase tests again when the
  // button is pressed.
  engine::Ref<SpecialShopGood> ref(good);
  if (buy) buy->onClick.AddListener([this, ref, v] { Purchase(ref, v == 1); });
}

// Tests the balance here as well as in the payment methods, so that a player who can't pay keeps
// the pop-up open. It closes only after the payment call.
void SpecialGoodDataPlane::Purchase(engine::Ref<SpecialShopGood> ref, bool coins) {
  PlayEffect("1按钮点击");
  SpecialShopGood* good = ref.get();
  DataManager* dm = DataManager::Instance();
  if (!good || !dm) return;
  // The check uses the price that is paid: holding exactly that much buys the good.
  const int held = coins ? dm->playerData.coin : dm->playerData.diamond;
  if (good->Price() > held) {
    Tip("购买失败");
    return;
  }
  if (coins)
    good->ByWithCoin();
  else
    good->ByWithDiamond();
  if (MainToShopPlane* shop = good->mainToShopPlane.get()) shop->UpdateMainPlane();
  gameObject().SetActive(false);
}

// Rewraps the description once its line breaks are known. The Ref is taken by value because the
// routine outlives its caller, and it is looked up after the wait because the text may be gone by
// then. A single line is left as it is.
engine::Routine SpecialGoodDataPlane::CheckBiaoDian(engine::Ref<engine::Text> text) {
  co_await engine::WaitForSeconds{0.01f};
  engine::Text* t = text.get();
  if (!t) co_return;
  const std::vector<size_t> lines = t->LineStarts();
  if (lines.size() > 1) t->text = ThreePlaneBuffItem::Rewrap(t->text, lines);
}
