/*
 * Runs the daily endless challenge: shows the day's points, tries and score boxes, pays out a box
 * once its points are reached, and starts a run. InitPanel binds the tab's children by path and
 * sets up the sub-panel, which adds a box component to each box object. Points, tries and claimed
 * flags live in DataManager's endLessDate, and the redraw methods read them afresh rather than
 * keeping copies. A run goes from StarEndLess, which checks the conditions and takes a try, by way
 * of the screen mask to EnterEndLess, which opens the battle and takes the power.
 */
#include "menus/MainToActivityPlane.hpp"

#include <fmt/format.h>

#include "battle/screen/DesertBattlePlane.hpp"
#include "board/TowerBuilder.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/DailyGift.hpp"
#include "menus/MainPlaneCopyWithQuillaroPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/MainToBagPlane.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

void Tip(std::string_view text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
}

UIFacade* Facade() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
}

MainPlaneCopyWithQuillaroPlane* Hub() {
  UIFacade* ui = Facade();
  return ui ? ui->GetPanel<MainPlaneCopyWithQuillaroPlane>("MainPlaneCopyWithQuillaroPlane") : nullptr;
}

// The hub redraws its balances and saves every record.
void RefreshHub() {
  if (MainPlaneCopyWithQuillaroPlane* hub = Hub())
    hub->UpdatePanel();
  else if (DataManager* dm = DataManager::Instance())
    dm->SaveData(true);
}

void ShowDownBar(bool on) {
  if (MainPlaneCopyWithQuillaroPlane* hub = Hub())
    if (engine::Transform* bar = hub->downImage.get()) bar->gameObject().SetActive(on);
}

// Logs a missing path and returns null, so a renamed child in the template shows up in the log
// while the callers carry on without that part.
engine::Transform* FindChild(engine::Transform& under, const char* path) {
  engine::Transform* t = under.Find(path);
  if (!t) engine::log::Error("MainToActivityPlane: no child \"{}\"", path);
  return t;
}

template <class T>
T* FindOn(engine::Transform& under, const char* path) {
  engine::Transform* t = FindChild(under, path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

// Returns the record's own list, so a write through the reference lands in the data that gets
// saved. A missing or short list is first filled up with false, which makes indexes below
// kRewardBoxes valid. DataManager must exist here; the callers test it beforehand.
std::vector<bool>& Rewards() {
  EndLessDate& e = DataManager::Instance()->endLessDate;
  if (!e.isReward) e.isReward = std::vector<bool>(EndLessDate::kRewardBoxes, false);
  if (e.isReward->size() < size_t(EndLessDate::kRewardBoxes)) e.isReward->resize(EndLessDate::kRewardBoxes, false);
  return *e.isReward;
}

}  // namespace

// ---------------- EndLessBoxItem ----------------

const EndlessChallengeRewardExcelItem* EndLessBoxItem::RewardRow(int k) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return nullptr;
  const int level = dm->playerData.levelState;
  // The first match in table order wins, whether its LevelID is the current level or the next. The
  // division drops the remainder: for k = 1 a row with IntegrationUnlock from 3000 to 4499 gives 2
  // and matches.
  for (const EndlessChallengeRewardExcelItem& row : dm->endlessChallengeRewardExcelData.items)
    if ((row.LevelID == level || row.LevelID == level + 1) && row.IntegrationUnlock / kPointsPerBox == k + 1)
      return &row;
  return nullptr;
}

void EndLessBoxItem::Init(int k) {
  index = k;
  engine::Transform& self = transform();
  auto state = [&](const char* name, engine::Ref<engine::GameObject>& obj, engine::Ref<engine::Button>* button) {
    engine::Transform* t = FindChild(self, name);
    if (!t) return;
    obj = &t->gameObject();
    if (button) {
      engine::Button* b = t->gameObject().GetComponent<engine::Button>();
      // A state object without a button of its own gets one, so the listeners below have something
      // to attach to.
      if (!b) b = &t->gameObject().AddComponent<engine::Button>();
      *button = b;
    }
  };
  // The button names are crossed with the child names: but_Open sits on "Get" and claims,
  // but_OpenIng sits on "Open" and just reports that the reward was taken, and but_Close sits on
  // "Lock" and previews.
  state("Get", obj_Get, &but_Open);
  state("Open", obj_Open, &but_OpenIng);
  state("Lock", obj_Lock, &but_Close);
  state("OpenAnimator", obj_OpenAnimator, nullptr);
  if (but_OpenIng)
    but_OpenIng->onClick.AddListener([] {
      PlayEffect("1按钮点击");
      Tip("奖励已领取");
    });
  if (but_Close) but_Close->onClick.AddListener(this, &EndLessBoxItem::Preview);
  if (but_Open) but_Open->onClick.AddListener(this, &EndLessBoxItem::Claim);
  ShowUI();
}

