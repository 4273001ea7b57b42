/*
 * Runs the build phase between waves: arranging pieces, refreshing the tray for coins or videos,
 * and handing over to the battle. EnterPanel opens the phase, clickBattleBtn and BattleStart end
 * it, and RoundGameEnding brings the panel back and enters again. GameController::isBuilding is
 * the shared switch that the buttons, the idle hints and the restore depend on. SaveDate writes
 * the run into the continue record at both ends of a wave, and CreatItemWithData rebuilds it in
 * timed steps under a cover. On level 1 the guide takes over, with routines that watch the pieces
 * on the board.
 */
#include "board/DargModelPanel.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"
#include "board/BattleTowerDetailPlane.hpp"
#include "board/ItemPool.hpp"
#include "board/UnlockItem.hpp"
#include "board/ZonePool_Move.hpp"
#include "board/TowersItem.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "data/DataManager.hpp"
#include "data/tables/BuffExcelData.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "framework/UISpineAnimator.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/NormalPopPanel.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kTweenSeconds = 0.5f;
// While building, the board group is larger and lies 145 above the place it has in battle;
// BattleStart and RoundGameEnding tween between the two states.
constexpr float kBuildScale = 0.8f;
constexpr float kBattleScale = 0.65f;
constexpr Vec3 kBuildPos{0, 145, 0};
constexpr float kGuideCheckSeconds = 0.1f;
// A normal battle begins with these coins; the continue record keeps the balance above them.
constexpr int kStartCoins = 15;
const engine::Color kRed{1, 0, 0, 1};

int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 0; }
NewPlayerGuideManger* Guide() { return NewPlayerGuideManger::instance; }
// Gives -1 without a guide, which equals none of the steps compared here.
int GuideIndex() { return Guide() ? Guide()->guiteIndex : -1; }
GameSDKManager& Sdk() { return Singleton<GameSDKManager>::Instance(); }
TDAnalyticsManager& TD() { return TDAnalyticsManager::instance(); }

void Tip(const char* text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
  else engine::log::Warning("tip \"{}\" not shown: no tip manager", text);
}

void Save() {
  if (DataManager* dm = DataManager::Instance()) dm->SaveData(true);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (engine::GameObject* g = go.get()) g->SetActive(active);
}

template <class C>
void SetActive(const engine::Ref<C>& c, bool active) {
  if (C* p = c.get()) p->gameObject().SetActive(active);
}

// A one-shot delay in game time, which ends silently with the panel.
void After(engine::GameObject& owner, float seconds, std::function<void()> then) {
  // The tweened value is not used. The tween serves for its completion call and for its link to
  // the owner.
  engine::tween::Value(0, 1, seconds, [](float) {}).SetLink(owner).OnComplete(std::move(then));
}

engine::CanvasGroup* GroupOf(engine::GameObject* go) {
  return go ? go->GetComponent<engine::CanvasGroup>() : nullptr;
}

// GetFishPos reports "nothing found" as the zero vector; this accepts anything shorter than
// 0.00001 as zero.
bool IsZero(const Vec3& v) { return v.SqrMagnitude() < 1e-10f; }

}  // namespace

DargModelPanel* DargModelPanel::Registered() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<DargModelPanel>("DargModelPanel");
}

void DargModelPanel::OnCreate() {
  BasePanel::OnCreate();
  // Maps the ending of a cell piece's object name to its template number. The numbers go into the
  // continue record and come back to CreatBornGeZi, so changing them would change what older
  // records mean.
  dic = {{"1", 0}, {"2", 1}, {"2_1", 2}, {"3", 3}, {"3_1", 4}, {"3_2", 5}, {"3_3", 6}};
}

void DargModelPanel::InitPanel() {
  if (ZonePool* pool = zonePool.get()) pool->Init();
  else engine::log::Error("DargModelPanel: the build panel has no seat board");
}

DesertBattlePlane* DargModelPanel::BattlePlane() const { return DesertBattlePlane::Registered(); }

// Finds the parts that are not bound as fields, hooks up the buttons and actions, and moves the
// panel into the battle screen. A missing part is logged and leaves its reference empty.
void DargModelPanel::OnStart() {
  auto find = [this](const char* path) -> engine::GameObject* {
    engine::Transform* t = transform().Find(path);
    if (!t) engine::log::Error("DargModelPanel: the build panel has no \"{}\"", path);
    return t ? &t->gameObject() : nullptr;
  };
  if (engine::GameObject* go = find("Bottom/SuperRefreshBtn/vidoIcon")) SuperRefreshImage = go->GetComponent<engine::Image>();
  if (engine::GameObject* go = find("Bottom/GetGeZiBtn")) GetGeZiImage = go->GetComponent<engine::Image>();
  if (engine::GameObject* go = find("Bottom/GetGeZiBtn/Text (Legacy) (3)")) GeZiText = go->GetComponent<engine::Text>();
  GameAction::ChancefreeAdCouponsIcon.Add(this, &DargModelPanel::ChancefreeAdCouponsIcon);
  if (engine::Button* b = battleBtn.get()) b->onClick.AddListener(this, &DargModelPanel::clickBattleBtn);
  if (engine::Button* b = RefreshBtn.get()) b->onClick.AddListener(this, &DargModelPanel::CLickRefreshBtn);
  if (engine::Button* b = SuperRefreshBtn.get()) b->onClick.AddListener(this, &DargModelPanel::CLickSuperRefreshBtn);
  if (engine::Button* b = GetGeZiBtn.get()) b->onClick.AddListener(this, &DargModelPanel::CLickGetGeZiBtn);
  // The rest positions are read before setGZBJSizePos moves these objects. All later framing is
  // measured from them, so reading them afterwards would make the first shift permanent.
  if (engine::Transform* t = ScrollView.get()) scrollViewPos = Vec2(t->position());
  if (engine::GameObject* go = ItemZonePool.get()) ItemZonePoolPos = Vec2(go->transform().position());
  setGZBJSizePos();
  // The panel becomes a child of the battle screen's DragParent. BattleControl depends on this
  // nesting, since it climbs from here to find the battle's buttons.
  if (DesertBattlePlane* plane = BattlePlane()) {
    if (engine::Transform* dragParent = plane->transform().Find("ShakeParent/DragParent")) {
      transform().SetParent(dragParent, true);
      if (ItemPool* tray = itemPool.get()) tray->dragParent = dragParent;
    } else {
      engine::log::Error("DargModelPanel: the battle screen has no \"ShakeParent/DragParent\"");
    }
  } else {
    engine::log::Error("DargModelPanel: no battle screen \"DesertBattlePlane\" to lie over");
  }
  SuperRefreshNum = 0;
  if (ItemPool* tray = itemPool.get()) tray->RefreshBoxNum = 0;
  gameObject().SetActive(false);
  SetText();
  GameAction::DargMask.Add(this, &DargModelPanel::DargMaskCallbak);
  started_ = true;
}

// Takes back the two action subscriptions made in OnStart, so that a later raise does not reach a
// destroyed panel.
void DargModelPanel::OnDestroy() {
  GameAction::ChancefreeAdCouponsIcon.Remove(this, &DargModelPanel::ChancefreeAdCouponsIcon);
  GameAction::DargMask.Remove(this, &DargModelPanel::DargMaskCallbak);
}

// Shows an idle hint: once kHintSeconds have passed in the build phase, the old hint is hidden,
// the clock restarts and one hint is picked at random. Time outside the build phase does not
// count.
void DargModelPanel::OnUpdate() {
  if (DeveloperSwitch::on && engine::input::GetKeyDown(engine::KeyCode::G)) setGZBJSizePos();
  GameController* gc = GameController::Instance;
  if (!gc || !gc->isBuilding) return;
  UIEffectTime += gameObject().world().time().deltaTime;
  if (UIEffectTime <= kHintSeconds) return;
  ResetUIEffect();
  if (UIEffectRight.empty()) return;
  const int pick = gameObject().world().random().Range(0, int(UIEffectRight.size()));
  SetActive(UIEffectRight[size_t(pick)], true);
}

