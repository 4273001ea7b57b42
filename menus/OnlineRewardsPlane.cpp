/*
 * Pays rewards for time spent online during the day. OnUpdate adds frame time to the saved counter
 * and, while the panel is open, raises an event on which the reward rows redraw themselves. A
 * press on a due row marks its saved flag and then grants the gift. The server time comes back
 * through RefSeverTime, which compares it with the saved day and lets Ref clear counter and flags
 * when a later day has begun. InitPanel has to subscribe to that answer before OnStart asks for
 * the time.
 */
#include "menus/OnlineRewardsPlane.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/DailyGift.hpp"
#include "menus/DayStamp.hpp"
#include "platform/GameSDKManager.hpp"

namespace {

void Tip(std::string_view text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
}

template <class T>
T* FindOn(engine::Transform& under, const char* path) {
  engine::Transform* t = under.Find(path);
  if (!t) {
    engine::log::Error("OnlineRewardsPlane: no child \"{}\"", path);
    return nullptr;
  }
  T* c = t->gameObject().GetComponent<T>();
  if (!c) engine::log::Error("OnlineRewardsPlane: \"{}\" lacks its component", path);
  return c;
}

// Switches the button's whole game object, so a button that is off is hidden and not merely
// greyed.
void SetActive(const engine::Ref<engine::Button>& b, bool on) {
  if (engine::Button* button = b.get()) button->gameObject().SetActive(on);
}

// The reward columns of a row in icon order.
std::array<int, 7> Columns(const OnLineDailyWeeklyTasksExcelItem& row) {
  // The position in this array is also the sprite number of the reward, and ShowGift lists its
  // arguments in the same order. Moving one column means changing the sprites and the grant too.
  return {row.GoldQuantity, row.DiamondQuantity, row.PhysicalPower, row.GreenQuantity,
          row.BlueQuantity, row.PurpleQuantity,  row.FreeAdCoupons};
}

}  // namespace

// ---------------- RewardItem ----------------

void RewardItem::Init(const OnLineDailyWeeklyTasksExcelItem& row, OnlineRewardsPlane& panel, int k) {
  // Keeps a pointer into the task table, not a copy, so the table's rows must stay in place as
  // long as this item lives.
  row_ = &row;
  panel_ = &panel;
  engine::Transform& self = transform();
  icon = FindOn<engine::Image>(self, "icon");
  num = FindOn<engine::Text>(self, "iconNum");
  des = FindOn<engine::Text>(self, "des");
  slive = FindOn<engine::Image>(self, "slive");
  green = FindOn<engine::Button>(self, "green");
  gray = FindOn<engine::Button>(self, "gray");
  gray2 = FindOn<engine::Button>(self, "gray2");
  sliveText = FindOn<engine::Text>(self, "sliveNum");
  if (gray) gray->onClick.AddListener([] { Tip("奖励已领取"); });
  if (green) green->onClick.AddListener(this, &RewardItem::Claim);
  if (des) des->text = row.Name;
  // Holds the slot number counted from 0, not a time. It is set before the return below because
  // ChanceTime and Claim need it even for a row without an icon.
  maxTime = k;
  // The first reward that isn't zero supplies both picture and number. A row with no gold and 20
  // diamonds gets sprite 1 and "X20".
  const int index = OnlineRewardsPlane::IconIndex(row);
  if (index < 0) return;
  if (engine::Image* image = icon.get()) {
    image->sprite = panel.GetSprite(index);
    // Only the green, blue and purple rewards, numbers 3 to 5, switch on the picture's first
    // child.
    if (index >= 3 && index <= 5 && image->transform().childCount() > 0)
      image->transform().GetChild(0)->gameObject().SetActive(true);
    const float scale = row.FreeAdCoupons != 0 ? 0.8f : 1.0f;
    image->transform().SetLocalScale({scale, scale, scale});
  }
  if (num) num->text = fmt::format("X{0}", Columns(row)[size_t(index)]);
}

