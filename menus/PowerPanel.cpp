#include "menus/PowerPanel.hpp"

#include <fmt/format.h>

#include <string_view>
#include <vector>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "engine/tween_ui.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "framework/TipManger.hpp"
#include "menus/DayStamp.hpp"
#include "menus/EconomyGrants.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

// Runs the day check of every open pop-up in the frame's physics phase.
class PowerPanelFixedStep {
 public:
  explicit PowerPanelFixedStep(engine::World& world) {
    world.AddSystem(engine::World::Phase::Physics, [this](engine::World&) { Step(); });
  }
  static PowerPanelFixedStep& Of(engine::World& world) { return world.Service<PowerPanelFixedStep>(); }
  void Add(PowerPanel& panel) { panels_.emplace_back(&panel); }

 private:
  void Step() {
    std::erase_if(panels_, [](const engine::Ref<PowerPanel>& p) { return !p; });
    for (const engine::Ref<PowerPanel>& p : panels_)
      if (PowerPanel* live = p.get(); live && live->isActiveAndEnabled()) live->FixedUpdate();
  }
  std::vector<engine::Ref<PowerPanel>> panels_;
};

void Tip(std::string_view text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
}

std::string LeftText(int used) { return fmt::format("今日剩余{}次", PowerPanel::kDailyLimit - used); }

// A watched video is paid whether or not the pop-up is still there when the platform answers.
void GrantVideoPower() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  Grow(p.power, PowerPanel::kPowerPerTopUp);
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  td.One_Power_Number(PowerPanel::kPowerPerTopUp);
  // Reported only for a video watched to the end; one closed early is no success.
  td.Ad_GetPower_Success();
  // Counted before the hub's save: no stored record holds the power without its count.
  p.VedioByPower += 1;
  economy::RefreshHub();
  Tip("获取体力成功！");
}

}  // namespace

void PowerPanel::OnStart() {
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    fadeIn = engine::tween::Fade(*canvasGroup, 1, 0.3f);
  }

  DataManager* dm = DataManager::Instance();
  const engine::DateTime now = engine::World::Current().clock().LocalNow();
  // The records leave a new save's stamp empty: count it as yesterday, so the first check
  // starts today's counters.
  powerTime = now.AddDays(-1);
  if (dm && dm->playerData.timeDiaByPower && !dm->playerData.timeDiaByPower->empty()) {
    if (auto parsed = engine::DateTime::ParseGeneral(*dm->playerData.timeDiaByPower))
      powerTime = *parsed;
    else
      engine::log::Warning("PowerPanel: day of the power purchases \"{}\" is unreadable; yesterday is used",
                           *dm->playerData.timeDiaByPower);
  }

  if (GetOne) GetOne->onClick.AddListener(this, &PowerPanel::OnClickGetOne);
  if (GetTwo) GetTwo->onClick.AddListener(this, &PowerPanel::OnClickGetTwo);
  if (Close) Close->onClick.AddListener(this, &PowerPanel::CloseClick);

  if (dm) {
    if (TextOne) TextOne->text = LeftText(dm->playerData.DiaByPower);
    if (TextTwo) TextTwo->text = LeftText(dm->playerData.VedioByPower);
  }
  PowerPanelFixedStep::Of(gameObject().world()).Add(*this);
}

void PowerPanel::FixedUpdate() {
  GameManager* gm = GameManager::Instance;
  DataManager* dm = DataManager::Instance();
  if (!gm || !dm) return;
  time = gm->severTime;
  PlayerData& p = dm->playerData;
  if (StampAheadOfClock(powerTime, time)) {
    // Today's counts stay; the next day empties them.
    engine::log::Warning("PowerPanel: the day of the power purchases {} is more than a day ahead of the clock {}; "
                         "it is taken back to the clock",
                         powerTime.ToGeneralString(), time.ToGeneralString());
    powerTime = time;
    p.timeDiaByPower = time.ToGeneralString();
    return;
  }
  // Only a later server day empties the counters: a clock put back never buys a day twice.
  if (time.Date() <= powerTime.Date()) return;
  p.VedioByPower = 0;
  p.DiaByPower = 0;
  p.timeDiaByPower = time.ToGeneralString();
  powerTime = time;
  dm->SaveData(true);
}

void PowerPanel::OnClickGetOne() {
  if (isClosing) return;
  PlayEffect("1按钮点击");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& p = dm->playerData;
  if (p.DiaByPower > kDailyLimit - 1) {
    Tip("今日购买体力已达上限！");
    return;
  }
  if (p.diamond < kDiamondPrice) {
    Tip("钻石不足！");
    return;
  }
  p.diamond -= kDiamondPrice;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  td.GemConsume(1, "体力", kDiamondPrice);
  Grow(p.power, kPowerPerTopUp);
  td.One_Power_Number(kPowerPerTopUp);
  // Payment, power and count go into the hub's one save: a kill cannot leave a top-up uncounted.
  p.DiaByPower += 1;
  economy::RefreshHub();
  Tip("购买成功！");
  CloseAnimation(parent ? *parent : transform());
}

void PowerPanel::OnClickGetTwo() {
  if (isClosing) return;
  PlayEffect("1按钮点击");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (dm->playerData.VedioByPower > kDailyLimit - 1) {
    Tip("今日免费获取体力已达上限！");
    return;
  }
  engine::Ref<PowerPanel> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool rewarded, int) {
        if (rewarded) GrantVideoPower();
        if (PowerPanel* p = self.get()) p->CloseAnimation(p->parent ? *p->parent : p->transform());
      },
      [self](int, std::string) {
        if (PowerPanel* p = self.get()) p->CloseAnimation(p->transform());
      });
}

void PowerPanel::CloseClick() {
  if (isClosing) return;
  PlayEffect("2所有返回或关闭按钮");
  TDAnalyticsManager::instance().UI_LivePlus_Close();
  CloseAnimation(parent ? *parent : transform());
}

void PowerPanel::CloseAnimation(engine::Transform& scaled) {
  if (isClosing) return;
  isClosing = true;
  if (canvasGroup) {
    fadeIn.Kill();
    canvasGroup->alpha = 1;
    engine::tween::Fade(*canvasGroup, 0, 1);
  }
  engine::Ref<PowerPanel> self(this);
  engine::tween::Scale(scaled, 0.5f, 0.3f).OnComplete([self] {
    if (PowerPanel* p = self.get()) p->gameObject().world().Destroy(&p->gameObject());
  });
}