void DargModelPanel::ResetUIEffect() {
  for (const engine::Ref<engine::GameObject>& hint : UIEffectRight) SetActive(hint, false);
  UIEffectTime = 0;
}

// Climbs from the panel to DragParent and on to ShakeParent, and looks for the control there. It
// finds nothing before OnStart has moved the panel.
engine::GameObject* DargModelPanel::BattleControl(const char* name) const {
  engine::Transform* parent = transform().parent();
  engine::Transform* layout = parent ? parent->parent() : nullptr;
  engine::Transform* t = layout ? layout->Find(name) : nullptr;
  if (!t) engine::log::Warning("DargModelPanel: the battle screen has no control \"{}\"", name);
  return t ? &t->gameObject() : nullptr;
}

void DargModelPanel::SetBattleControlsActive(bool active) {
  for (const char* name : {"tongji", "tujina", "game_speed", "LockThreeSpeed"})
    if (engine::GameObject* go = BattleControl(name)) go->SetActive(active);
}

void DargModelPanel::SetBottomButtons(bool battle, bool refresh, bool superRefresh, bool geZi) {
  SetActive(battleBtn, battle);
  SetActive(RefreshBtn, refresh);
  SetActive(SuperRefreshBtn, superRefresh);
  SetActive(GetGeZiBtn, geZi);
}

// Opens the build phase in one of three ways. On level 1 the guide can start at step 0 or go on
// from step 10 to 11, and both return early; the last line, which shows the pause button, is for
// the ordinary case.
void DargModelPanel::EnterPanel() {
  // This lifts one of the two reasons for the cover. While a restore is running the cover stays.
  coverUntilEntered_ = false;
  ShowCover();
  if (GameController* gc = GameController::Instance) {
    // From here on the buttons react, the hint clock runs and a waiting restore may begin.
    gc->isBuilding = true;
    gc->SetGameover(false);
  }
  gameObject().SetActive(true);
  Sdk().ShowBannerAd(true);
  transform().SetAsLastSibling();
  // Raised for guided entries too; those put their fixed pieces into the tray a moment later.
  GameAction::RefreshItemPool.Raise();
  SetActive(ZanCun, NowLevel() != 1);
  SetText();
  DesertBattlePlane* plane = BattlePlane();
  NewPlayerGuideManger* guide = Guide();
  if (NowLevel() == 1 && guide && guide->CanShowGuie(0)) {
    guide->ShowGuideWithID(0);
    if (plane) SetActive(plane->PauseBtn, false);
    guide->starNewGuiteTime = gameObject().world().clock().LocalNow();
    TD().Guide_Start(guide->starNewGuiteTime.ToGeneralString());
    SetActive(Bottom, false);
    SetActive(ZanCun, false);
    SetBattleControlsActive(false);
    engine::Ref<DargModelPanel> self(this);
    // The fixed tray follows 0.1 s after the ordinary refresh raised above. The reference is
    // tested because the panel may be gone by then.
    After(gameObject(), 0.1f, [self] {
      if (DargModelPanel* p = self.get())
        if (ItemPool* tray = p->itemPool.get()) tray->RefreshItemPoolWithID({1071, 1081, kBaoZiId});
    });
    // Pressing the guide's button leads to ShowFishAndBaoZI, which starts the watch over the first
    // placements.
    guide->SetButtonAction([self] {
      if (DargModelPanel* p = self.get()) p->ShowFishAndBaoZI();
    });
    return;
  }
  // Reached when the build phase opens again with the guide at step 10. The tray gets two fixed
  // pieces, and the bottom bar is hidden in the same callback.
  if (NowLevel() == 1 && guide && guide->guiteIndex == 10) {
    guide->ShowGuideWithID(11);
    engine::Ref<DargModelPanel> self(this);
    Singleton<TimerManager>::Instance().CreateTimer(0.05f, [self] {
      DargModelPanel* p = self.get();
      if (!p) return;
      if (ItemPool* tray = p->itemPool.get()) tray->RefreshItemPoolWithID({1051, kShuiJiaoId});
      SetActive(p->Bottom, false);
    });
    return;
  }
  if (plane) SetActive(plane->PauseBtn, true);
}

// The buttons rest while a piece is dragged or on its way back to the tray, and outside the build
// phase. A missing controller counts as blocked.
bool DargModelPanel::ButtonsBlocked() {
  GameController* gc = GameController::Instance;
  return !gc || gc->isTowerReturnToPool || gc->isDraging || !gc->isBuilding;
}

// The kind of battle as the video reports want it: 2 for endless, 1 for all else, including no
// battle screen.
int DargModelPanel::VideoType() const {
  DesertBattlePlane* plane = BattlePlane();
  return plane && plane->isEndLess ? 2 : 1;
}

// Turns the zero-based wave index into a count from one: index 4 gives 5, while -1, or no battle
// screen, gives 0.
int DargModelPanel::Stage() const {
  DesertBattlePlane* plane = BattlePlane();
  return (plane ? plane->nowMonserQueue : -1) + 1;
}

void DargModelPanel::CLickRefreshBtn() {
  if (ButtonsBlocked()) return;
  DesertBattlePlane* plane = BattlePlane();
  if (!plane) {
    engine::log::Error("DargModelPanel: no battle screen to pay the refresh");
    return;
  }
  // SetCoinNum takes a change, not a balance. When it refuses the price, the method ends before
  // anything is counted or refreshed.
  if (!plane->SetCoinNum(-kRefreshPrice)) return;
  // Counted before the action is raised, so its listeners already see this refresh in the number.
  if (ItemPool* tray = itemPool.get()) tray->refCreatBoxCount += 1;
  GameAction::RefreshItemPool.Raise();
  TD().Silver_Refresh_Button(NowLevel(), plane->nowMonserQueue);
  // True when the coins left no longer pay for another refresh.
  if (plane->coinNum <= kRefreshPrice - 1) SetRefreshTextColor(kRed);
  SetText();
}

// A rewarded-video button of the bottom bar: its counters in the analytics record, its reports
// and its limit's tip.
struct VideoPlacement {
  using Report = void (TDAnalyticsManager::*)(int, int, int, float);
  using FailReport = void (TDAnalyticsManager::*)(int, int, int, float, const std::string&);
  // Pointers to members let AskVideo serve both buttons: each placement names its own counters in
  // the record and its own report methods.
  int BuryingPointDate::*scene, BuryingPointDate::*success, BuryingPointDate::*giftSuccess,
      BuryingPointDate::*giftFail, BuryingPointDate::*playFail;
  Report click, sceneReport, successReport, rewardReport;
  FailReport rewardFailReport, playFailReport;
  const char* limitTip;
  // Whether the button saves the records once the video is asked for.
  bool saveAfterAsking;
};

namespace {

constexpr VideoPlacement kGeZiVideo{&BuryingPointDate::getLatticeCount,
                                    &BuryingPointDate::getLatticeScucess,
                                    &BuryingPointDate::getLatticeGiftSucess,
                                    &BuryingPointDate::getLatticeGiftfail,
                                    &BuryingPointDate::getLatticeFail,
                                    &TDAnalyticsManager::Ad_GetLattice_Click,
                                    &TDAnalyticsManager::Ad_GetLattice_Scene,
                                    &TDAnalyticsManager::Ad_GetLattice_Success,
                                    &TDAnalyticsManager::Ad_GetLattice_GetReward,
                                    &TDAnalyticsManager::Ad_GetLattice_GetRewardFall,
                                    &TDAnalyticsManager::Ad_GetLattice_PlayFall,
                                    "本章获取格子已达上限",
                                    true};

constexpr VideoPlacement kSuperRefreshVideo{&BuryingPointDate::getSuperEquipCount,
                                            &BuryingPointDate::getSuperEquipScucess,
                                            &BuryingPointDate::getSuperEquipGiftSucess,
                                            &BuryingPointDate::getSuperEquipGiftfail,
                                            &BuryingPointDate::getSuperEquipFail,
                                            &TDAnalyticsManager::Ad_Get2ndLevelEquipment_Click,
                                            &TDAnalyticsManager::Ad_Get2ndLevelEquipment_Scene,
                                            &TDAnalyticsManager::Ad_Get2ndLevelEquipment_Success,
                                            &TDAnalyticsManager::Ad_Get2ndLevelEquipment_GetReward,
                                            &TDAnalyticsManager::Ad_Get2ndLevelEquipment_GetRewardFal,
                                            &TDAnalyticsManager::Ad_Get2ndLevelEquipment_PlayFall,
                                            "当前章节广告刷新已达上限",
                                            false};

}  // namespace

