/*
 * Pays sweep and idle rewards and keeps their counters in the player data. Init binds the widgets
 * and loads the idle start into playerGuaJITime; OnUpdate turns the time since then into refCount,
 * which UpdateUI shows as amounts. Sweeps pay through GetMopUpGift and idle time through
 * GetGuaJiGift, and both end in ShowGift, which also leaves a callback for GrantAgain. ShowGift
 * does not save, so FreeSweep, VideoSweep and TakeIdle save after it.
 */
#include "menus/MopUpPlane.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "framework/UIFacade.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainPlaneCopyWithQuillaroPlane.hpp"
#include "menus/MainToShopPlane.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

using economy::Tip;

namespace {

int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 1; }

// One table holds both kinds of reward: ids up to kLastSweepRow are sweep rows, higher ones idle
// rows, so the same LevelID can occur in each. The first match wins, and callers must expect null
// for a level without a row.
const SweepRewardExcelItem* RowOf(int level, bool sweep) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return nullptr;
  for (const SweepRewardExcelItem& row : dm->sweepRewardExcelData.items)
    if ((row.id <= MopUpPlane::kLastSweepRow) == sweep && row.LevelID == level) return &row;
  return nullptr;
}

MainToShopPlane* Shop() {
  UIFacade* ui = economy::CurrentUI();
  return ui ? ui->GetPanel<MainToShopPlane>("MainToShopPlane") : nullptr;
}

// The text without its first n characters.
std::string DropChars(const std::string& s, int n) {
  // Counts UTF-8 characters, not bytes: bytes of the form 10xxxxxx continue a character and are
  // skipped with it. Dropping 3 from "第1关森林" moves at by 3 + 1 + 3 = 7 bytes and leaves "森林". A
  // text with n characters or fewer gives an empty string.
  size_t at = 0;
  for (int i = 0; i < n && at < s.size(); ++i) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
  }
  return s.substr(at);
}

// A missing child and a child without the component are logged alike and give null, which is why
// each use of the widgets is guarded.
template <class T>
T* Find(engine::Transform& root, const char* path) {
  engine::Transform* t = root.Find(path);
  T* c = t ? t->gameObject().GetComponent<T>() : nullptr;
  if (!c) engine::log::Error("MopUpPlane: the sweep panel has no \"{}\"", path);
  return c;
}

}  // namespace

// The cell stays hidden until UpdateUI hands it a number.
void MopUpPlaneItem::Init(MopUpPlane* owner) {
  mopUpPlane = owner;
  if (engine::Transform* t = transform().Find("Text (Legacy) (1)")) text = t->gameObject().GetComponent<engine::Text>();
  if (engine::Transform* t = transform().Find("Image (1)")) icon = t->gameObject().GetComponent<engine::Image>();
  gameObject().SetActive(false);
}

void MopUpPlaneItem::Show(int value) {
  gameObject().SetActive(value != 0);
  if (text) text->text = fmt::format("{0}", value);
}

// With no stored start, playerGuaJITime stays at the earliest time, so the idle reward counts as
// full. The widgets and cells must be bound before UpdateUI fills them.
void MopUpPlane::Init() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const PlayerData& p = dm->playerData;
  if (p.IDleTime && !p.IDleTime->empty()) {
    if (auto parsed = engine::DateTime::ParseGeneral(*p.IDleTime))
      playerGuaJITime = *parsed;
    else
      engine::log::Warning("MopUpPlane: the idle clock's start \"{}\" is unreadable; it counts from the earliest time",
                           *p.IDleTime);
  }
  engine::Transform& self = transform();
  timeText = Find<engine::Text>(self, "timeText");
  tetx_GetCoinNum = Find<engine::Text>(self, "tetx_GetCoinNum");
  Text_GetSuiPianNum = Find<engine::Text>(self, "Text_GetSuiPianNum");
  but_Close = Find<engine::Button>(self, "but_Close");
  but_MopUp = Find<engine::Button>(self, "but_MopUp");
  but_GetGift = Find<engine::Button>(self, "but_GetGift");
  but_MopUpVideo = Find<engine::Button>(self, "but_MopUpVideo");
  titleText = Find<engine::Text>(self, "titleText");
  mapIcon = Find<engine::Image>(self, "mapIcon");
  mopUpCountText = Find<engine::Text>(self, "mopUpCountText");
  if (but_Close) but_Close->onClick.AddListener(this, &MopUpPlane::CloseClick);
  if (but_MopUp) but_MopUp->onClick.AddListener(this, &MopUpPlane::FreeSweep);
  if (but_MopUpVideo) but_MopUpVideo->onClick.AddListener(this, &MopUpPlane::VideoSweep);
  if (but_GetGift) but_GetGift->onClick.AddListener(this, &MopUpPlane::TakeIdle);
  // Cells are kept in child order, and UpdateUI assigns its values by index: coins, green, blue,
  // purple. Reordering the children changes which number lands on which icon.
  items.clear();
  if (engine::Transform* cells = self.Find("items"))
    for (engine::Transform* cell : cells->children()) {
      MopUpPlaneItem& item = cell->gameObject().AddComponent<MopUpPlaneItem>();
      item.Init(this);
      items.emplace_back(&item);
    }
  UpdateUI();
  gameObject().SetActive(false);
  GameAction::RefShopAndActivityPlane.Add(this, &MopUpPlane::RefShopAndActivityPlane);
}

