#include "menus/MainPlaneCopyWithQuillaroPlane.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/ui_rect.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/TimerManager.hpp"
#include "framework/UIFacade.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/MainToBagPlane.hpp"
#include "menus/MainToShopPlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/TongZhiPlane.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

constexpr std::array<const char*, 4> kTabPanels = {"MainToShopPlane", "MainToBagPlane", "MainToBattlePlane",
                                                   "MainToActivityPlane"};

engine::DateTime Now() { return engine::World::Current().clock().LocalNow(); }

std::string PowerText(int power) { return fmt::format("{0}/30", power); }

}  // namespace

void MainPlaneCopyWithQuillaroPlane::InitPanel() {
  transform().SetAsLastSibling();
  engine::log::Info("进入主场景");
  GameAction::ChancefreeAdCouponsIcon.Add(this, &MainPlaneCopyWithQuillaroPlane::ChanceCouPonNum);

  basePanels.clear();
  for (const char* name : kTabPanels) basePanels.push_back(mUIFacade ? mUIFacade->GetPanel(name) : nullptr);

  using Self = MainPlaneCopyWithQuillaroPlane;
  constexpr std::array<void (Self::*)(bool), 4> tabs = {&Self::ShowChild0, &Self::ShowChild1, &Self::ShowChild2,
                                                        &Self::ShowChild3};
  for (size_t i = 0; i < toggles.size() && i < tabs.size(); ++i)
    if (engine::Toggle* toggle = toggles[i].get()) toggle->onValueChanged.AddListener(this, tabs[i]);
  // The toggles are one exclusive group: the bag tab is entered and left once, the battle tab
  // ends selected.
  for (size_t i : {size_t(1), size_t(2)})
    if (i < toggles.size() && toggles[i]) toggles[i]->SetIsOn(true);

  if (but_AddPower) but_AddPower->onClick.AddListener(this, &Self::AddPower);
  if (but_AddIcon) but_AddIcon->onClick.AddListener(this, &Self::AddIcon);
  if (but_AddDiamond) {
    // A free diamond per click is a test button: players never see it.
    but_AddDiamond->onClick.AddListener(this, &Self::AddDiamond);
    but_AddDiamond->gameObject().SetActive(DeveloperSwitch::on);
  }
  if (but_Coupons) but_Coupons->onClick.AddListener(this, &Self::Coupons);

  UpdatePanel();
  reTime = RePowerTime();
  SetRedPoints();
}

void MainPlaneCopyWithQuillaroPlane::EnterPanel() {
  if (topImage) topImage->SetAsLastSibling();
  if (downImage) downImage->SetAsLastSibling();
  transform().SetAsLastSibling();
  gameObject().SetActive(true);
  if (TongZhiPlane::instance) TongZhiPlane::instance->Show();
  Singleton<GameSDKManager>::Instance().ShowBannerAd(false);
}

void MainPlaneCopyWithQuillaroPlane::ExitPanel() { gameObject().SetActive(false); }

void MainPlaneCopyWithQuillaroPlane::UpdatePanel() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  // Each holding is reported only when its shown text changes, before the text is replaced.
  if (std::string t = PowerText(p.power); text_Power && text_Power->text != t) {
    td.Current_Live_hold(p.power);
    text_Power->text = t;
  }
  if (std::string t = fmt::format("{0}", p.coin); text_Icon && text_Icon->text != t) {
    td.Current_Coin_hold(p.coin);
    text_Icon->text = t;
  }
  if (std::string t = fmt::format("{0}", p.diamond); text_Diamond && text_Diamond->text != t) {
    td.Current_Gem_hold(p.diamond);
    text_Diamond->text = t;
  }
  if (std::string t = fmt::format("{0}", p.freeAdCouponsCount);
      text_freeAdCoupons && text_freeAdCoupons->text != t) {
    text_freeAdCoupons->text = t;
    GameAction::ChancefreeAdCouponsIcon.Raise(p.freeAdCouponsCount);
  }
  if (auto* bag = mUIFacade ? mUIFacade->GetPanel<MainToBagPlane>("MainToBagPlane") : nullptr)
    bag->CreatTowerIconInBattlePar();
  dm->SaveData(true);
}

