/*
 * Keeps the shop tab in step with the counters and day stamps saved in DataManager. InitPanel
 * reads the stamps, finds the widgets, runs the due resets through InitAllData and only then
 * subscribes to the refresh events; RefShopAndActivityPlane repeats the date check when it is
 * raised. The resets take their day from the shared time member, so it has to be set before they
 * run. Coin takes and packs change the player data, show the reward pop-up and end in
 * UpdateMainPlane. The fragment draws pick from quality lists that InitPanel fills, so they need a
 * finished set-up.
 */
#include "menus/MainToShopPlane.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/UIFacade.hpp"
#include "menus/BlindBoxes.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/OfferShelf.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

using economy::Tip;

namespace {

// A stored day stamp: an empty one counts as yesterday, so that today's reset runs; an
// unreadable one likewise, with a log line.
engine::DateTime StampOr(const std::optional<std::string>& text, engine::DateTime now, const char* what) {
  if (!text || text->empty()) return now.AddDays(-1);
  if (auto parsed = engine::DateTime::ParseGeneral(*text)) return *parsed;
  engine::log::Warning("MainToShopPlane: the day of {} \"{}\" is unreadable; yesterday is used", what, *text);
  return now.AddDays(-1);
}

// The time left of the day, "hh:mm:ss".
std::string LeftOfDay(engine::DateTime now) {
  // The day ends at 23:59:59, so midnight shows 23:59:59 and the last second 00:00:00. At 22:58:30
  // there are 3689 s left: 3689 / 3600 = 1, 3689 / 60 % 60 = 61 % 60 = 1 and 3689 % 60 = 29, which
  // prints 01:01:29.
  const engine::DateTime end = now.Date().AddSeconds(23 * 3600 + 59 * 60 + 59);
  const int left = std::max(0, int(end.TotalSecondsSince(now)));
  return fmt::format("{:02}:{:02}:{:02}", left / 3600, left / 60 % 60, left % 60);
}

// Looks a component up by path below root. A missing object and a missing component end alike: one
// log line with the path and a null result, which callers have to test before use.
template <class T>
T* Under(engine::Transform& root, const std::string& path) {
  engine::Transform* t = root.Find(path);
  T* c = t ? t->gameObject().GetComponent<T>() : nullptr;
  if (!c) engine::log::Error("MainToShopPlane: the shop tab has no \"{}\"", path);
  return c;
}

}  // namespace