// The event belongs to GameAction, not to this panel, so the handler added in Init has to be taken
// off before the panel goes.
void MopUpPlane::OnDestroy() { GameAction::RefShopAndActivityPlane.Remove(this, &MopUpPlane::RefShopAndActivityPlane); }

void MopUpPlane::SetBottomBar(bool shown) {
  UIFacade* ui = economy::CurrentUI();
  auto* hub = ui ? ui->GetPanel<MainPlaneCopyWithQuillaroPlane>("MainPlaneCopyWithQuillaroPlane") : nullptr;
  if (hub && hub->downImage) hub->downImage->gameObject().SetActive(shown);
}

void MopUpPlane::ShowPlane() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  SetBottomBar(false);
  UpdateUI();
}

void MopUpPlane::CloseClick() {
  PlayEffect("2所有返回或关闭按钮");
  Close();
}

// Counterpart of ShowPlane: whoever hides the panel must go through here, or the bottom bar stays
// hidden.
void MopUpPlane::Close() {
  gameObject().SetActive(false);
  SetBottomBar(true);
}

void MopUpPlane::UpdateUI() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const PlayerData& p = dm->playerData;
  if (mopUpCountText)
    mopUpCountText->text = p.mopUpCount <= 0 ? fmt::format("广告获取奖励次数{0}", p.refVideoSaoDangCount)
                                             : fmt::format("今日免费剩余{0}次", p.mopUpCount);
  // The title and picture follow the level being shown, while the idle figures below follow
  // levelState, the level that TakeIdle pays for.
  const int level = NowLevel();
  if (const LevelExcelItem* row = dm->levelExcelData.GetLevelExcelItem(level)) {
    if (titleText) titleText->text = fmt::format("{0}.{1}", level, DropChars(row->Name, 3));
    if (mapIcon)
      if (GameManager* gm = GameManager::Instance) mapIcon->sprite = gm->GetSprite(row->IconPath);
  }
  if (but_MopUp) but_MopUp->gameObject().SetActive(p.mopUpCount > 0);
  if (but_MopUpVideo) but_MopUpVideo->gameObject().SetActive(p.mopUpCount <= 0);
  const SweepRewardExcelItem* idle = RowOf(p.levelState, false);
  // Without an idle row, the rates and cells keep what they showed before.
  if (!idle) return;
  if (tetx_GetCoinNum) tetx_GetCoinNum->text = fmt::format("{0}/小时", idle->GoldReward);
  if (Text_GetSuiPianNum)
    Text_GetSuiPianNum->text = fmt::format("{0}/小时", idle->GreenFragments + idle->BlueFragments + idle->PurpleFragments);
  // The table gives amounts per hour and a unit is half an hour, hence the division by 2. It comes
  // last so that odd counts lose less: 3 units at 101 coins give 303 / 2 = 151. GetGuaJiGift uses
  // the same formula, so both must change together.
  const int values[] = {refCount * idle->GoldReward / 2, refCount * idle->GreenFragments / 2,
                        refCount * idle->BlueFragments / 2, refCount * idle->PurpleFragments / 2};
  for (size_t i = 0; i < items.size(); ++i)
    if (MopUpPlaneItem* cell = items[i].get()) {
      if (i < 4)
        cell->Show(values[i]);
      else
        cell->gameObject().SetActive(false);
    }
}

// Truncates towards zero: 95 minutes give 3 and a start 45 minutes in the future gives -1, which
// TakeIdle relies on to pull the clock back. The clamp comes before the cast because converting a
// double outside the range of int is undefined.
int MopUpPlane::IdleUnits() const {
  const engine::DateTime now = gameObject().world().clock().LocalNow();
  const double minutes = now.TotalSecondsSince(playerGuaJITime) / 60.0;
  const double units = std::trunc(minutes / kIdleUnitMinutes);
  return int(std::clamp(units, -2.0e9, 2.0e9));
}