// Reports the click, checks the limit, asks for the video and grants the reward from the callback.
// A click at the limit is still reported as a click, but not as a video scene.
void DargModelPanel::AskVideo(const VideoPlacement& v, int granted, int limit, std::function<void(DargModelPanel&)> reward) {
  if (ButtonsBlocked()) return;
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  // Taken now and carried into the callbacks, so that all reports of one video name the same level
  // and wave even if the game has moved on.
  const int type = VideoType(), level = NowLevel(), stage = Stage();
  (TD().*v.click)(type, level, stage, float(granted));
  // With a limit of 10, a count of 9 still passes and 10 gives the tip.
  if (granted > limit - 1) {
    Tip(v.limitTip);
    return;
  }
  bp.*v.scene += 1;
  (TD().*v.sceneReport)(type, level, stage, float(bp.*v.scene));
  // The panel may be destroyed while the video plays. The counters and reports are then still
  // kept, and the reward is left out.
  engine::Ref<DargModelPanel> self(this);
  // The callbacks keep this address after AskVideo has returned, so the placement must live as
  // long as the program, as the two constants above do. A temporary passed here would dangle.
  const VideoPlacement* placement = &v;
  Sdk().ShowVideoAd(
      "",
      [self, placement, reward = std::move(reward), type, level, stage](bool watched, int) {
        DataManager* d = DataManager::Instance();
        if (!d) return;
        BuryingPointDate& b = d->buryingPointDate;
        // The video came back without being watched to the end: this is counted as a missed
        // reward, and nothing is granted.
        if (!watched) {
          b.*placement->giftFail += 1;
          (TD().*placement->rewardFailReport)(type, level, stage, float(b.*placement->giftFail), "");
          return;
        }
        // Reported only for a video watched to the end; one closed early is no success.
        b.*placement->success += 1;
        (TD().*placement->successReport)(type, level, stage, float(b.*placement->success));
        b.*placement->giftSuccess += 1;
        (TD().*placement->rewardReport)(type, level, stage, float(b.*placement->giftSuccess));
        if (DargModelPanel* p = self.get()) reward(*p);
      },
      [placement, type, level, stage](int code, std::string message) {
        // Playback itself failed. This has its own counter, apart from videos that were closed
        // early.
        DataManager* d = DataManager::Instance();
        if (!d) return;
        d->buryingPointDate.*placement->playFail += 1;
        (TD().*placement->playFailReport)(type, level, stage, float(d->buryingPointDate.*placement->playFail),
                                          GameStatic::GetString(code, message));
      });
  if (v.saveAfterAsking) Save();
}

// The tray's RefreshBoxNum is the count held against the limit. The reward does not raise it here;
// it raises BornGeZi and then writes the labels again.
void DargModelPanel::CLickGetGeZiBtn() {
  ItemPool* tray = itemPool.get();
  if (!tray) return;
  AskVideo(kGeZiVideo, tray->RefreshBoxNum, ItemPool::kMaxRefreshBoxNum, [](DargModelPanel& p) {
    GameAction::BornGeZi.Raise();
    p.SetText();
  });
}

// The count is raised inside the reward, so a video that is not watched to the end uses up none of
// the limit.
void DargModelPanel::CLickSuperRefreshBtn() {
  AskVideo(kSuperRefreshVideo, SuperRefreshNum, kMaxSuperRefreshNum, [](DargModelPanel& p) {
    p.SuperRefreshNum += 1;
    p.SetText();
    GameAction::SuperRefreshItemPool.Raise();
  });
}

// From 1 upwards the buttons take the coupon look, below that the video look. Both looks set
// sprite, scale and text position in full, so switching back leaves nothing of the other behind.
void DargModelPanel::ChancefreeAdCouponsIcon(int obj) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const bool coupon = obj >= 1;
  if (engine::Image* image = SuperRefreshImage.get()) {
    image->sprite = gm->GetSprite(coupon ? "NewPlanePicture/ShopPlane/免3 拷贝 5" : "NewPlanePicture/JuanChance/icon_video_ora@1x");
    image->transform().SetLocalScale(coupon ? Vec3{0.4f, 0.4f, 0} : Vec3{1, 1, 1});
  }
  if (engine::Image* image = GetGeZiImage.get())
    image->sprite = gm->GetSprite(coupon ? "NewPlanePicture/JuanChance/1726823094015_组 cac"
                                         : "NewPlanePicture/JuanChance/btn_huoqugezi");
  if (engine::Text* text = GeZiText.get())
    if (auto* rect = text->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(coupon ? Vec2{0, -140} : Vec2{0, -134.77f});
}

// Writes the three counters of the bottom bar; after two paid refreshes the last label says 3. The
// limits 5 and 10 stand in the texts as plain numbers, so a change of the limit constants has to
// be made here as well.
void DargModelPanel::SetText() {
  ItemPool* tray = itemPool.get();
  const int boxes = tray ? tray->RefreshBoxNum : 0;
  const int refreshes = tray ? tray->refCreatBoxCount : 0;
  if (engine::Text* t = GetGeZiText.get()) t->text = fmt::format("({0}/5)", boxes);
  if (engine::Text* t = SuperRefreshText.get()) t->text = fmt::format("({0}/10)", SuperRefreshNum);
  if (engine::Text* t = refPoolText.get()) t->text = fmt::format("再刷{0}次必出格子", 5 - refreshes);
}

void DargModelPanel::SetRefreshTextColor(engine::Color color) {
  engine::Button* button = RefreshBtn.get();
  if (!button) return;
  for (const char* name : {"Text", "TextNum"})
    if (engine::Transform* t = button->transform().Find(name))
      if (auto* text = t->gameObject().GetComponent<engine::Text>()) text->color = color;
}

void DargModelPanel::DargMaskCallbak(bool obj) { SetActive(DargMask, obj); }

// Returns the list by value, so callers can loop over it while pieces change their parent. Pieces
// in the tray or the slot are not part of it.
std::vector<engine::Transform*> DargModelPanel::BoardPieces() const {
  engine::GameObject* layer = ItemZonePool.get();
  return layer ? layer->transform().children() : std::vector<engine::Transform*>{};
}

// Counts the pieces on the board whose row has Type 5; pieces without a row are skipped.
int DargModelPanel::GetBinJiLinCount() const {
  int n = 0;
  for (engine::Transform* t : BoardPieces())
    if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>())
      if (piece->m_battleTowersExcelItem && piece->m_battleTowersExcelItem->Type == 5) ++n;
  return n;
}