// The order matters: stamps are read and widgets found before InitAllData, because the resets it
// may run compare those stamps and write to those widgets. Without a DataManager the set-up stops
// after the scroll view, with no listeners and no subscriptions.
void MainToShopPlane::InitPanel() {
  parStr = "Scroll View/Viewport/Content/";
  engine::Transform& self = transform();
  if (engine::Transform* parent = self.parent())
    if (engine::Transform* hub = parent->Find("MainPlaneCopyWithQuillaroPlane(Clone)")) self.SetParent(hub, true);
  scrollRect = Under<engine::ScrollRect>(self, "Scroll View");

  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  const engine::DateTime now = gameObject().world().clock().LocalNow();
  freeCoinTime = StampOr(p.time, now, "the free coins");
  freeDamTime = StampOr(p.timeDiamond, now, "the free diamonds");
  autoRefSpecialTime = StampOr(p.specialRefTime, now, "the shelf");
  endLeddRefTime = StampOr(dm->endLessDate.time, now, "the endless tries");

  // The callback captures nothing and reads the flags when it fires, so it does not need the tab
  // to be alive and it sees flags changed in the meantime.
  Singleton<TimerManager>::Instance().CreateTimer(0.2f, [] {
    DataManager* data = DataManager::Instance();
    if (!data) return;
    RedPointSystem& badges = RedPointSystem::Instance();
    // Deleting first keeps repeated refreshes from adding up.
    if (data->playerData.canGetCoin) {
      badges.DeleteNode(RedPointKey::ShopFreeCoin);
      badges.AddNode(RedPointKey::ShopFreeCoin);
    }
    if (data->playerData.canGetDiamond) {
      badges.DeleteNode(RedPointKey::ShopFreeDiamond);
      badges.AddNode(RedPointKey::ShopFreeDiamond);
    }
  });

  greenItem.clear();
  blueItem.clear();
  purpleItem.clear();
  // The lists hold pointers obtained from the table, not copies, so they are valid only as long as
  // the table keeps its rows in place. A quality outside 1 to 3 goes into no list and can never be
  // drawn.
  for (const itemExcelItem& row : dm->itemExcelData.items) {
    const itemExcelItem* item = dm->itemExcelData.GetitemExcelItem(row.id);
    if (row.Quality == 1) greenItem.push_back(item);
    if (row.Quality == 2) blueItem.push_back(item);
    if (row.Quality == 3) purpleItem.push_back(item);
  }
  expDic.clear();
  // try_emplace keeps the first row of a BoxLevel; further rows with the same level leave the
  // stored experience alone.
  for (const SpecialShopExcelItem& row : dm->specialShopExcelData.items) expDic.try_emplace(row.BoxLevel, row.BoxUpgradeExperience);
  canBuyByCoin.clear();
  allBuySpecial.clear();
  // The two tests are independent: a row with a non-zero OriginalGold and GoodsShelf 1 enters both
  // lists.
  for (const GiftBoxExcelItem& row : dm->giftBoxExcelData.items) {
    if (row.OriginalGold != 0) canBuyByCoin.push_back(row.id);
    if (row.GoodsShelf == 1) allBuySpecial.push_back(row.id);
  }

  const std::string content = parStr;
  // These paths have to match the names and nesting that BuildMainToShopPlane gives its objects; a
  // rename on one side leaves the widget null.
  freeCoin = Under<engine::Button>(self, content + "CanHe1/Button (Legacy) (2)");
  fourCoin = Under<engine::Button>(self, content + "CanHe2/Button (Legacy) (2)");
  twelveCoin = Under<engine::Button>(self, content + "CanHe3/Button (Legacy) (2)");
  JiaoBiao = Under<engine::Image>(self, content + "CanHe1/JiaoBiao");
  Green = Under<engine::Image>(self, content + "CanHe1/Button (Legacy) (2)/Green");
  freeCoinText = Under<engine::Text>(self, content + "CanHe1/Button (Legacy) (2)/Text (Legacy) (3)");
  // The resting position is read once, before the first UpdateGetFreeCoinUI, which adds its offset
  // to this value and not to the current position. Otherwise the label would drift with each
  // refresh.
  if (freeCoinText) starPos = freeCoinText->transform().localPosition();
  voidoGiftOne = Under<engine::Button>(self, content + "fruitMangHe/gift1/Button (Legacy)");
  diamondGiftOne = Under<engine::Button>(self, content + "fruitMangHe/gift1/Button (Legacy) (1)");
  voidoGiftTwo = Under<engine::Button>(self, content + "fruitMangHe/gift2/Button (Legacy)");
  diamondGiftTwo = Under<engine::Button>(self, content + "fruitMangHe/gift2/Button (Legacy) (1)");
  playerGiftExp = Under<engine::Image>(self, content + "fruitMangHe/Level/ImageExp");
  playerGiftLevelExpText = Under<engine::Text>(self, content + "fruitMangHe/Level/Text (Legacy)Level");
  playerGiftExpText = Under<engine::Text>(self, content + "fruitMangHe/Level/Text (Legacy)Text");
  WireShelf();
  WireBoxes();

  if (fourCoin) fourCoin->onClick.AddListener(this, &MainToShopPlane::GetCoinOneHousand);
  if (twelveCoin) twelveCoin->onClick.AddListener(this, &MainToShopPlane::GetCoinEightHousand);
  if (freeCoin) freeCoin->onClick.AddListener(this, &MainToShopPlane::GetFreeCoin);

  // The shelf is first set up from the saved state; if its day is over, InitAllData empties that
  // state below and makes both calls again.
  GetShopDate();
  UpdateSpecialGood();

  if (engine::Transform* panel = self.Find("Panel")) {
    // Without a Panel giftPlane stays null, so the coin methods test it before showing a reward;
    // the grant itself does not depend on the pop-up.
    giftPlane = &panel->gameObject().AddComponent<GiftPlane>();
    giftPlane->Init(this);
  } else {
    engine::log::Error("MainToShopPlane: the shop tab has no \"Panel\" for the reward pop-up");
  }

  WirePreviews();
  isStar = true;
  InitAllData();
  if (boxTip) boxTip->Init(this);

  // Subscribed after InitAllData, so the countdown raised there does not come back to this tab.
  // OnDestroy has to remove the same two handlers, or the actions would go on calling a destroyed
  // object.
  GameAction::RefTime.Add(this, &MainToShopPlane::RefTime);
  GameAction::RefShopAndActivityPlane.Add(this, &MainToShopPlane::RefShopAndActivityPlane);
  // Hidden until the hub's shop toggle shows it.
  gameObject().SetActive(false);
}