// refCount can only rise here, and the panel is redrawn just when a further unit is complete, not
// on each frame. TakeIdle has to reset it to 0 for a new count to show.
void MopUpPlane::OnUpdate() {
  DataManager* dm = DataManager::Instance();
  if (!dm || dm->playerData.levelState <= 0) return;
  const int units = std::min(IdleUnits(), kMaxIdleUnits);
  if (refCount < units) {
    refCount = units;
    UpdateUI();
  }
  if (!timeText) return;
  const double seconds = gameObject().world().clock().LocalNow().TotalSecondsSince(playerGuaJITime);
  // Eight hours are kMaxIdleUnits of 30 minutes, so the clock stops where the reward does. The
  // test also keeps very large spans away from the int cast below.
  if (seconds >= 8 * 3600.0) {
    timeText->text = "08:00:00";
  } else {
    // A start in the future shows as 00:00:00. For 5025 seconds the parts are 1, 83 % 60 = 23 and
    // 45, shown as 01:23:45.
    const int s = std::max(0, int(seconds));
    timeText->text = fmt::format("{:02}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60);
  }
}

// All three conditions are tested before anything is taken, so a refused press costs nothing.
// UpdateUI runs after the count drops, which swaps the free button for the video one when the last
// free sweep is used.
void MopUpPlane::FreeSweep() {
  PlayEffect("1按钮点击");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  if (p.mopUpCount <= 0) return Tip("扫荡次数不足");
  if (p.power < kSweepPower) return Tip("体力不足");
  if (p.levelState <= 0) return Tip("请通关第一关");
  p.power -= kSweepPower;
  TDAnalyticsManager::instance().PowerConsume(kSweepPower);
  p.mopUpCount -= 1;
  GetMopUpGift(NowLevel());
  UpdateUI();
  dm->SaveData(true);
}

// The remaining count is tested before the video starts but lowered only once the reward is
// reported, so an aborted video costs no attempt. The callback runs later and holds a Ref, since
// the panel may be gone by then.
void MopUpPlane::VideoSweep() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (dm->playerData.refVideoSaoDangCount <= 0) return Tip("扫荡次数太多了，明天再来吧");
  engine::Ref<MopUpPlane> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool rewarded, int) {
        DataManager* data = DataManager::Instance();
        if (!rewarded || !data) return;
        data->playerData.refVideoSaoDangCount -= 1;
        PlayEffect("1按钮点击");
        if (MopUpPlane* live = self.get()) {
          live->GetMopUpGift(NowLevel());
          live->UpdateUI();
        }
        // The count and the reward are kept together at once, not only when the pop-up closes.
        data->SaveData(true);
      },
      [](int, std::string) {});
}

// Only whole units are paid and the rest keeps counting: after 100 minutes 3 units are paid and
// the start moves on by 90, leaving 10 minutes towards the next. At 16 units or more the start
// becomes the present, so time beyond the cap is dropped.
void MopUpPlane::TakeIdle() {
  PlayEffect("1按钮点击");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  const int units = IdleUnits();
  const int capped = std::min(units, kMaxIdleUnits);
  // With 0 units the start is moved by nothing. With -1, from a start 45 minutes ahead, it moves
  // back by 30 and is then 15 minutes ahead.
  if (units <= 0) {
    Tip("等会儿再领取吧");
    // A start lying in the future is pulled back towards now.
    playerGuaJITime = playerGuaJITime.AddSeconds(double(units) * kIdleUnitMinutes * 60);
  } else {
    GetGuaJiGift(p.levelState, capped);
    refCount = 0;
    UpdateUI();
    if (units < kMaxIdleUnits)
      playerGuaJITime = playerGuaJITime.AddSeconds(double(capped) * kIdleUnitMinutes * 60);
    else
      playerGuaJITime = gameObject().world().clock().LocalNow();
  }
  // Written as text in the form that Init parses, so the clock carries on over a restart.
  p.IDleTime = playerGuaJITime.ToGeneralString();
  dm->SaveData(true);
}

// The final true makes ShowGift draw fragments from Towers and TowersNum; the three colour counts
// are passed but not used for the draw.
void MopUpPlane::GetMopUpGift(int levelState) {
  const SweepRewardExcelItem* row = RowOf(levelState, true);
  if (!row) {
    engine::log::Warning("MopUpPlane: level {} has no sweep reward", levelState);
    return;
  }
  ShowGift(row->GoldReward, row->DiamondReward, row->GreenFragments, row->BlueFragments, row->PurpleFragments,
           row->Towers, row->TowersNum, true);
}

