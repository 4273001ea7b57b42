#pragma once
// The game's single door to the platform SDK layer: initialisation and login, rewarded videos,
// interstitials and the banner, the server time, and the work done when the application goes to
// the background and returns.
#include <functional>
#include <string>
#include <string_view>

#include "engine/datetime.hpp"

class GameSDKManager {
 public:
  using Callback = std::function<void()>;
  // (watched to the end or paid with a coupon, code 0)
  using CloseCallBack = std::function<void(bool, int)>;
  // (code, message)
  using ErrorCallBack = std::function<void(int, std::string)>;

  void KorvaneInit(Callback initSuccess, Callback loginSuccess, Callback loginFail, Callback initFail);
  // Pays a rewarded placement with a coupon or a video, or reports that no video is ready.
  void ShowVideoAd(std::string_view AdSceneName, CloseCallBack closeCallBack, ErrorCallBack errorCallBack);
  // watchClose runs exactly once, whether an interstitial was shown or not.
  void ShowIntersAd(std::string_view AdSceneName, Callback loadSuccess, Callback watchClose, Callback loadFail);
  // Counts one video watched to the end.
  void AddadCount();
  void RefLevelAdCount() { levelAdCount = 0; }
  int GetLevelAdCount() const { return levelAdCount; }
  void GetSeverTime();
  void OnShow();
  void OnHide();
  // Whole seconds between two times, never negative.
  static int GetSubSeconds(engine::DateTime startTimer, engine::DateTime endTimer);

  // Shows (true) or hides (false) the bottom banner advertisement.
  void ShowBannerAd(bool b);
  // What the platform's banner does now; the platform layer has no screen of its own here.
  bool bannerShown = false;

  bool isSharing = false;
  int levelAdCount = 0;
};