// Kept apart from Init so that the row listens only once its controls and slot number are set.
// OnDestroy takes the listener away again; otherwise the event would call a destroyed row.
void RewardItem::AddActionWithOnline() { GameAction::onlineReward.Add(this, &RewardItem::ChanceTime); }

void RewardItem::OnDestroy() { GameAction::onlineReward.Remove(this, &RewardItem::ChanceTime); }

// Redraws the row from the saved counter and flag. Exactly one button is meant to show: green when
// due and unclaimed, gray when claimed, gray2 while time is still missing.
void RewardItem::ChanceTime() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const float counted = dm->playerData.onelineTime;
  const float target = OnlineRewardsPlane::kSlotSeconds * float(maxTime + 1);
  // The label counts ten minutes a slot while the bar uses kSlotSeconds, so the two agree only as
  // long as kSlotSeconds is 600. Slot 2 needs three slot lengths and reads 30 minutes.
  const int minutes = 10 * maxTime + 10;
  if (engine::Image* bar = slive.get()) bar->SetFillAmount(counted / target);
  // Whole minutes are shown, capped at the goal. For slot 1, a count of 754 seconds reads "12/20"
  // and 1300 seconds reads "20/20", not "21/20".
  if (engine::Text* t = sliveText.get())
    t->text = fmt::format("{0}/{1}", std::min(int(std::floor(counted / 60)), minutes), minutes);
  const bool full = counted >= target;
  const std::vector<bool>& flags = OnlineRewardsPlane::Flags();
  const bool claimed = size_t(maxTime) < flags.size() && flags[size_t(maxTime)];
  SetActive(green, full && !claimed);
  SetActive(gray, full && claimed);
  SetActive(gray2, !full);
  // A claimed row moves to the end of the list once. The event comes every frame while the panel
  // is open, so without isSort the claimed rows would keep changing places.
  if (full && claimed && !isSort) {
    isSort = true;
    transform().SetAsLastSibling();
  }
  // After a day reset the row is no longer full, and clearing the mark lets it move down again at
  // its next claim.
  if (!full) isSort = false;
}

void RewardItem::Claim() {
  PlayEffect("1按钮点击");
  DataManager* dm = DataManager::Instance();
  OnlineRewardsPlane* panel = panel_.get();
  if (!dm || !panel || !row_) return;
  // A reference into the saved record, not a copy, so the mark set below is part of what gets
  // saved.
  std::vector<bool>& flags = OnlineRewardsPlane::Flags();
  // Two presses in one frame, or a press on a slot not yet due, pay nothing.
  if (size_t(maxTime) >= flags.size() || flags[size_t(maxTime)] ||
      dm->playerData.onelineTime < OnlineRewardsPlane::kSlotSeconds * float(maxTime + 1))
    return;
  const OnLineDailyWeeklyTasksExcelItem& r = *row_;
  // Marked before the grant, whose hub refresh saves: no stored record holds the reward with
  // the slot still open, which a restart would pay again.
  flags[size_t(maxTime)] = true;
  // Hands over all seven columns, so a row with several rewards pays them all though its icon
  // shows one.
  panel->ShowGift(r.GoldQuantity, r.DiamondQuantity, r.PhysicalPower, r.GreenQuantity, r.BlueQuantity,
                  r.PurpleQuantity, r.FreeAdCoupons);
  dm->SaveData(true);
  // Redraws at once, so the green button gives way without waiting for the next event.
  ChanceTime();
}

// ---------------- OnlineRewardsPlane ----------------

OnlineRewardsPlane* OnlineRewardsPlane::Registered() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<OnlineRewardsPlane>("OnlineRewardsPlane");
}

// Selects the online slots by id, 3001 to 3999 inclusive, in table order. The pointers lead into
// the task table and are good only while it is unchanged.
std::vector<const OnLineDailyWeeklyTasksExcelItem*> OnlineRewardsPlane::OnlineRows() {
  std::vector<const OnLineDailyWeeklyTasksExcelItem*> rows;
  DataManager* dm = DataManager::Instance();
  if (!dm) return rows;
  for (const OnLineDailyWeeklyTasksExcelItem& row : dm->taskData.items)
    if (row.id >= 3001 && row.id <= 3999) rows.push_back(&row);
  return rows;
}