// Needs at least one piece on the board. A piece left in the slot is lost when the battle starts,
// so the player is asked first, unless CunFangPingBi is set, in which case the piece goes without
// a question.
void DargModelPanel::clickBattleBtn() {
  isStopGuide = false;
  if (ButtonsBlocked()) return;
  if (BoardPieces().empty()) {
    Tip("好歹有个能打的");
    return;
  }
  TD().Battle_Start_Button(NowLevel(), Stage());
  ZanCunItem* slot = ZanCun ? ZanCun->GetComponent<ZanCunItem>() : nullptr;
  DataManager* dm = DataManager::Instance();
  const bool pingBi = dm && dm->playerData.CunFangPingBi;
  if (!slot || !slot->CunFangTower) {
    BattleStart(false);
  } else if (pingBi) {
    BattleStart(true);
  } else {
    engine::Ref<DargModelPanel> self(this);
    // The answer comes later through the callback, and AfterBattleButton below does not wait for
    // it. That method acts on level 1 alone, where EnterPanel hides the slot.
    NormalPopPanel::instance().ShowZanCunPanel("存放处中还有美食，开战后不保留确定要开战吗？", [self](bool sure) {
      if (!sure) return;
      if (DargModelPanel* p = self.get()) p->BattleStart(true);
    });
  }
  AfterBattleButton();
}

// Saves the run, clears the slot if told to, hides the build controls and fades over to the
// battle. The caller must already have checked that a battle may start.
void DargModelPanel::BattleStart(bool destroySlotPiece) {
  GameController* gc = GameController::Instance;
  if (gc) gc->PlayEffectMusic("5开战声音1", 1);
  // Comes before the slot piece is destroyed and before AddRound, so the record holds the build
  // phase as the player left it, slot piece included.
  SaveDate();
  if (destroySlotPiece)
    if (ZanCunItem* slot = ZanCun ? ZanCun->GetComponent<ZanCunItem>() : nullptr)
      if (TowersItem* stored = slot->CunFangTower.get()) {
        // The slot lets go of the piece before it is destroyed, so nothing can reach it through
        // the slot afterwards.
        slot->CunFangTower.reset();
        stored->gameObject().world().Destroy(&stored->gameObject());
      }
  GameAction::EnterRoundGame.Raise();
  DesertBattlePlane* plane = BattlePlane();
  if (plane) plane->AddRound();
  if (ItemPool* tray = itemPool.get()) tray->gameObject().SetActive(false);
  SetActive(Bottom, false);
  SetActive(Bg, false);
  SetActive(ZanCun, false);
  if (engine::Transform* group = EffectParent.get()) {
    engine::tween::Scale(*group, kBattleScale, kTweenSeconds).SetLink(group->gameObject());
    engine::tween::LocalMove(*group, {0, 0, 0}, kTweenSeconds).SetLink(group->gameObject());
  }
  engine::Ref<DargModelPanel> self(this);
  engine::Ref<DesertBattlePlane> screen(plane);
  const bool emptySlot = !destroySlotPiece;
  // One tween drives the crossfade: the battle map goes from alpha 0 to 1 while its scale falls
  // from 1.2 to 1, and the build background fades out. Halfway the map's scale is 1.1. Both
  // screens are held by reference because either may vanish during the tween.
  engine::tween::Value(0, 1, kTweenSeconds,
                       [self, screen](float x) {
                         if (DesertBattlePlane* s = screen.get())
                           if (engine::Transform* map = s->transform().Find("ShakeParent/bg")) {
                             if (engine::CanvasGroup* g = GroupOf(&map->gameObject())) g->alpha = x;
                             map->SetLocalScale(Vec3::one() * (1 + 0.2f * (1 - x)));
                           }
                         if (DargModelPanel* p = self.get())
                           if (engine::CanvasGroup* g = GroupOf(p->Bg.get())) g->alpha = 1 - x;
                       })
      .SetLink(gameObject())
      .OnComplete([screen, emptySlot] {
        DataManager* d = DataManager::Instance();
        if (emptySlot && GuideIndex() == 11 && d && d->playerData.isSaveIndex)
          if (DesertBattlePlane* s = screen.get()) SetActive(s->PauseBtn, true);
        Sdk().ShowBannerAd(true);
      });
  // Cleared without waiting for the half-second tween, so buttons and hints stop at once.
  if (gc) gc->isBuilding = false;
  GameAction::BeginToBattle.Raise();
  ShowStartAnimation();
}

// Uses the start animation the battle screen already has. Otherwise one is created from its
// resource and set to hide itself when it ends.
void DargModelPanel::ShowStartAnimation() {
  DesertBattlePlane* plane = BattlePlane();
  if (!plane) return;
  if (UISpineAnimator* begin = plane->battleBegin.get()) {
    begin->gameObject().SetActive(true);
    return;
  }
  GameManager* gm = GameManager::Instance;
  engine::GameObject* go = gm ? gm->GetGameObjectResource(FactoryType::GameFactory, "Effect/开始战斗", &plane->transform()) : nullptr;
  if (!go) return;
  UISpineAnimator* animator = go->GetComponent<UISpineAnimator>();
  if (!animator) return;
  engine::Ref<engine::GameObject> made(go);
  animator->endCallback = [made] {
    if (engine::GameObject* g = made.get()) g->SetActive(false);
  };
}

// Does something on level 1 at guide step 8 alone; any other press of the battle button returns
// here.
void DargModelPanel::AfterBattleButton() {
  DataManager* dm = DataManager::Instance();
  NewPlayerGuideManger* guide = Guide();
  if (NowLevel() != 1 || !dm || dm->playerData.CunFangPingBi || !guide || guide->guiteIndex != 8) return;
  guide->HidePlayerGuite();
  DesertBattlePlane* plane = BattlePlane();
  if (BuffManager* bm = plane ? plane->buffManager.get() : BuffManager::Instance) bm->isInNewPlatGuite = true;
  if (plane) {
    SetActive(plane->PauseBtn, false);
    SetActive(plane->MoneyAdd, false);
  }
  engine::Ref<DargModelPanel> self(this);
  // The battle runs for 2.1 s before step 9 appears. The speed button is shown first, and then the
  // game is paused while the guide points.
  Singleton<TimerManager>::Instance().CreateTimer(2.1f, [self] {
    DargModelPanel* p = self.get();
    NewPlayerGuideManger* g = Guide();
    if (!p || !g) return;
    g->ShowGuideWithID(9);
    if (engine::Transform* marker = p->transform().Find("guitePos3"))
      if (auto* rect = marker->gameObject().GetComponent<engine::RectTransform>()) {
        const Vec2 at = rect->anchoredPosition();
        g->SetCirPosWioutMask(at.x, at.y);
      }
    if (engine::GameObject* speed = p->BattleControl("game_speed")) speed->SetActive(true);
    if (GameController* gc = GameController::Instance) gc->SetIsPause(true);
  });
}

// Undoes what BattleStart hid and moved, then opens the build phase again once the board is back
// at its build size.
void DargModelPanel::RoundGameEnding() {
  gameObject().SetActive(true);
  if (ItemPool* tray = itemPool.get()) tray->gameObject().SetActive(true);
  SetActive(Bottom, true);
  SetActive(Bg, true);
  SetActive(ZanCun, NowLevel() != 1);
  if (engine::Transform* group = EffectParent.get()) {
    engine::tween::LocalMove(*group, kBuildPos, kTweenSeconds).SetLink(group->gameObject());
    engine::Ref<DargModelPanel> self(this);
    // This tween takes 0.6 s and the move 0.5 s, so the completion hangs on the longer one. Saving
    // comes after EnterPanel so that the record sees the reopened build phase.
    engine::tween::Scale(*group, kBuildScale, 0.6f).SetLink(group->gameObject()).OnComplete([self] {
      DargModelPanel* p = self.get();
      if (!p) return;
      p->EnterPanel();
      p->SaveDate();
      p->BuringPointDateSend();
    });
  }
  GameAction::PauseToBuilding.Raise();
}

// Puts the cover up ahead of the build phase; EnterPanel takes this reason away again.
void DargModelPanel::CoverUntilEntered() {
  coverUntilEntered_ = true;
  ShowCover();
}