void MainToShopPlane::EnterPanel() {
  transform().SetAsLastSibling();
  gameObject().SetActive(true);
  // The button is redrawn on each entry because the flag and the count can change while the tab is
  // hidden.
  UpdateGetFreeCoinUI();
  Singleton<GameSDKManager>::Instance().ShowIntersAd("", nullptr, nullptr, nullptr);
}

void MainToShopPlane::ExitPanel() { gameObject().SetActive(false); }

void MainToShopPlane::OnDestroy() {
  GameAction::RefTime.Remove(this, &MainToShopPlane::RefTime);
  GameAction::RefShopAndActivityPlane.Remove(this, &MainToShopPlane::RefShopAndActivityPlane);
  // The pop-ups moved under the canvas go with the tab; else each load of the main scene adds two.
  if (GiftPlane* popup = giftPlane.get()) gameObject().world().Destroy(&popup->gameObject());
  if (BoxTip* tip = boxTip.get()) gameObject().world().Destroy(&tip->gameObject());
}

void MainToShopPlane::RefTime(const std::string& obj) {
  if (timeText) timeText->text = obj;
}

void MainToShopPlane::RefreshBadge(std::string_view path) {
  RedPointSystem& badges = RedPointSystem::Instance();
  badges.DeleteNode(path);
  badges.AddNode(path);
}

// Expects the caller to have checked DataManager and set time. It writes the day twice, as text
// for the save and as a value for later comparisons; with only one of them written, the reset
// would run again in this session or after a reload. Saving is left to the caller.
void MainToShopPlane::ResetFreeDiamonds() {
  PlayerData& p = DataManager::Instance()->playerData;
  p.canGetDiamond = true;
  p.freeDiamondCount = kDailyDiamondVideos;
  p.refCount = kDailyRefreshes;
  p.timeDiamond = time.ToGeneralString();
  freeDamTime = time;
  RefreshBadge("Shop|freedDiamond");
  if (!goods.empty())
    if (SpecialShopGood* slot = goods.front().get()) slot->InitOnlyHaveCoin();
  // A full refresh count makes the re-roll available again, so the cover over its button goes.
  if (Unlock) Unlock->gameObject().SetActive(false);
}

void MainToShopPlane::ResetFreeCoins() {
  PlayerData& p = DataManager::Instance()->playerData;
  // The day starts with one take without a video; only after it do the kDailyCoinVideos video
  // takes count down.
  p.canGetCoin = true;
  p.freeCoinCount = kDailyCoinVideos;
  p.time = time.ToGeneralString();
  freeCoinTime = time;
  RefreshBadge("Shop|freeCoin");
  UpdateGetFreeCoinUI();
}

void MainToShopPlane::ResetShelf() {
  PlayerData& p = DataManager::Instance()->playerData;
  autoRefSpecialTime = time;
  p.specialRefTime = time.ToGeneralString();
  p.refCount = kDailyRefreshes;
  // Both lists are emptied before GetShopDate and UpdateSpecialGood run, so neither can pick up
  // the offers or bought flags of the day before.
  p.goodID = std::vector<int>{};
  p.buyState = std::vector<bool>{};
  GetShopDate();
  UpdateSpecialGood();
  if (SpecialText) SpecialText->text = fmt::format("今日剩余{0}", p.refCount);
  if (Unlock) Unlock->gameObject().SetActive(false);
}

