#pragma once
// The unlock-notice pop-up. It lives in the battle tab's template, which is not built yet, so
// there is no instance and the hub's request for the next notice finds nobody; the notice queue
// and its drawing come with the battle tab.
#include "engine/world.hpp"

class TongZhiPlane : public engine::Component {
 public:
  static inline TongZhiPlane* instance = nullptr;
  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // Shows the next notice, or closes the pop-up when none is queued.
  void Show() { gameObject().SetActive(false); }
  static void ResetStatics() { instance = nullptr; }
};
