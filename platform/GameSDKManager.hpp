#pragma once
// The game's single door to the platform SDK layer: initialisation and login, the server time,
// and the work done when the application goes to the background and returns.
#include <functional>

#include "engine/datetime.hpp"

class GameSDKManager {
 public:
  using Callback = std::function<void()>;
  void KorvaneInit(Callback initSuccess, Callback loginSuccess, Callback loginFail, Callback initFail);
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