void DargModelPanel::BuringPointDateSend() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  const int level = NowLevel(), wave = Stage();
  // Equal values pass as well, so reaching the same level and wave again reports them again. The
  // record is saved in either case.
  if (level >= bp.nowLevel && wave >= bp.monsterIndex) {
    bp.nowLevel = level;
    bp.monsterIndex = wave;
    TD().User_Level(level, wave);
    TD().Max_Chapter_stage(wave);
  }
  dm->SaveData(true);
}

// Writes the running battle into the continue record; RestoreStepOne and RestoreStepThree read it
// back. A field added here needs its counterpart there.
void DargModelPanel::SaveDate() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // Up to guide step 10 nothing is stored, so those guided battles do not become runs to continue.
  if (dm->playerData.guiteIndex <= 10) {
    engine::log::Info("没有存上");
    return;
  }
  DesertBattlePlane* plane = BattlePlane();
  ItemPool* tray = itemPool.get();
  ZonePool* board = zonePool.get();
  // All three parts are checked before the first field is written, so a missing one leaves the
  // earlier record whole.
  if (!plane || !tray || !board) {
    engine::log::Error("DargModelPanel: the running battle cannot be saved without its {}",
                       !plane ? "battle screen" : !tray ? "tray" : "board");
    return;
  }
  ContinueToChallengeDate& c = dm->continueToChallengeDate;
  // Each list starts empty again, which drops the last save's entries. The lists are optional, and
  // the push_back calls below need them to hold a value.
  c.battleTowerId.emplace();
  c.battleTowerPos.emplace();
  c.UnlockItemIndex.emplace();
  c.UnlockItemIndexState.emplace();
  c.getBuffIds.emplace();
  c.isNeedContine = true;
  c.isEndLess = plane->isEndLess;
  // A normal battle starts with 15 coins and the restore adds the saved number to them: 40 coins
  // are saved as 25 and come back as 15 + 25. A balance of 9 is saved as -6. Endless battles store
  // the balance itself.
  c.coin = plane->isEndLess ? plane->coinNum : plane->coinNum - kStartCoins;
  c.coinRefCount = plane->GetSilverNum;
  c.squareCount = tray->RefreshBoxNum;
  c.refTwoLevelTowerCount = SuperRefreshNum;
  c.hundredGetSquare = tray->refCreatBoxCount;
  c.hp = plane->GetFinHp();
  BuffManager* bm = plane->buffManager ? plane->buffManager.get() : BuffManager::Instance;
  c.roundBuffCount = bm ? bm->addHitWithRound : 0;
  c.exp = plane->playerExp;
  c.expLevel = plane->playerLevel;
  c.mathMaxGameSpeed = plane->speeMaxNum;
  ZanCunItem* slot = ZanCun ? ZanCun->GetComponent<ZanCunItem>() : nullptr;
  TowersItem* stored = slot ? slot->CunFangTower.get() : nullptr;
  // An empty slot is stored as -1, which the restore reads as no piece.
  c.zanCunTowerId = stored && stored->m_battleTowersExcelItem ? stored->m_battleTowersExcelItem->id : -1;
  if (bm)
    for (const Buff& buff : bm->buffs) c.getBuffIds->push_back(buff.id);
  c.nowLevel = NowLevel();
  c.nowMonsterIndex = plane->nowMonserQueue;
  c.playerHaveSquare = board->GetAlivingPool();
  // battleTowerId and battleTowerPos run in step: entry i of one belongs to entry i of the other.
  // Board pieces store their cell index here, and the tray pieces below store a marker in its
  // place.
  for (engine::Transform* t : BoardPieces())
    if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>(); piece && piece->m_battleTowersExcelItem) {
      c.battleTowerId->push_back(piece->m_battleTowersExcelItem->id);
      c.battleTowerPos->push_back(board->GetIndex(piece->enterMainZone.get()));
    }
  if (engine::Transform* content = transform().Find("ItemParent/Content"))
    for (engine::Transform* t : content->children()) {
      // Inactive children are not counted as lying in the tray.
      if (!t->gameObject().activeSelf()) continue;
      if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>()) {
        if (!piece->m_battleTowersExcelItem) continue;
        c.battleTowerId->push_back(piece->m_battleTowersExcelItem->id);
        c.battleTowerPos->push_back(piece->isLock ? kLockedInTray : kInTray);
      } else if (UnlockItem* cell = t->gameObject().GetComponent<UnlockItem>()) {
        // Cell pieces have their own pair of matching lists, with the template number in one and
        // the lock in the other.
        c.UnlockItemIndex->push_back(CellTemplateIndex(t->gameObject().name()));
        c.UnlockItemIndexState->push_back(cell->isLock);
      }
    }
  dm->SaveData(true);
}

// Removes "(Clone)" and then the first four bytes: with a four-letter prefix, "abcd2_1(Clone)"
// becomes "2_1" and gives 2. A name of four bytes or fewer leaves nothing to look up and falls
// through to the first template.
int DargModelPanel::CellTemplateIndex(const std::string& objectName) const {
  std::string name = objectName;
  if (const size_t clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone, 7);
  name = name.size() > 4 ? name.substr(4) : std::string();
  auto it = dic.find(name);
  if (it != dic.end()) return it->second;
  engine::log::Warning("DargModelPanel: cell piece {} is none of the seven templates; it is saved as the first",
                       objectName);
  return 0;
}

// The restore may touch the battle once the build phase is open and both the panel and the battle
// screen are really visible.
bool DargModelPanel::RestoreCanRun() const {
  GameController* gc = GameController::Instance;
  DesertBattlePlane* plane = BattlePlane();
  return gc && gc->isBuilding && gameObject().activeInHierarchy() && plane && plane->gameObject().activeInHierarchy();
}

// Continues a saved run in stages: wait for the build phase, then battle values and cells, then
// the pieces, and last the cover is lifted.
void DargModelPanel::CreatItemWithData() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // Works on a copy, because SaveDate rewrites the live record and could do so before the last
  // stage has read it.
  restore_ = std::make_shared<ContinueToChallengeDate>(dm->continueToChallengeDate);
  restoreWait_ = 0;
  // The build phase opens before the first step can run: without the cover from its first
  // frame a piece placed or a refresh paid there would be mixed into the restored run.
  restoreCover_ = true;
  ShowCover();
  engine::Ref<DargModelPanel> self(this);
  Singleton<TimerManager>::Instance().CreateTimer(kRestoreDelay, [self] {
    if (DargModelPanel* p = self.get()) p->RestoreWhenEntered();
  });
}

void DargModelPanel::RestoreWhenEntered() {
  // An empty copy means that the restore has already ended, so a timer still under way does
  // nothing.
  if (!restore_) return;
  if (!RestoreCanRun()) {
    // The start may still be fading in; a battle that never opens gets no restore.
    restoreWait_ += kRestorePoll;
    // Each try adds kRestorePoll to the wait. Giving up must go through EndRestore, or the cover
    // would stay over the panel for good.
    if (restoreWait_ > kRestoreGiveUp) {
      engine::log::Error("DargModelPanel: the continued battle never opened its build phase; the saved run is not restored");
      EndRestore();
      return;
    }
    engine::Ref<DargModelPanel> self(this);
    Singleton<TimerManager>::Instance().CreateTimer(kRestorePoll, [self] {
      if (DargModelPanel* p = self.get()) p->RestoreWhenEntered();
    });
    return;
  }
  RestoreStepOne();
}