// A claimed box stays claimed whatever the points say. With exp at 3200 and nothing claimed, boxes
// 0 and 1 (1500 and 3000) can be claimed and box 2 (4500) is locked.
void EndLessBoxItem::ShowUI() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const bool claimed = Rewards()[size_t(index)];
  const bool locked = !claimed && dm->endLessDate.exp < kPointsPerBox * (index + 1);
  if (engine::GameObject* go = obj_OpenAnimator.get()) go->SetActive(false);
  if (engine::GameObject* go = obj_Open.get()) go->SetActive(claimed);
  if (engine::GameObject* go = obj_Lock.get()) go->SetActive(locked);
  if (engine::GameObject* go = obj_Get.get()) go->SetActive(!claimed && !locked);
}

void EndLessBoxItem::Preview() {
  PlayEffect("1按钮点击");
  if (const EndlessChallengeRewardExcelItem* row = RewardRow(index))
    ShowYuLanGift(row->Gold, row->DiamondReward, row->GreenFragments, row->BlueFragments, row->PurpleFragments);
}

// Passes this box's own rectangle along with the amounts, so the battle tab knows which box the
// preview belongs to.
void EndLessBoxItem::ShowYuLanGift(int gold, int diamond, int green, int blue, int purple) {
  UIFacade* ui = Facade();
  MainToBattlePlane* tab = ui ? ui->GetPanel<MainToBattlePlane>("MainToBattlePlane") : nullptr;
  if (tab) tab->ShowYuLanGift(gold, diamond, green, blue, purple, GetComponent<engine::RectTransform>());
}

// Plays the opening for one second and pays when the timer fires. opening_ blocks further taps in
// between, which matters because a ShowUI during that second can bring the "Get" button back.
void EndLessBoxItem::Claim() {
  if (opening_) return;
  opening_ = true;
  PlayEffect("1按钮点击");
  if (engine::GameObject* go = obj_OpenAnimator.get()) go->SetActive(true);
  if (engine::GameObject* go = obj_Get.get()) go->SetActive(false);
  // The timer can outlive the box, so the callback holds a reference and tests it instead of using
  // this.
  engine::Ref<EndLessBoxItem> self(this);
  Singleton<TimerManager>::Instance().CreateTimer(1.0f, [self] {
    EndLessBoxItem* box = self.get();
    DataManager* dm = DataManager::Instance();
    if (!box || !dm) return;
    // Cleared before the checks, so a box that pays nothing this time can still be opened later.
    box->opening_ = false;
    std::vector<bool>& rewards = Rewards();
    // A new day that came during the opening starts the box over: yesterday's box pays nothing.
    if (!rewards[size_t(box->index)] && dm->endLessDate.exp >= kPointsPerBox * (box->index + 1)) {
      // Marked before the grant, whose hub refresh saves: no stored record pays a box twice.
      rewards[size_t(box->index)] = true;
      if (const EndlessChallengeRewardExcelItem* row = RewardRow(box->index))
        box->ShowGift(row->Gold, row->DiamondReward, row->GreenFragments, row->BlueFragments, row->PurpleFragments);
      // Covers the case without a reward row, where no gift is shown and so no hub refresh has
      // saved the claimed mark.
      dm->SaveData(true);
    }
    // Runs whether or not the box paid: it hides the opening animation and shows the state that
    // now holds.
    box->ShowUI();
  });
}

void EndLessBoxItem::ShowGift(int gold, int diamond, int green, int blue, int purple) {
  // The amounts go by position, and the third and seventh stay zero because a box row supplies
  // five amounts.
  GrantDailyGift({gold, diamond, 0, green, blue, purple, 0}, false);
  RefreshHub();
}