int OnlineRewardsPlane::IconIndex(const OnLineDailyWeeklyTasksExcelItem& row) {
  const std::array<int, 7> columns = Columns(row);
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] != 0) return int(i);
  return -1;
}

// Time left until 23:59:59 of the same day. At 23:00:00 that is 3599 seconds, and the floor at 0
// covers the fraction of a second after the end mark.
std::string OnlineRewardsPlane::RemainderText(engine::DateTime time) {
  const engine::DateTime end = time.Date().AddSeconds(86399);
  return engine::FormatSpan(std::max(0.0, end.TotalSecondsSince(time)));
}

// No value stands for no record, no stamp, an empty stamp or one that can't be parsed;
// RefSeverTime treats them all as the start of a new day.
std::optional<engine::DateTime> OnlineRewardsPlane::StoredDay() {
  DataManager* dm = DataManager::Instance();
  if (!dm || !dm->playerData.timeDay || dm->playerData.timeDay->empty()) return std::nullopt;
  return engine::DateTime::ParseGeneral(*dm->playerData.timeDay);
}

// The list returned has at least kSlots entries, so callers may index any slot below that. Old
// flags survive the resize. Without a DataManager, a shared scratch list is cleared on every call,
// so marks written to it don't last.
std::vector<bool>& OnlineRewardsPlane::Flags() {
  static std::vector<bool> none;
  DataManager* dm = DataManager::Instance();
  if (!dm) {
    none.assign(kSlots, false);
    return none;
  }
  std::optional<std::vector<bool>>& flags = dm->playerData.getOnLineGitf;
  if (!flags) flags = std::vector<bool>(kSlots, false);
  if (flags->size() < size_t(kSlots)) flags->resize(kSlots, false);
  return *flags;
}

const engine::Sprite* OnlineRewardsPlane::GetSprite(int i) const {
  return i >= 0 && size_t(i) < sprites.size() ? sprites[size_t(i)] : nullptr;
}

void OnlineRewardsPlane::InitPanel() {
  group = GetComponent<engine::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
  engine::Transform& self = transform();
  but_Online = FindOn<engine::Button>(self, "OnLine");
  but_Day = FindOn<engine::Button>(self, "dayWork");
  but_Week = FindOn<engine::Button>(self, "dayWork (1)");
  // The order matches the tab numbers used by Show. A missing button leaves an empty entry instead
  // of being skipped, so the later tabs keep their numbers.
  highImagePar.clear();
  for (const engine::Ref<engine::Button>& b : {but_Online, but_Day, but_Week})
    highImagePar.emplace_back(b ? &b->transform() : nullptr);
  itemPar = self.Find("Scroll View/Viewport/Content");
  highImage = self.Find("OnLine/highLight");
  close = FindOn<engine::Button>(self, "close");
  if (close) close->gameObject().SetTag("remBut");
  titleText = FindOn<engine::Text>(self, "title/Text (Legacy)");
  // Builds the rows and fills the title, so it has to follow the lookups above; Hide then puts the
  // finished panel away.
  Show(0);
  Hide();
  if (close) close->onClick.AddListener(this, &OnlineRewardsPlane::CloseClick);
  // The day and week tabs answer with a notice and never call Show, so the online tab stays the
  // one on display.
  for (engine::Button* b : {but_Day.get(), but_Week.get()})
    if (b) b->onClick.AddListener([] { Tip("敬请期待"); });
  isStar = true;
  isShow = false;
  GameAction::RefSeverTime.Add(this, &OnlineRewardsPlane::RefSeverTime);
  // The first request waits for OnStart: a day reset raised now would miss the panels that
  // the scene initialises after this one.
}

// The mark keeps a second start from sending the request again.
void OnlineRewardsPlane::OnStart() {
  if (asked_) return;
  asked_ = true;
  GetServerTime();
}