float MainPlaneCopyWithQuillaroPlane::RePowerTime() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return kPowerSeconds;
  PlayerData& p = dm->playerData;
  const engine::DateTime now = Now();
  // An empty or unreadable stamp counts as the earliest time: power fills up to the cap.
  engine::DateTime last = p.lastPowerChange
                              ? engine::DateTime::ParseExactOrMin(*p.lastPowerChange, kLastPowerChangePattern)
                              : engine::DateTime::MinValue();
  float elapsed = float(now.TotalSecondsSince(last));
  // A stamp ahead of the clock (the clock was put back) starts the wait anew from now: the
  // countdown never shows more than one unit's wait.
  if (elapsed < 0) {
    p.lastPowerChange = now.Format(kLastPowerChangePattern);
    elapsed = 0;
  }
  // One refresh and one report a unit. The stock was brought into range when the record was
  // read, so a catch-up grants at most the cap's worth of units.
  while (elapsed >= kPowerSeconds) {
    if (p.power >= kPowerCap) {
      // Full: the time beyond the cap is not kept.
      p.lastPowerChange = now.Format(kLastPowerChangePattern);
      dm->SaveData(true);
      return kPowerSeconds;
    }
    p.power += 1;
    last = last.AddSeconds(kPowerSeconds);
    p.lastPowerChange = last.Format(kLastPowerChangePattern);
    UpdatePanel();  // saves
    TDAnalyticsManager::instance().One_Power_Number(1);
    elapsed -= kPowerSeconds;
  }
  dm->SaveData(true);
  // The seconds already spent count towards the next unit.
  return kPowerSeconds - elapsed;
}

std::string MainPlaneCopyWithQuillaroPlane::TimeShow(float atime) {
  // A wait far beyond an int (a stamp in the far future) or below zero must not wrap the text.
  const int t = std::isfinite(atime) ? int(std::clamp(atime, 0.0f, 2.0e9f)) : 0;
  const int m = t / 60;
  const int s = t % 60;
  return s <= 9 ? fmt::format("{}:0{}", m, s) : fmt::format("{}:{}", m, s);
}

void MainPlaneCopyWithQuillaroPlane::RefershRedPoint(engine::Image* image, int Num) {
  if (image) image->gameObject().SetActive(Num > 0);
}

void MainPlaneCopyWithQuillaroPlane::OnUpdate() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  const float dt = engine::World::Current().time().deltaTime;
  if (p.power < kPowerCap) {
    reTime -= dt;
    // A unit earned while the hub is shown is not reported and does not refresh the bar.
    if (reTime < 0) {
      reTime = kPowerSeconds;
      p.power += 1;
      if (text_Power) text_Power->text = PowerText(p.power);
      p.lastPowerChange = Now().Format(kLastPowerChangePattern);
      dm->SaveData(true);
    }
    if (FlashTime) FlashTime->text = TimeShow(reTime);
  } else {
    if (FlashTime) FlashTime->text.clear();
    if (text_Power) text_Power->text = PowerText(p.power);
  }
  StepCouponHint(dt);
}

void MainPlaneCopyWithQuillaroPlane::OnDestroy() {
  RedPointSystem& badges = RedPointSystem::Instance();
  for (const char* path : {"Bag", "Shop", "Battle", "OnLine"}) badges.RemoveCallback(path);
  // The battle screen is meant to empty this event when the scene goes; the hub does not
  // leave a handler behind on a dead object in case it does not.
  GameAction::ChancefreeAdCouponsIcon.Remove(this, &MainPlaneCopyWithQuillaroPlane::ChanceCouPonNum);
}

void MainPlaneCopyWithQuillaroPlane::SetRedPoints() {
  RedPointSystem& badges = RedPointSystem::Instance();
  const std::array<std::pair<const char*, engine::Ref<engine::Image>>, 3> points = {
      {{"Bag", BagRedPoint}, {"Shop", ShopRedPoint}, {"Battle", BattleRedPoint}}};
  for (const auto& [path, image] : points) {
    RefershRedPoint(image.get(), badges.GetRedpointNum(path));
    badges.SetCallBack(path, [image](int num) { RefershRedPoint(image.get(), num); });
  }
}

