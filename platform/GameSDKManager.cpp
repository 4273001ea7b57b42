/*
 * Connects the game to the platform SDK: login, adverts, sharing, and the moments when the game is
 * shown or hidden. Results reach callers through optional callbacks, while the advert and share
 * totals live in the player data and are saved as soon as they change. OnShow stores the time from
 * which OnHide later measures the session. Without a DataManager the totals read as 0 and are not
 * changed.
 */
#include "platform/GameSDKManager.hpp"

#include <cmath>
#include <limits>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/automation_ad.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/TipManger.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "platform/sdk/KorvaneSdk.hpp"

namespace {
engine::DateTime Now() { return engine::World::Current().clock().LocalNow(); }
Korvane::KorvaneSdk& Sdk() { return Korvane::KorvaneSdk::Instance(); }
}  // namespace

// Login starts only once initialisation has succeeded, so initSuccess can still be followed by
// loginFail. The callbacks are captured by value because the SDK may answer after this method has
// returned.
void GameSDKManager::KorvaneInit(Callback initSuccess, Callback loginSuccess, Callback loginFail, Callback initFail) {
  Sdk().InitSdk(
      [=] {
        if (initSuccess) initSuccess();
        Sdk().Login([=] { if (loginSuccess) loginSuccess(); },
                    [=] {
                      engine::log::Error("登录失败");
                      if (loginFail) loginFail();
                    });
      },
      [=] {
        engine::log::Error("Korvane初始化失败");
        if (initFail) initFail();
      });
}

// The time comes from the world's local clock. AcitveTime is filled only while it is missing or
// empty, so later calls keep the first stamp.
void GameSDKManager::GetSeverTime() {
  if (GameManager::Instance) GameManager::Instance->severTime = Now();
  if (!GameAction::RefSeverTime.empty()) GameAction::RefSeverTime.Raise(Now());
  DataManager* dm = DataManager::Instance();
  if (dm && GameManager::Instance && (!dm->playerData.AcitveTime || dm->playerData.AcitveTime->empty()))
    dm->playerData.AcitveTime = GameManager::Instance->severTime.ToGeneralString();
}

void GameSDKManager::OnShow() {
  GetSeverTime();
  TDAnalyticsManager::instance().TimeEvent("GameHide");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // OnHide parses this stamp to work out how long the game was shown.
  dm->buryingPointDate.GameShow = Now().ToGeneralString();
  TDAnalyticsManager::instance().GameShow();
  if (isSharing && !dm->playerData.FirstShared) {
    // Back soon after leaving for the share sheet: the player did not really share.
    const int s = ShareTime ? GetSubSeconds(*ShareTime, Now()) : 0;
    // Whole seconds count: 1.9 s away is cut to 1 and reported as not shared, 2.0 s is accepted. A
    // missing ShareTime gives 0 and so also counts as not shared.
    if (s >= 2) {
      if (ShareCallback) ShareCallback(true);
      AddshareCount2();
    } else if (ShareCallback) {
      ShareCallback(false);
    }
    // Cleared so that the next return to the game does not judge the same share again.
    isSharing = false;
  }
  dm->SaveData(true);
}

void GameSDKManager::OnHide() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  std::optional<engine::DateTime> shown;
  if (dm->buryingPointDate.GameShow) shown = engine::DateTime::ParseGeneral(*dm->buryingPointDate.GameShow);
  // A missing or unreadable stamp is reported as a session of 0 seconds.
  int t = shown ? GetSubSeconds(*shown, Now()) : 0;
  TDAnalyticsManager::instance().GameHide(t);
  TDAnalyticsManager::instance().BagLockTowers();
  TDAnalyticsManager::instance().BagTowersLevel();
  dm->SaveData(true);
}

// The order of the two times does not matter, and fractions are cut off. The limit is checked
// before the cast because converting a double that is out of range to int is undefined.
int GameSDKManager::GetSubSeconds(engine::DateTime startTimer, engine::DateTime endTimer) {
  // A stamp from a damaged record can lie centuries away; an int holds about 68 years.
  const double seconds = std::trunc(std::abs(endTimer.TotalSecondsSince(startTimer)));
  return seconds >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(seconds);
}

void GameSDKManager::ShowBannerAd(bool b) {
  if (b)
    Sdk().ShowBanner(Korvane::BannerType::Bottom);
  else
    Sdk().HideBanner();
}