// ---------------- ActivityToBattlePlane ----------------

void ActivityToBattlePlane::Init(MainToActivityPlane& tab) {
  mainToActivityPlane = &tab;
  text_RefTime = FindOn<engine::Text>(transform(), "Text (Legacy) (5)");
  if (start)
    start->onClick.AddListener([this] {
      PlayEffect("1按钮点击");
      if (MainToActivityPlane* t = mainToActivityPlane.get()) t->StarEndLess();
    });
  if (close)
    close->onClick.AddListener([this] {
      PlayEffect("2所有返回或关闭按钮");
      gameObject().SetActive(false);
      ShowDownBar(true);
      TDAnalyticsManager::instance().UI_EC_Activity_Main_Close();
    });
  items_.clear();
  // Capped at kRewardBoxes because each box uses its index in the claimed list unchecked, and that
  // list is sure to be only this long.
  for (size_t k = 0; k < boxs.size() && k < size_t(EndLessDate::kRewardBoxes); ++k)
    if (engine::GameObject* go = boxs[k].get()) {
      EndLessBoxItem& box = go->AddComponent<EndLessBoxItem>();
      box.Init(int(k));
      items_.emplace_back(&box);
    }
  UPDateUI();
}

void ActivityToBattlePlane::UPDateUI() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (text_valueFen) text_valueFen->text = fmt::format("今日累计{0}", dm->endLessDate.exp);
  if (text_CanInCount) text_CanInCount->text = fmt::format("今日剩余{0}次", dm->endLessDate.count);
  for (const engine::Ref<EndLessBoxItem>& box : items_)
    if (EndLessBoxItem* b = box.get()) b->ShowUI();
}

// Listens while enabled and stops in OnDisable with the same object and method, so the event does
// not keep calling a hidden sub-panel.
void ActivityToBattlePlane::OnEnable() { GameAction::RefTime.Add(this, &ActivityToBattlePlane::RefTime); }
void ActivityToBattlePlane::OnDisable() { GameAction::RefTime.Remove(this, &ActivityToBattlePlane::RefTime); }

void ActivityToBattlePlane::RefTime(const std::string& left) {
  if (text_RefTime) text_RefTime->text = left + "刷新";
}

// ---------------- MainToActivityPlane ----------------

MainToActivityPlane* MainToActivityPlane::Registered() {
  UIFacade* ui = Facade();
  return ui ? ui->GetPanel<MainToActivityPlane>("MainToActivityPlane") : nullptr;
}

void MainToActivityPlane::InitPanel() {
  // Moves the tab under the hub if the hub's instance is found beside it. The paths below start
  // from the tab itself, so they hold under either parent.
  if (engine::Transform* parent = transform().parent())
    if (engine::Transform* hub = parent->Find("MainPlaneCopyWithQuillaroPlane(Clone)")) transform().SetParent(hub, true);
  engine::Transform& self = transform();
  if (engine::Transform* t = FindChild(self, "bg/Mask")) mask = &t->gameObject();
  starButton = FindOn<engine::Button>(self, "bg/starbut");
  if (engine::Transform* t = FindChild(self, "Panel")) tipPlane = &t->gameObject();
  but_Iknow = FindOn<engine::Button>(self, "Panel/Button (Legacy) (1)");
  but_tip1 = FindOn<engine::Button>(self, "ActivityToBattlePlane/Button (Legacy) (1)");
  but_tip2 = FindOn<engine::Button>(self, "bg/Button (Legacy)");
  text_Count = FindOn<engine::Text>(self, "bg/Text (Legacy) (1)");
  if (but_Iknow)
    but_Iknow->onClick.AddListener([this] {
      PlayEffect("1按钮点击");
      if (engine::GameObject* tip = tipPlane.get()) tip->SetActive(false);
    });
  if (but_tip1)
    but_tip1->onClick.AddListener([this] {
      PlayEffect("1按钮点击");
      ShowTip();
    });
  if (but_tip2) but_tip2->onClick.AddListener(this, &MainToActivityPlane::ShowTip);
  // The sub-panel is set up before UpdateUI, which redraws its boxes and would find none in the
  // list otherwise.
  if (ActivityToBattlePlane* sub = activityToBattlePlane.get()) sub->Init(*this);
  if (starButton) starButton->onClick.AddListener(this, &MainToActivityPlane::OpenSubPanel);
  UpdateUI();
  gameObject().SetActive(false);
}