void MainToShopPlane::ResetEndlessDay() {
  EndLessDate& e = DataManager::Instance()->endLessDate;
  e.time = time.ToGeneralString();
  endLeddRefTime = time;
  e.exp = 0;
  e.count = 3;
  e.isReward = std::vector<bool>(4, false);
}

// Only dates are compared, not elapsed time: a stamp of 23:50 and a clock at 00:10 are twenty
// minutes apart but start a new day, while 00:10 and 23:50 of one day do not. Any difference
// counts, also a clock set back. Since a reset moves its stamp to the current day, a second call
// that day resets nothing.
void MainToShopPlane::InitAllData() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  time = gameObject().world().clock().LocalNow();
  const std::string left = LeftOfDay(time);
  // Written directly as well as raised, because during the set-up this tab is not yet subscribed.
  if (timeText) timeText->text = left;
  GameAction::RefTime.Raise(left);
  // Each reset stamps its own day, and each saves on its own.
  if (time.Date() != freeDamTime.Date()) {
    ResetFreeDiamonds();
    dm->SaveData(true);
  }
  if (time.Date() != freeCoinTime.Date()) {
    ResetFreeCoins();
    dm->SaveData(true);
  }
  if (time.Date() != autoRefSpecialTime.Date()) {
    ResetShelf();
    dm->SaveData(true);
  }
  if (time.Date() != endLeddRefTime.Date()) {
    ResetEndlessDay();
    dm->SaveData(true);
  }
}

void MainToShopPlane::RefShopAndActivityPlane() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // The server day: every reset that has not run on it runs now and stamps it, so a reload of
  // the main scene on the same day does not run it again, and a second raise changes nothing.
  GameManager* gm = GameManager::Instance;
  // severTime counts only once it is above MinValue; until then the device clock stands in.
  time = gm && gm->severTime > engine::DateTime::MinValue() ? gm->severTime : gameObject().world().clock().LocalNow();
  const engine::DateTime day = time.Date();
  bool changed = false;
  // The comma keeps both the reset and the flag under the if, so changed stays false when no reset
  // was due and the method returns without a save.
  if (day != freeDamTime.Date()) ResetFreeDiamonds(), changed = true;
  if (day != freeCoinTime.Date()) ResetFreeCoins(), changed = true;
  if (day != autoRefSpecialTime.Date()) ResetShelf(), changed = true;
  if (day != endLeddRefTime.Date()) ResetEndlessDay(), changed = true;
  if (!changed) return;
  if (UIFacade* ui = economy::CurrentUI())
    if (IBasePanel* activity = ui->GetPanel("MainToActivityPlane")) activity->UpdatePanel();
  // One save covers all the resets of this call and comes after the activity panel has updated.
  dm->SaveData(true);
}

void MainToShopPlane::UpdateMainPlane() { economy::RefreshHub(); }

void MainToShopPlane::ShowUnder() {
  if (scrollRect) scrollRect->SetVerticalNormalizedPosition(0);
}

const engine::Sprite* MainToShopPlane::GetSpriteWithQuality(int quality) const {
  // Quality is 1-based: with three frames, 1 gives index 0 and 3 gives index 2, while 4 gives
  // null. The lower check is needed for 0, which would pass the size check and wrap to a huge
  // index.
  if (quality < 1 || size_t(quality) > sprites.size()) return nullptr;
  return sprites[size_t(quality - 1)];
}

const engine::Sprite* MainToShopPlane::GetSprite(int v) const {
  // Here v is the index itself, so 0 is valid, unlike in GetSpriteWithQuality.
  if (v < 0 || size_t(v) >= discountSprite.size()) return nullptr;
  return discountSprite[size_t(v)];
}