// Runs right after RestoreCanRun has succeeded, which is why the battle screen is used without a
// test. It restores buffs, hit points, coins, wave and speed, then reopens the owned cells.
void DargModelPanel::RestoreStepOne() {
  const ContinueToChallengeDate& c = *restore_;
  DesertBattlePlane* plane = BattlePlane();
  DataManager* dm = DataManager::Instance();
  // A list missing from the record is treated as empty. Each stored id is taken in turn, so a buff
  // owned twice is given twice.
  for (int id : c.getBuffIds.value_or(std::vector<int>{})) {
    if (!dm->buffExcelData.GetBuffExcelItem(id)) {
      engine::log::Warning("continue record: buff {} has no row in the buff table; it is dropped", id);
      continue;
    }
    plane->GetAbuff(id);
  }
  // Set after the buffs, so the saved number stands whatever they did to the hit points.
  if (c.hp > 0)
    plane->SetHp(c.hp);
  else
    engine::log::Warning("continue record: hit points {} are no base's; the base keeps {}", c.hp, plane->GetFinHp());
  if (c.isEndLess) {
    // The endless balance is written directly. The change of 0 then passes through SetCoinNum
    // without altering it.
    plane->coinNum = std::max(0, c.coin);
    plane->SetCoinNum(0);
  } else {
    plane->playerExp = std::max(0, c.exp);
    plane->playerLevel = std::max(1, c.expLevel);
    plane->SetExpImageWidth();
    // A level with 20 waves allows indexes up to 18, so that index 19 is left to play. With one
    // wave or none the result is -1, the state before the first wave.
    const int waves = int(plane->queues.size());
    // The wave after the saved one must exist: a later index would start past the last wave.
    const int index = std::clamp(c.nowMonsterIndex, -1, std::max(-1, waves - 2));
    if (index != c.nowMonsterIndex)
      engine::log::Warning("continue record: wave index {} does not fit a level of {} waves; {} is used",
                           c.nowMonsterIndex, waves, index);
    plane->nowMonserQueue = index;
    plane->UpdateNowQueueNumUI();
    // The saved number is a change on top of the starting coins and may be negative; SetCoinNum
    // refuses it if it does not fit.
    if (!plane->SetCoinNum(c.coin))
      engine::log::Warning("continue record: {} coins cannot be added to {}; the balance is kept", c.coin, plane->coinNum);
    if (plane->coinNum <= kRefreshPrice - 1) SetRefreshTextColor(kRed);
  }
  if (c.mathMaxGameSpeed == 3) {
    engine::Ref<DesertBattlePlane> screen(plane);
    // The maximum is raised before ChanceGameSpeed is called. Three calls at most step the speed
    // towards 3, and the bound ends the loop if 3 is not reached.
    Singleton<TimerManager>::Instance().CreateTimer(0.2f, [screen] {
      DesertBattlePlane* s = screen.get();
      if (!s) return;
      s->speeMaxNum = 3;
      for (int i = 0; i < 3 && s->mathGameSpeed != 3; ++i) s->ChanceGameSpeed();
      if (ChanceGameSpeedMaxPlane* offer = s->chanceGameSpeedMaxPlane.get()) offer->HideBut();
    });
  }
  // Holds the move mode of the last cell piece placed, so that the timer below can confirm it.
  engine::Ref<ZonePool_Move> mode;
  if (ZonePool* board = zonePool.get()) {
    std::vector<int> owned;
    for (int index : c.playerHaveSquare.value_or(std::vector<int>{}))
      if (index >= 0 && index < ZonePool::kCells)
        owned.push_back(index);
      else
        engine::log::Warning("continue record: owned cell {} is off the board; it is dropped", index);
    if (owned.empty()) {
      // Locking every cell would leave no board at all.
      engine::log::Warning("continue record: no owned cell is on the board; the board keeps its cells");
    } else {
      // ShowPool returns the cells it added, and each gets an unlock piece moved onto it, much as
      // a player would place one.
      const std::vector<ZoneItem*> added = board->ShowPool(owned);
      engine::log::Info("继续挑战生成之前保存的格子:{}", engine::json::ToJson(owned));
      ItemPool* tray = itemPool.get();
      for (ZoneItem* cell : added) {
        UnlockItem* piece = tray ? tray->GetUnLockItem() : nullptr;
        if (!piece) continue;
        piece->ToGreenZone(cell);
        if (piece->zonePool_Two) mode = piece->zonePool_Two;
      }
    }
  }
  engine::Ref<DargModelPanel> self(this);
  // Two waits of 0.1 s separate placing the cells, confirming them and placing the towers. The
  // towers come last because they need the cells they stand on.
  Singleton<TimerManager>::Instance().CreateTimer(0.1f, [self, mode] {
    DargModelPanel* p = self.get();
    if (!p) return;
    if (ZonePool_Move* m = mode.get()) m->sureBtnClick(false);
    Singleton<TimerManager>::Instance().CreateTimer(0.1f, [self] {
      if (DargModelPanel* q = self.get()) q->RestoreStepThree();
    });
  });
}

// Puts back the pieces, the tray's cell pieces, the counters and the slot. If a needed part is
// gone, the restore ends at once so that the cover does not stay.
void DargModelPanel::RestoreStepThree() {
  ItemPool* tray = itemPool.get();
  ZonePool* board = zonePool.get();
  DesertBattlePlane* plane = BattlePlane();
  if (!restore_ || !tray || !board || !plane) {
    EndRestore();
    return;
  }
  const ContinueToChallengeDate& c = *restore_;
  const std::vector<int> ids = c.battleTowerId.value_or(std::vector<int>{});
  const std::vector<int> places = c.battleTowerPos.value_or(std::vector<int>{});
  if (places.size() < ids.size())
    engine::log::Warning("continue record: {} pieces but {} places; the pieces without one stay in the tray", ids.size(),
                         places.size());
  // An unknown id is dropped together with its place, which keeps the two lists in step. From ids
  // {1021, unknown, 1071} with places {3, 4, 5} remain {1021, 1071} and {3, 5}; a piece without a
  // place counts as in the tray.
  std::vector<int> kept;
  std::vector<int> keptPlaces;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!GameStatic::GetBattleTowerWithID(ids[i])) {
      engine::log::Warning("continue record: piece {} is no battle tower; it is dropped", ids[i]);
      continue;
    }
    kept.push_back(ids[i]);
    keptPlaces.push_back(i < places.size() ? places[i] : kInTray);
  }
  // All kept pieces are first made in the tray. The loop then matches them to their places by
  // position in the list and moves those that belong on the board.
  const std::vector<TowersItem*> pieces = tray->RefreshItemPoolWithDataId(kept);
  for (size_t i = 0; i < pieces.size() && i < keptPlaces.size(); ++i) {
    TowersItem* piece = pieces[i];
    if (!piece) continue;
    const int at = keptPlaces[i];
    if (at == kLockedInTray) {
      piece->SetAdLock();
    } else if (at >= 0) {
      // The cell is tested as for a normal placement. A piece that does not fit stays in the tray
      // and is not lost.
      ZoneItem* cell = board->GetZoneItem(at);
      if (cell && piece->isCanBuild(cell))
        piece->ToGreenZone(cell);
      else
        engine::log::Warning("continue record: piece {} does not fit on cell {}; it stays in the tray", kept[i], at);
    } else if (at != kInTray) {
      engine::log::Warning("continue record: piece {} has place {}; it stays in the tray", kept[i], at);
    }
  }
  // Called after the board pieces have left, so the spacing suits what remains in the tray.
  tray->SetHorizontalSpacing();
  const std::vector<int> cells = c.UnlockItemIndex.value_or(std::vector<int>{});
  const std::vector<bool> locks = c.UnlockItemIndexState.value_or(std::vector<bool>{});
  // A cell piece with no stored lock state counts as unlocked.
  for (size_t i = 0; i < cells.size(); ++i) tray->CreatBornGeZi(cells[i], i < locks.size() && locks[i]);
  // The counters are brought into their valid range, so an odd record cannot give a negative count
  // or one above its limit.
  SuperRefreshNum = std::clamp(c.refTwoLevelTowerCount, 0, kMaxSuperRefreshNum);
  tray->RefreshBoxNum = std::clamp(c.squareCount, 0, ItemPool::kMaxRefreshBoxNum);
  tray->refCreatBoxCount = std::max(0, c.hundredGetSquare);
  plane->GetSilverNum = std::max(0, c.coinRefCount);
  if (BuffManager* bm = plane->buffManager ? plane->buffManager.get() : BuffManager::Instance)
    bm->addHitWithRound = std::clamp(c.roundBuffCount, 0, BuffManager::kMaxRounds);
  // A new record holds 0 here, which names no piece either.
  if (c.zanCunTowerId > 0) {
    const std::vector<TowersItem*> made = GameStatic::GetBattleTowerWithID(c.zanCunTowerId)
                                              ? tray->RefreshItemPoolWithDataZanCunId({c.zanCunTowerId})
                                              : std::vector<TowersItem*>{};
    if (TowersItem* piece = made.empty() ? nullptr : made[0]) {
      piece->ToZanCun();
      engine::Ref<TowersItem> ref(piece);
      engine::Ref<DargModelPanel> self(this);
      // The new parent is set 0.1 s after ToZanCun, and only if both the piece and the panel still
      // exist.
      Singleton<TimerManager>::Instance().CreateTimer(0.1f, [ref, self] {
        TowersItem* p = ref.get();
        DargModelPanel* panel = self.get();
        if (!p || !panel) return;
        if (engine::Transform* holder = panel->transform().Find("ItemPool")) p->transform().SetParent(holder, true);
      });
    } else {
      engine::log::Warning("continue record: the slot's piece {} is no battle tower; the slot stays empty",
                           c.zanCunTowerId);
    }
  }
  engine::Ref<DargModelPanel> self(this);
  // At 0.2 s the cover outlasts the slot piece's 0.1 s timer, so that last move still happens
  // behind it.
  Singleton<TimerManager>::Instance().CreateTimer(0.2f, [self] {
    if (DargModelPanel* p = self.get()) p->EndRestore();
  });
  SetText();
}

