#pragma once
// The unlock-notice pop-up. It lives in the battle tab's template, which is not built yet, so
// there is no instance and the hub's request for the next notice finds nobody; the notices
// queue up in GameStatic::items meanwhile and wait for the first pop-up.
#include <string>
#include <utility>

#include "engine/world.hpp"
#include "framework/GameStatic.hpp"

// One notice: a sprite-sheet sprite or, with isPrefabs, an object template as its icon.
struct TongZhiItem {
  std::string iconPath;
  std::string name;
  int titileIndex = 0;  // the title picture; 0 also shows the decoration
  bool isPrefabs = false;

  TongZhiItem() = default;
  TongZhiItem(std::string iconPath, std::string name, int titileIndex, bool isPrefabs)
      : iconPath(std::move(iconPath)), name(std::move(name)), titileIndex(titileIndex), isPrefabs(isPrefabs) {}

  bool operator==(const TongZhiItem&) const = default;
};

class TongZhiPlane : public engine::Component {
 public:
  static inline TongZhiPlane* instance = nullptr;
  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // Shows the next notice, or closes the pop-up when none is queued.
  void Show() { gameObject().SetActive(false); }
  static void AddTongZhiItem(TongZhiItem item) { GameStatic::items.push_back(std::move(item)); }
  static void ResetStatics() { instance = nullptr; }
};