// Tries a free coupon first, then a loaded video, and otherwise reports an error. closeCallBack
// receives true for a coupon or a finished video and false for an unfinished one; errorCallBack is
// used only when no video is ready. Coupon use does not raise the advert counts.
void GameSDKManager::ShowVideoAd(std::string_view AdSceneName, CloseCallBack closeCallBack,
                                 ErrorCallBack errorCallBack) {
  DataManager* dm = DataManager::Instance();
  if (dm && dm->playerData.freeAdCouponsCount > 0) {
    // The coupon is spent before the caller grants, and the spend is saved with the reward:
    // a stored reward never comes with its coupon still unspent.
    dm->playerData.freeAdCouponsCount -= 1;
    if (closeCallBack) closeCallBack(true, 0);
    dm->SaveData(true);
    if (TipManger::instance) TipManger::instance->AddTip("广告卷使用成功");
    GameAction::ChancefreeAdCouponsIcon.Raise(dm->playerData.freeAdCouponsCount);
    engine::log::Info("使用广告卷成功");
    return;
  }
  if (Sdk().GetVideoFlag()) {
    Sdk().ShowVideo(
        std::string(AdSceneName),
        [this, closeCallBack] {
          // The reward is granted before AddadCount, whose save then stores the reward together
          // with the new total.
          if (closeCallBack) closeCallBack(true, 0);
          AddadCount();
        },
        [closeCallBack] {
          engine::log::Info("激励广告观看未完成");
          if (closeCallBack) closeCallBack(false, 0);
        });
    return;
  }
  if (TipManger::instance) TipManger::instance->AddTip("暂无广告,请稍后重试");
  engine::log::Error("激励广告加载失败");
  if (errorCallBack) errorCallBack(0, "激励广告加载失败");
}

void GameSDKManager::ShowIntersAd(std::string_view AdSceneName, Callback loadSuccess, Callback watchClose,
                                  Callback loadFail) {
  if (Sdk().GetIntersFlag()) {
    if (loadSuccess) loadSuccess();
    Sdk().ShowInters(std::string(AdSceneName), [watchClose] {
      if (watchClose) watchClose();
    });
    return;
  }
  // With no advert ready, watchClose still follows loadFail, so a caller that continues its flow
  // from watchClose is not left waiting.
  engine::log::Error("插页广告加载失败");
  if (loadFail) loadFail();
  if (watchClose) watchClose();
}

// levelAdCount rises even without a DataManager; the lasting total, its analytics event and the
// save need one.
void GameSDKManager::AddadCount() {
  levelAdCount += 1;
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  Grow(dm->playerData.AllAdAcount, 1);
  TDAnalyticsManager::instance().Total_ad_Number(dm->playerData.AllAdAcount);
  dm->SaveData(true);
}

void GameSDKManager::ShareAppMessage(std::function<void(bool)> action) {
  // The phone's share sheet answers through the automation; when it says nothing, nothing is
  // shared and the callback stays uncalled, so no share reward is granted for nothing.
  const std::optional<bool> shared = engine::automation::NextAdOutcome::Of(engine::World::Current()).share.Take();
  if (!shared) {
    engine::log::Info("[GameSDKManager] ShareAppMessage: nothing was shared");
    return;
  }
  // A refusal also reaches the callback, but only a real share is added to the total.
  if (action) action(*shared);
  if (*shared) AddshareCount2();
}

// Only counts the requests; the argument has no effect.
void GameSDKManager::ZhenDong(int /*isLoopNum*/) { zhenDongRequests += 1; }

int GameSDKManager::GetadCount() const {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->playerData.AllAdAcount : 0;
}

void GameSDKManager::AddshareCount2() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  dm->playerData.AllShareAcount += 1;
  dm->SaveData(true);
}

int GameSDKManager::GetshareCount2() const {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->playerData.AllShareAcount : 0;
}

// Writes straight to the store under the given name, apart from the player data that DataManager
// saves.
void GameSDKManager::SaveData(int serializableObject, std::string_view saveName) {
  engine::World::Current().store().SetInt(saveName, serializableObject);
}

// A name that was never saved reads as 0, the same as a stored 0.
int GameSDKManager::LoadData(std::string_view saveName) const {
  return engine::World::Current().store().GetInt(saveName, 0);
}