engine::GameObject* DargModelPanel::RestoreMask() const {
  engine::Transform* t = const_cast<DargModelPanel*>(this)->transform().Find("Mask");
  return t ? &t->gameObject() : nullptr;
}

// The mask has two independent reasons and shows while either holds, so ending one cannot uncover
// the panel too early for the other.
void DargModelPanel::ShowCover() { SetActive(RestoreMask(), coverUntilEntered_ || restoreCover_); }

// Frees the copy that the steps read by reference, so no step may use its record after this call.
void DargModelPanel::EndRestore() {
  restore_.reset();
  restoreCover_ = false;
  ShowCover();
}

// Frames the unlocked cells: it finds their bounding box, moves the view and the pieces so that
// the box is centred, and sizes the frame around it.
void DargModelPanel::setGZBJSizePos() {
  // Each limit starts at the opposite end of the board, x from 0 to 4 and y from 0 down to -6, so
  // that the first unlocked cell can replace it.
  int maxX = 0, minY = 0, minX = 4, maxY = -6;
  for (const auto& [pos, ref] : GameStatic::zoneTtemDic) {
    ZoneItem* cell = ref.get();
    if (!cell || !cell->isUnLock) continue;
    maxX = std::max(maxX, pos.xIndex);
    minY = std::min(minY, pos.yIndex);
    minX = std::min(minX, pos.xIndex);
    maxY = std::max(maxY, pos.yIndex);
  }
  auto cellAt = [](int x, int y) -> ZoneItem* {
    auto it = GameStatic::zoneTtemDic.find({x, y});
    return it == GameStatic::zoneTtemDic.end() ? nullptr : it->second.get();
  };
  // The two opposite corners of the box. For unlocked cells with x from 1 to 3 and y from -4 to -2
  // they are (3, -4) and (1, -2). A corner cell has to exist but may itself be locked.
  ZoneItem* a = cellAt(maxX, minY);
  ZoneItem* b = cellAt(minX, maxY);
  if (!a || !b) {
    engine::log::Error("DargModelPanel: the board has no cells to frame");
    return;
  }
  const Vec3 pa = a->transform().position(), pb = b->transform().position();
  const Vec2 c{(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f};
  // How far the middle of the box lies from the view's rest position. View and pieces both move
  // the opposite way: a middle 30 to the right moves both 30 to the left.
  const Vec2 shift = c - scrollViewPos;
  if (engine::Transform* view = ScrollView.get()) {
    view->SetPosition({scrollViewPos.x - shift.x, scrollViewPos.y - shift.y, 0});
    // Under a parent with its own depth, a world z of 0 need not be a local z of 0, so the local
    // one is cleared separately.
    Vec3 local = view->localPosition();
    view->SetLocalPosition({local.x, local.y, 0});
  }
  if (engine::GameObject* pieces = ItemZonePool.get()) {
    engine::Transform& t = pieces->transform();
    // The pieces live in their own layer and need the same shift, or they would no longer lie over
    // their cells.
    t.SetPosition({ItemZonePoolPos.x - shift.x, ItemZonePoolPos.y - shift.y, 0});
    Vec3 local = t.localPosition();
    t.SetLocalPosition({local.x, local.y, 0});
  }
  auto* ra = a->GetComponent<engine::RectTransform>();
  auto* rb = b->GetComponent<engine::RectTransform>();
  if (engine::RectTransform* frame = GZBJ.get(); frame && ra && rb) {
    const Vec2 an = ra->anchoredPosition(), bn = rb->anchoredPosition();
    // The first corner is lower right and the second upper left, so both differences are zero or
    // more. Corners 500 apart give 500 / 1.25 + 250 = 650, and a single cell gives 250.
    frame->SetSizeDelta({(an.x - bn.x) / 1.25f + 250, (bn.y - an.y) / 1.25f + 250});
    frame->transform().SetLocalPosition({0, 0, 0});
  }
}

// Puts the view and the piece layer back at the positions read in OnStart; the frame keeps its
// size.
void DargModelPanel::ResetGZBJSizePos() {
  if (engine::Transform* view = ScrollView.get()) view->SetPosition({scrollViewPos.x, scrollViewPos.y, 0});
  if (engine::GameObject* pieces = ItemZonePool.get())
    pieces->transform().SetPosition({ItemZonePoolPos.x, ItemZonePoolPos.y, 0});
}

// Brings back the controls that the guided first battle hid.
void DargModelPanel::Show() {
  SetActive(Bottom, true);
  for (const char* name : {"tongji", "tujina", "game_speed"})
    if (engine::GameObject* go = BattleControl(name)) go->SetActive(true);
  DesertBattlePlane* plane = BattlePlane();
  if (plane) SetActive(plane->MoneyAdd, true);
  DataManager* dm = DataManager::Instance();
  // The lock on triple speed returns while the stored count is at most 9 and this battle's maximum
  // is not already 3.
  if (dm && dm->playerData.threeGameSpeedCount <= 9 && plane && plane->speeMaxNum != 3)
    if (engine::GameObject* lock = BattleControl("LockThreeSpeed")) lock->SetActive(true);
  SetBottomButtons(true, true, true, true);
}

// The set is the name of a folder under ScenePic: SetLevelImage passes a number worked out from
// the level, and SetActivityImage passes a name directly.
void DargModelPanel::ApplyArt(const std::string& set) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  if (engine::GameObject* bg = Bg.get())
    if (auto* image = bg->GetComponent<engine::Image>()) image->sprite = gm->GetSprite(fmt::format("ScenePic/{0}/bg", set));
  if (engine::RectTransform* frame = GZBJ.get())
    if (auto* image = frame->GetComponent<engine::Image>())
      image->sprite = gm->GetSprite(fmt::format("ScenePic/{0}/gezi_bg", set));
  const engine::Sprite* cellLook = gm->GetSprite(fmt::format("ScenePic/{0}/gezi_s", set));
  for (const auto& [pos, ref] : GameStatic::zoneTtemDic)
    if (ZoneItem* cell = ref.get()) {
      if (engine::Image* image = cell->bg.get()) image->sprite = cellLook;
      // The cell's first stored sprite changes along with the picture on show, so that the two
      // agree.
      cell->sprites[0] = cellLook;
    }
  ResetUIEffect();
}