void OnlineRewardsPlane::OnDestroy() { GameAction::RefSeverTime.Remove(this, &OnlineRewardsPlane::RefSeverTime); }

// Makes the panel invisible and deaf to touches but leaves its object active, because OnUpdate
// must go on counting online time while it is closed.
void OnlineRewardsPlane::Hide() {
  if (engine::CanvasGroup* g = group.get()) {
    g->alpha = 0;
    g->blocksRaycasts = false;
    g->interactable = false;
  }
  transform().SetAsFirstSibling();
  isShow = false;
}

void OnlineRewardsPlane::EnterPanel() {
  if (engine::CanvasGroup* g = group.get()) {
    g->alpha = 1;
    g->blocksRaycasts = true;
    g->interactable = true;
  }
  transform().SetAsLastSibling();
  isShow = true;
  // The rows aren't redrawn by OnUpdate while the panel is hidden, so they are brought up to date
  // as it opens.
  GameAction::onlineReward.Raise();
}

void OnlineRewardsPlane::ExitPanel() { Hide(); }

void OnlineRewardsPlane::CloseClick() {
  PlayEffect("2所有返回或关闭按钮");
  Hide();
}

// A number outside the list of names changes nothing. The highlight is moved under the chosen
// tab's button and centred there, if both exist.
void OnlineRewardsPlane::Show(int shown) {
  if (shown < 0 || shown >= int(names.size())) return;
  state = shown;
  if (engine::Transform* light = highImage.get())
    if (size_t(shown) < highImagePar.size())
      if (engine::Transform* under = highImagePar[size_t(shown)].get()) {
        light->SetParent(under, false);
        light->SetLocalPosition({0, 0, 0});
      }
  if (titleText) titleText->text = names[size_t(shown)];
  if (shown == 0) ShowOnLine();
}

void OnlineRewardsPlane::ShowOnLine() {
  engine::Transform* content = itemPar.get();
  GameManager* gm = GameManager::Instance;
  if (!content || !gm) return;
  // Works on a copy of the list, since destroying a child may change the one it came from.
  const std::vector<engine::Transform*> old = content->children();
  for (engine::Transform* child : old) child->gameObject().world().Destroy(&child->gameObject());
  const std::vector<const OnLineDailyWeeklyTasksExcelItem*> rows = OnlineRows();
  if (rows.size() != size_t(kSlots))
    engine::log::Error("OnlineRewardsPlane: the task table has {} online slots, {} are saved", rows.size(), kSlots);
  int k = 0;
  for (const OnLineDailyWeeklyTasksExcelItem* row : rows) {
    // A slot without a saved flag could never be marked as claimed, so table rows beyond kSlots
    // are dropped.
    if (k >= kSlots) break;
    engine::GameObject* go = gm->GetGameObjectResource(FactoryType::GameFactory, "RewardItem", content);
    if (!go) continue;
    RewardItem& item = go->AddComponent<RewardItem>();
    item.Init(*row, *this, k++);
    item.AddActionWithOnline();
  }
}

void OnlineRewardsPlane::GetServerTime() { Singleton<GameSDKManager>::Instance().GetSeverTime(); }