// beiShu is the number of half-hour units. Each product is halved with integer division, so a
// single unit of a reward of 1 per hour yields 0. The final false makes the fragments come from
// the three colour counts.
void MopUpPlane::GetGuaJiGift(int levelState, int beiShu) {
  const SweepRewardExcelItem* row = RowOf(levelState, false);
  if (!row) {
    engine::log::Warning("MopUpPlane: level {} has no idle reward", levelState);
    return;
  }
  ShowGift(row->GoldReward * beiShu / 2, row->DiamondReward * beiShu / 2, row->GreenFragments * beiShu / 2,
           row->BlueFragments * beiShu / 2, row->PurpleFragments * beiShu / 2, row->Towers, row->TowersNum * beiShu / 2,
           false);
}

// v selects how the fragments are drawn: by towers for a sweep, by colour for idle time. The shop
// is needed for the draw, so its absence ends the call before diamonds or coins are granted. A
// missing pop-up only drops the display; both are still granted.
void MopUpPlane::ShowGift(int gold, int dimid, int green, int bule, int pur, int towers, int towersNum, bool v) {
  DataManager* dm = DataManager::Instance();
  MainToShopPlane* shop = Shop();
  if (!dm || !shop) {
    engine::log::Error("MopUpPlane: no shop tab to draw the fragments; nothing is granted");
    return;
  }
  const engine::IntDict<int> fragments = v ? shop->GetSuiPian(towers, towersNum) : shop->GetSuiPian(green, bule, pur);
  GiftPlane* gift = shop->giftPlane.get();
  if (gift) {
    gift->ShowItem(fragments, 1, true);
    engine::Ref<MopUpPlane> self(this);
    // The drawn fragments are captured by value, so the second payout repeats this result instead
    // of drawing again.
    gift->ShareCallback = [self, fragments, dimid, gold] {
      if (MopUpPlane* live = self.get()) live->GrantAgain(fragments, dimid, gold);
    };
  }
  PlayerData& p = dm->playerData;
  if (dimid != 0) {
    if (gift) gift->ShowDiamond(dimid);
    economy::GrantDiamonds(p, dimid);
  }
  if (gold != 0) {
    if (gift) gift->ShowCoin(gold);
    economy::GrantCoins(p, gold);
  }
}

// Shows the doubled total but grants the single amount, because ShowGift has already granted the
// first half: for 50 coins the pop-up says 100 and 50 more are added. It saves on its own, since
// it runs apart from the call that paid first.
void MopUpPlane::GrantAgain(const engine::IntDict<int>& fragments, int dimid, int gold) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  economy::GrantFragments(dm->bagData, fragments);
  GiftPlane* gift = economy::SceneGiftPlane();
  if (gift) gift->ShowItem(fragments, 2, false);
  PlayerData& p = dm->playerData;
  if (dimid != 0) {
    if (gift) gift->ShowDiamond(2 * dimid);
    economy::GrantDiamonds(p, dimid);
  }
  if (gold != 0) {
    if (gift) gift->ShowCoin(2 * gold);
    economy::GrantCoins(p, gold);
  }
  dm->SaveData(true);
}

// Server time is preferred once it has been set. Calendar days are compared, not hours: a stamp of
// 23:50 allows a refill at 00:10. An empty or unreadable stamp counts as a new day. The counts are
// set, not added to, so unused sweeps do not carry over.
void MopUpPlane::RefShopAndActivityPlane() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  GameManager* gm = GameManager::Instance;
  const engine::DateTime now =
      gm && gm->severTime > engine::DateTime::MinValue() ? gm->severTime : gameObject().world().clock().LocalNow();
  // Stamped, so that the day's sweeps are restored once however often the event comes.
  if (p.refSaoDangTime && !p.refSaoDangTime->empty())
    if (auto last = engine::DateTime::ParseGeneral(*p.refSaoDangTime); last && last->Date() == now.Date()) return;
  p.mopUpCount = kFreeSweeps;
  p.refVideoSaoDangCount = kVideoSweeps;
  p.refSaoDangTime = now.ToGeneralString();
  UpdateUI();
  dm->SaveData(true);
}

// A one-time sweep reward guarded by isGetNewPlayGideGift. It requires a free sweep to be left but
// uses up neither that sweep nor power, so the reported consumption is 0.
void MopUpPlane::GetGift() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  if (p.isGetNewPlayGideGift) return Tip("奖励已领取");
  PlayEffect("1按钮点击");
  if (p.mopUpCount <= 0) return Tip("扫荡次数不足");
  if (p.levelState <= 0) return Tip("请通关第一关");
  TDAnalyticsManager::instance().PowerConsume(0);
  GetMopUpGift(NowLevel());
  p.isGetNewPlayGideGift = true;
  UpdateUI();
}