void DargModelPanel::SetLevelImage() { ApplyArt(std::to_string(ZonePool::ArtSetOfLevel(NowLevel()))); }

void DargModelPanel::SetActivityImage(const std::string& path) { ApplyArt(path); }

void DargModelPanel::SetBgSpriet(const engine::Sprite* sprite) {
  if (engine::GameObject* bg = Bg.get())
    if (auto* image = bg->GetComponent<engine::Image>()) image->sprite = sprite;
}

// The guided first battle of level 1.

void DargModelPanel::ShowFishAndBaoZI() {
  if (NewPlayerGuideManger* guide = Guide()) guide->ShowGuideWithID(1);
  SetActive(Bottom, false);
  // Reset before the routine starts, because CheckSon reads it to decide on its first pointing.
  fingerPointed_ = false;
  StartRoutine(CheckSon());
}

// Leads the finger from the next guide piece in the tray to a fixed point on the board. With no
// such piece left, nothing is shown.
void DargModelPanel::PointFinger() {
  const Vec3 p = GetFishPos();
  if (IsZero(p)) return;
  if (NewPlayerGuideManger* guide = Guide()) guide->FigMove(p, {645, 1600});
}

// Watches the board until all three guide pieces are placed. The flag makes each count point once:
// one piece points and sets it, two pieces point and clear it, and three match neither branch.
engine::Routine DargModelPanel::CheckSon() {
  for (;;) {
    const size_t n = BoardPieces().size();
    if (n == 1 && !fingerPointed_) {
      // The position is read at the end of the frame, after the frame's other updates have run,
      // and not in the middle of them.
      co_await engine::WaitEndOfFrame{};
      PointFinger();
      fingerPointed_ = true;
    } else if (fingerPointed_ && n == 2) {
      co_await engine::WaitEndOfFrame{};
      PointFinger();
      fingerPointed_ = false;
    }
    GameController* gc = GameController::Instance;
    // Counted anew because the wait above may have changed the board. A piece still on its way
    // back to the tray also holds the step up.
    if (BoardPieces().size() == 3 && gc && !gc->isTowerReturnToPool) {
      if (NewPlayerGuideManger* guide = Guide()) guide->ShowGuideWithID(4);
      SetActive(Bottom, true);
      // Of the four buttons, the refresh alone is shown at this step.
      SetBottomButtons(false, true, false, false);
      engine::Ref<DargModelPanel> self(this);
      After(gameObject(), 0.1f, [self] {
        DargModelPanel* p = self.get();
        NewPlayerGuideManger* g = Guide();
        if (!p || !g) return;
        g->SetCirPos(p->GetBaoZiPos());
        g->SetButtonAction([self] {
          if (DargModelPanel* q = self.get()) q->ShowRefAudie();
        });
      });
      co_return;
    }
    co_await engine::WaitForSeconds{kGuideCheckSeconds};
  }
}

// Hides the guide and opens the pop-up on the first guided piece; closing the pop-up moves the
// guide to step 5.
void DargModelPanel::ShowRefAudie() {
  if (NewPlayerGuideManger* guide = Guide()) guide->HidePlayerGuite();
  if (BattleTowerDetailPlane* detail = BattleTowerDetailPlane::Registered())
    detail->ShowBaoZi(this);
  else
    engine::log::Error("DargModelPanel: no tower detail pop-up \"BattleTowerDetail\" to explain the steamed bun");
}

void DargModelPanel::ShowLevelUpGuite() {
  if (NewPlayerGuideManger* guide = Guide()) guide->ShowGuideWithID(6);
  SetActive(Bottom, false);
  SetActive(ZanCun, false);
  StartRoutine(CheckSonAndLevel());
}

// Waits until rows 1082 and 1072 both stand on a board of four pieces, pointing the finger once as
// each of them first appears. Its flags are local, so a new run starts afresh.
engine::Routine DargModelPanel::CheckSonAndLevel() {
  bool pointed1082 = false, pointed1072 = false, reached = false;
  for (;;) {
    bool has1082 = false, has1072 = false;
    // The pointers in this list are followed before the first wait alone. Afterwards just its size
    // is used, since a piece may have been destroyed in the meantime.
    const std::vector<engine::Transform*> pieces = BoardPieces();
    for (engine::Transform* t : pieces)
      if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>(); piece && piece->m_battleTowersExcelItem) {
        has1082 = has1082 || piece->m_battleTowersExcelItem->id == 1082;
        has1072 = has1072 || piece->m_battleTowersExcelItem->id == 1072;
      }
    if (reached) {
      if (NewPlayerGuideManger* guide = Guide()) guide->ShowGuideWithID(7);
      SetActive(Bottom, true);
      // The bar is on but all four buttons stay hidden; ShowJiaoZi later switches on the battle
      // button by itself.
      SetBottomButtons(false, false, false, false);
      engine::Ref<DargModelPanel> self(this);
      After(gameObject(), 0.1f, [self] {
        DargModelPanel* p = self.get();
        NewPlayerGuideManger* g = Guide();
        if (!p || !g) return;
        g->SetCirPos(p->GetShuiJiaoPos());
        g->SetButtonAction([self] {
          if (DargModelPanel* q = self.get()) q->ShowRefAudieWithToBattle();
        });
      });
      co_return;
    }
    if (has1082 && !pointed1082) {
      pointed1082 = true;
      co_await engine::WaitEndOfFrame{};
      PointFinger();
    }
    if (has1072 && !pointed1072) {
      pointed1072 = true;
      co_await engine::WaitEndOfFrame{};
      PointFinger();
    }
    GameController* gc = GameController::Instance;
    // The goal is noted here and acted on in the next round, so step 7 follows one check interval
    // later.
    if (pieces.size() == 4 && has1082 && has1072 && gc && !gc->isTowerReturnToPool) reached = true;
    co_await engine::WaitForSeconds{kGuideCheckSeconds};
  }
}

void DargModelPanel::ShowRefAudieWithToBattle() {
  if (NewPlayerGuideManger* guide = Guide()) guide->HidePlayerGuite();
  if (BattleTowerDetailPlane* detail = BattleTowerDetailPlane::Registered())
    detail->ShowJiaoZi(this);
  else
    engine::log::Error("DargModelPanel: no tower detail pop-up \"BattleTowerDetail\" to explain the dumpling");
}

void DargModelPanel::CreatFiveTower() {
  if (ItemPool* tray = itemPool.get()) tray->RefreshItemPoolWithIDNewPlayerGuite(2001);
}

void DargModelPanel::CreatFourTower() {
  if (ItemPool* tray = itemPool.get()) tray->RefreshItemPoolWithIDNewPlayerGuite(2006);
}

// Takes the first tray piece, in child order, that has one of the four guide rows. The zero vector
// means none was found, and PointFinger tests for it.
Vec3 DargModelPanel::GetFishPos() const {
  engine::Transform* content = const_cast<DargModelPanel*>(this)->transform().Find("ItemParent/Content");
  if (!content) return {};
  for (engine::Transform* t : content->children())
    if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>(); piece && piece->m_battleTowersExcelItem) {
      const int id = piece->m_battleTowersExcelItem->id;
      if (id == 1021 || id == 1071 || id == 1081 || id == 1991) return t->position();
    }
  return {};
}

// With several pieces of the same row, the first in child order counts. The zero vector is
// returned when none is on the board.
Vec3 DargModelPanel::FirstBoardPiece(int rowId) const {
  for (engine::Transform* t : BoardPieces())
    if (TowersItem* piece = t->gameObject().GetComponent<TowersItem>();
        piece && piece->m_battleTowersExcelItem && piece->m_battleTowersExcelItem->id == rowId)
      return t->position();
  return {};
}

Vec3 DargModelPanel::GetBaoZiPos() const { return FirstBoardPiece(kBaoZiId); }

Vec3 DargModelPanel::GetShuiJiaoPos() const { return FirstBoardPiece(kShuiJiaoId); }