void MainPlaneCopyWithQuillaroPlane::ShowTab(int index, bool flag, void (TDAnalyticsManager::*open)(),
                                             void (TDAnalyticsManager::*close)()) {
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (flag) {
    PlayEffect("1按钮点击");
    // The guide waits for the battle tab before its step on the start button.
    if (index == 2) GameAction::NewGuiteToBattleBuuton.Raise();
    (td.*open)();
  } else {
    (td.*close)();
  }
  if (size_t(index) < greenImage.size())
    if (engine::GameObject* highlight = greenImage[size_t(index)].get()) highlight->SetActive(flag);
  if (IBasePanel* panel = size_t(index) < basePanels.size() ? basePanels[size_t(index)] : nullptr) {
    if (flag)
      panel->EnterPanel();
    else
      panel->ExitPanel();
  }
  if (index == 1 && flag) BagGuideHook();
  if (topImage) topImage->SetAsLastSibling();
  if (downImage) downImage->SetAsLastSibling();
}

void MainPlaneCopyWithQuillaroPlane::BagGuideHook() {
  DataManager* dm = DataManager::Instance();
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  if (!guide || !dm || guide->guiteIndex != 12 || dm->playerData.levelState != 1) return;
  engine::Ref<MainPlaneCopyWithQuillaroPlane> self(this);
  Singleton<TimerManager>::Instance().CreateTimer(0.1f, [self] {
    NewPlayerGuideManger* g = NewPlayerGuideManger::instance;
    if (!g || !self) return;
    g->ShowGuideWithID(13);
    if (engine::Transform* pos = self->transform().Find("guitePos1"))
      if (auto* rect = pos->gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vec2 at = rect->anchoredPosition();
        g->SetCirPosWioutMask(at.x, at.y);
      }
  });
}

void MainPlaneCopyWithQuillaroPlane::ShowChild0(bool flag) {
  ShowTab(0, flag, &TDAnalyticsManager::UI_Shop_Open, &TDAnalyticsManager::UI_Shop_Close);
}
void MainPlaneCopyWithQuillaroPlane::ShowChild1(bool flag) {
  ShowTab(1, flag, &TDAnalyticsManager::UI_Towers_Open, &TDAnalyticsManager::UI_Towers_Close);
}
void MainPlaneCopyWithQuillaroPlane::ShowChild2(bool flag) {
  ShowTab(2, flag, &TDAnalyticsManager::UI_Battle_Open, &TDAnalyticsManager::UI_Battle_Close);
}
void MainPlaneCopyWithQuillaroPlane::ShowChild3(bool flag) {
  ShowTab(3, flag, &TDAnalyticsManager::UI_All_Activity_Open, &TDAnalyticsManager::UI_All_Activity_Close);
}

void MainPlaneCopyWithQuillaroPlane::AddPower() {
  if (GameManager* gm = GameManager::Instance)
    gm->GetGameObjectResource(FactoryType::UIPanelFactory, "PowerPanel",
                              mUIFacade ? mUIFacade->canvasTransform.get() : nullptr);
  TDAnalyticsManager::instance().UI_LivePlus_Open();
}

void MainPlaneCopyWithQuillaroPlane::AddIcon() {
  if (!toggles.empty() && toggles[0]) toggles[0]->SetIsOn(true);
  if (MainToShopPlane* shop = mUIFacade ? mUIFacade->GetPanel<MainToShopPlane>("MainToShopPlane") : nullptr)
    shop->ShowUnder();
  TDAnalyticsManager::instance().UI_CoinPlus_Click();
}

void MainPlaneCopyWithQuillaroPlane::AddDiamond() {
  if (!DeveloperSwitch::on) return;
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  economy::GrantDiamonds(dm->playerData, 1);
  UpdatePanel();
}

void MainPlaneCopyWithQuillaroPlane::Coupons() {
  if (desTextState == 1 || !text_Coupons) return;
  if (desTextState == 2) {
    time2 = 0;
    return;
  }
  desTextState = 1;
  engine::Ref<MainPlaneCopyWithQuillaroPlane> self(this);
  engine::tween::Scale(text_Coupons->transform(), 1.0f, 0.5f).OnComplete([self] {
    if (!self) return;
    self->desTextState = 2;
    self->time2 = 0;
  });
}

void MainPlaneCopyWithQuillaroPlane::StepCouponHint(float dt) {
  if (desTextState != 2) return;
  time2 += dt;
  if (time2 <= 2) return;
  if (text_Coupons) engine::tween::Scale(text_Coupons->transform(), 0.0f, 0.1f);
  desTextState = 0;
}

void MainPlaneCopyWithQuillaroPlane::ChanceCouPonNum(int) {
  DataManager* dm = DataManager::Instance();
  if (dm && text_freeAdCoupons) text_freeAdCoupons->text = fmt::format("{0}", dm->playerData.freeAdCouponsCount);
}