// Switches the button between its two looks. While canGetCoin holds, it shows the badge, the green
// layer and the large label; afterwards it shows the video mark and the takes left, such as 免费(7)
// in the smaller size.
void MainToShopPlane::UpdateGetFreeCoinUI() {
  DataManager* dm = DataManager::Instance();
  if (!dm || !freeCoin) return;
  const PlayerData& p = dm->playerData;
  engine::Transform& button = freeCoin->transform();
  engine::GameObject* firstChild = button.childCount() > 0 ? &button.GetChild(0)->gameObject() : nullptr;
  engine::Transform* badgeParent = JiaoBiao ? JiaoBiao->transform().parent() : nullptr;
  // The red dot has no field of its own; it is reached as a sibling of JiaoBiao.
  engine::Transform* red = badgeParent ? badgeParent->Find("RedImage") : nullptr;
  const bool free = p.canGetCoin;
  if (firstChild) firstChild->SetActive(!free);
  if (red) red->gameObject().SetActive(free);
  if (JiaoBiao) JiaoBiao->gameObject().SetActive(free);
  if (Green) Green->gameObject().SetActive(free);
  if (freeCoinText) {
    freeCoinText->text = free ? "免费" : fmt::format("免费({0})", p.freeCoinCount);
    freeCoinText->fontSize = free ? 60 : 40;
    freeCoinText->transform().SetLocalPosition(starPos + engine::Vec3{free ? -40.0f : 10.0f, 0, 0});
  }
}

// Tries the take without a video first, then a video while any are left, and otherwise reports
// failure. With kFreeCoins at 500 and ten videos, a day allows at most eleven grants of 500
// between resets.
void MainToShopPlane::GetFreeCoin() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  if (p.canGetCoin) {
    RedPointSystem::Instance().DeleteNode(RedPointKey::ShopFreeCoin);
    economy::GrantCoins(p, kFreeCoins);
    const engine::DateTime now = gameObject().world().clock().LocalNow();
    // Stamping the take with the current day keeps a later date check on the same day from handing
    // it out again.
    p.time = now.ToGeneralString();
    freeCoinTime = now;
    p.canGetCoin = false;
    if (giftPlane) giftPlane->OnlyShowCoin(kFreeCoins);
    Tip("购买成功");
  } else if (p.freeCoinCount > 0) {
    TDAnalyticsManager::instance().Ad_Shop_GetCoin_Click("点击商店获取金币广告按钮");
    // The tab may be destroyed while the video plays. The callback therefore holds a Ref and tests
    // it before touching the tab, while the count and the coins go to the player data either way.
    engine::Ref<MainToShopPlane> self(this);
    Singleton<GameSDKManager>::Instance().ShowVideoAd(
        "",
        [self](bool rewarded, int) {
          DataManager* data = DataManager::Instance();
          if (!rewarded || !data) return;
          TDAnalyticsManager& td = TDAnalyticsManager::instance();
          // Reported only for a video watched to the end; one closed early is no success.
          td.Ad_Shop_GetCoin_Success("商店金币广告展示成功");
          BuryingPointDate& bp = data->buryingPointDate;
          bp.clickFreeCoinCount += 1;
          td.Ad_Shop_GetCoin_Scene("广告变现对应广告位场景,金币", bp.clickFreeCoinCount);
          td.Ad_Shop_GetCoin_GetReward("商店金币广告获得奖励");
          PlayerData& player = data->playerData;
          // Taken off only here, so a video that fails or is closed early costs no try.
          player.freeCoinCount -= 1;
          economy::GrantCoins(player, kFreeCoins);
          if (MainToShopPlane* live = self.get()) {
            if (live->giftPlane) live->giftPlane->OnlyShowCoin(kFreeCoins);
            live->UpdateGetFreeCoinUI();
          }
          Tip("购买成功");
          // The count and the coins are kept together at once, not only when the pop-up closes.
          data->SaveData(true);
        },
        [](int code, std::string message) {
          TDAnalyticsManager::instance().Ad_Shop_GetCoin_PlayFall(GameStatic::GetString(code, message));
        });
  } else {
    Tip("购买失败");
  }
  // These calls do not wait for a video's outcome; the reward callback redraws the button itself
  // once the count has changed.
  UpdateGetFreeCoinUI();
  UpdateMainPlane();
}