void MainToActivityPlane::ShowTip() {
  if (engine::GameObject* tip = tipPlane.get()) {
    tip->SetActive(true);
    // The rules pop-up and the sub-panel are siblings, and OpenSubPanel moves the sub-panel last.
    // The pop-up has to be moved last again, or it would open behind the sub-panel whose button
    // called it.
    tip->transform().SetAsLastSibling();
  }
}

void MainToActivityPlane::OpenSubPanel() {
  if (ActivityToBattlePlane* sub = activityToBattlePlane.get()) {
    sub->gameObject().SetActive(true);
    sub->transform().SetAsLastSibling();
  }
  // Hides the hub's lower bar while the sub-panel is up; the sub-panel's close button brings it
  // back.
  ShowDownBar(false);
  TDAnalyticsManager::instance().UI_EC_Activity_Main_Open();
}

void MainToActivityPlane::EnterPanel() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  UpdateUI();
  Singleton<GameSDKManager>::Instance().ShowIntersAd("", nullptr, nullptr, nullptr);
}

void MainToActivityPlane::ExitPanel() { gameObject().SetActive(false); }

// Redraws the tab and the sub-panel together, so both show the same number of tries, and then
// saves. The cover is on at level state 3 and off from 4.
void MainToActivityPlane::UpdateUI() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (text_Count) text_Count->text = fmt::format("今天剩余{0}次", dm->endLessDate.count);
  if (ActivityToBattlePlane* sub = activityToBattlePlane.get()) sub->UPDateUI();
  if (engine::GameObject* cover = mask.get()) cover->SetActive(dm->playerData.levelState < kUnlockLevel);
  dm->SaveData(true);
}

// Checks power, tries and line-up in that order and shows a tip for the first that fails. A
// refusal changes nothing in the record.
bool MainToActivityPlane::StarEndLess() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return false;
  if (dm->playerData.power < kPowerCost) {
    Tip("体力不足");
    return false;
  }
  if (dm->endLessDate.count < 1) {
    Tip("次数不足");
    return false;
  }
  if (!MainToBagPlane::LineUpComplete(dm->bagData)) {
    Tip("装备有未上阵位");
    return false;
  }
  // The try is taken here, the power later in EnterEndLess. Both reach storage with the save
  // there.
  dm->endLessDate.count -= 1;
  engine::Ref<MainToActivityPlane> self(this);
  auto enter = [self] {
    if (MainToActivityPlane* tab = self.get()) tab->EnterEndLess();
  };
  // With a facade the entry is handed to the mask transition; without one it runs at once, so the
  // try already taken still leads to a run.
  if (mUIFacade)
    mUIFacade->ActiveShowMask(enter);
  else
    enter();
  return true;
}

void MainToActivityPlane::EnterEndLess() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  td.UI_EC_Activity_Start_Button();
  engine::log::Info("游戏开始");
  if (GameController* gc = GameController::Instance)
    if (gc->towerBuilder) gc->towerBuilder->allTower.clear();
  GameStatic::SetBattlPool();
  if (DesertBattlePlane* battle = DesertBattlePlane::Registered()) battle->EnterPanelWithEndLess();
  if (IBasePanel* build = mUIFacade ? mUIFacade->GetPanel("DargModelPanel") : nullptr) build->EnterPanel();
  PlayerData& p = dm->playerData;
  // The power was checked before the transition and may have changed since, so it is held at zero:
  // 3 left gives 0, not -2.
  p.power = std::max(p.power - kPowerCost, 0);
  td.PowerConsume(kPowerCost);
  dm->SaveData(true);
  RefreshHub();
}

bool MainToActivityPlane::ContiueToEndLess() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return false;
  // Added first so that the check for tries passes even on the last one: 0 becomes 1, and the
  // start takes it back to 0.
  dm->endLessDate.count += 1;
  if (StarEndLess()) return true;
  // A refused start gives no extra try.
  dm->endLessDate.count -= 1;
  return false;
}