// Decides whether the online day is over. If the saved day is Monday at 22:00, a time of Tuesday
// 00:05 resets, since only dates count, while Monday 23:00 changes nothing. A saved day that is
// missing or unreadable resets too.
void OnlineRewardsPlane::RefSeverTime(const engine::DateTime& time) {
  // Stored before any return, because the running clock goes on from it and Ref falls back on it
  // when there is no GameManager.
  serverTime = time;
  std::optional<engine::DateTime> day = StoredDay();
  if (!day) {
    DataManager* dm = DataManager::Instance();
    if (dm && dm->playerData.timeDay && !dm->playerData.timeDay->empty())
      engine::log::Warning("OnlineRewardsPlane: the online day \"{}\" is unreadable; the day starts anew",
                           *dm->playerData.timeDay);
    Ref();
    return;
  }
  if (StampAheadOfClock(*day, time)) {
    // Today counts as begun: what was claimed stays claimed, and the next day resets.
    engine::log::Warning("OnlineRewardsPlane: the online day {} is more than a day ahead of the clock {}; it is "
                         "taken back to the clock",
                         day->ToGeneralString(), time.ToGeneralString());
    // Only the stamp is corrected. Left in the future, it would hold back every reset until the
    // clock had caught up with it.
    if (DataManager* dm = DataManager::Instance()) dm->playerData.timeDay = time.ToGeneralString();
    return;
  }
  // Only a later day resets: a clock put back (by hand or a time zone) never pays a day twice.
  if (time.Date() > day->Date()) {
    Ref();
  } else if (time.Date() < day->Date()) {
    engine::log::Info("OnlineRewardsPlane: the clock reads {} before the online day {}; nothing resets",
                      time.ToGeneralString(), day->ToGeneralString());
  }
}

// Begins a new online day. Stamp, counter and flags change together: an old counter would make the
// fresh slots due at once, and an old stamp would reset the day again.
void OnlineRewardsPlane::Ref() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  const engine::DateTime now = GameManager::Instance ? GameManager::Instance->severTime : serverTime;
  p.timeDay = now.ToGeneralString();
  p.onelineTime = 0;
  p.getOnLineGitf = std::vector<bool>(kSlots, false);
  // Raised after the record is changed, so listeners already find the new day in it.
  GameAction::refDailyCheck.Raise();
  GameAction::RefShopAndActivityPlane.Raise();
}

void OnlineRewardsPlane::ComputeTodayRemainderTime(float dt) {
  time2 += dt;
  if (time2 >= 1) {
    // Takes off one second and keeps the rest, so the clock doesn't drift: 0.98 plus a frame of
    // 0.04 leaves 0.02. After a long frame, the following frames catch up by one second each.
    time2 -= 1;
    serverTime = serverTime.AddSeconds(1);
    if (GameManager* gm = GameManager::Instance) gm->severTime = serverTime;
    // Looked up again at every counted second, so a day that ends while the game runs is noticed
    // without a restart. The reset itself is left to RefSeverTime.
    std::optional<engine::DateTime> day = StoredDay();
    // A day may have ended: the device clock says whether it has.
    if (!day || serverTime.Date() > day->Date()) GetServerTime();
  }
  // The text is built only when somebody listens, as this runs every frame.
  if (!GameAction::RefTime.empty()) GameAction::RefTime.Raise(RemainderText(serverTime));
}

void OnlineRewardsPlane::ShowOnLineRedPoint() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const std::vector<bool>& flags = Flags();
  // The number of slots already due. A count of two and a half slot lengths gives 2, so slots 0
  // and 1 are examined; the cap below keeps a long day within the saved flags.
  const int n = int(std::floor(dm->playerData.onelineTime / kSlotSeconds));
  if (n <= 0) return;
  bool open = false;
  for (int k = 0; k <= std::min(n - 1, kSlots - 1); ++k) open = open || !flags[size_t(k)];
  GameAction::ShowOnLinePlaneRed.Raise(open ? 1 : 0);
}

void OnlineRewardsPlane::OnUpdate() {
  const float dt = engine::World::Current().time().deltaTime;
  // Runs ahead of the return below, so the clock and the countdown go on even while online time
  // isn't being counted.
  ComputeTodayRemainderTime(dt);
  DataManager* dm = DataManager::Instance();
  // Online time counts only after InitPanel has finished and once levelState has reached 1.
  if (!isStar || !dm || dm->playerData.levelState < 1) return;
  dm->playerData.onelineTime += dt;
  ShowOnLineRedPoint();
  if (isShow) GameAction::onlineReward.Raise();
}

void OnlineRewardsPlane::ShowGift(int gold, int diamond, int power, int green, int blue, int purple, int coupons) {
  // The values must stay in the order of Columns, since they are handed on by position alone.
  GrantDailyGift({gold, diamond, power, green, blue, purple, coupons}, false);
}