void MainToShopPlane::BuyCoinPack(int diamonds, int coins, const char* what) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  // An exact balance is enough: 200 diamonds buy the small pack and leave 0. A refusal returns
  // before anything is changed or reported.
  if (p.diamond < diamonds) {
    Tip("钻石不足");
    return;
  }
  p.diamond -= diamonds;
  TDAnalyticsManager::instance().GemConsume(1, what, diamonds);
  economy::GrantCoins(p, coins);
  if (giftPlane) giftPlane->OnlyShowCoin(coins);
  Tip("购买成功");
  UpdateMainPlane();
}

void MainToShopPlane::GetCoinOneHousand() { BuyCoinPack(kSmallPackDiamonds, kSmallPackCoins, "200钻石换1000金币"); }

void MainToShopPlane::GetCoinEightHousand() { BuyCoinPack(kBigPackDiamonds, kBigPackCoins, "1000钻石换8000金币"); }

int MainToShopPlane::GetGreenDebris() {
  if (greenItem.empty()) {
    engine::log::Error("MainToShopPlane: no green fragment item to draw");
    return 0;
  }
  // The list size is passed as the upper bound, so the draw relies on Range excluding it. The id
  // is only returned; unlike GetSuiPian, this adds nothing to the bag.
  return greenItem[size_t(gameObject().world().random().Range(0, int(greenItem.size())))]->id;
}

namespace {

// Makes independent draws with repeats and counts them by id, so the counts added to out sum to
// times. Five draws over ids 11 and 12 can give 11: 3 and 12: 2.
void DrawInto(engine::IntDict<int>& out, const std::vector<const itemExcelItem*>& list, int times, engine::Random& rng,
              const char* quality) {
  // Tested before the empty list, so asking for no fragments of a quality without items logs
  // nothing.
  if (times <= 0) return;
  if (list.empty()) {
    engine::log::Error("MainToShopPlane: no {} fragment item to draw; {} draws are skipped", quality, times);
    return;
  }
  for (int i = 0; i < times; ++i) out[list[size_t(rng.Range(0, int(list.size())))]->id] += 1;
}

}  // namespace

// Only draws, by the three quantities of the row; a caller that wants the fragments in the bag has
// to grant the result itself.
engine::IntDict<int> MainToShopPlane::GetShopItemDeCount(const SpecialShopExcelItem& shopItem) {
  engine::IntDict<int> result;
  engine::Random& rng = gameObject().world().random();
  DrawInto(result, greenItem, shopItem.GreenQuantity, rng, "green");
  DrawInto(result, blueItem, shopItem.BlueQuantity, rng, "blue");
  DrawInto(result, purpleItem, shopItem.PurpleQuantity, rng, "purple");
  return result;
}

// Draws first and grants the whole result once; the returned counts are for display and must not
// be granted again.
engine::IntDict<int> MainToShopPlane::GetSuiPian(int green, int bule, int pur) {
  engine::IntDict<int> result;
  engine::Random& rng = gameObject().world().random();
  DrawInto(result, greenItem, green, rng, "green");
  DrawInto(result, blueItem, bule, rng, "blue");
  DrawInto(result, purpleItem, pur, rng, "purple");
  if (DataManager* dm = DataManager::Instance()) economy::GrantFragments(dm->bagData, result);
  return result;
}

// Here towers is matched against a row's Level, not its id, and nothing is random: the first
// matching row receives the full towersNum. With no match the result is empty.
engine::IntDict<int> MainToShopPlane::GetSuiPian(int towers, int towersNum) {
  engine::IntDict<int> result;
  DataManager* dm = DataManager::Instance();
  if (!dm) return result;
  for (const itemExcelItem& row : dm->itemExcelData.items)
    if (row.Level == towers) {
      result[row.id] = towersNum;
      break;
    }
  economy::GrantFragments(dm->bagData, result);
  return result;
}
