#pragma once
// The unlock-notice pop-up of the battle tab: shows the queued notices one at a time, each hub
// entry or click the next, and hands the new player's guide over to its bag step once the
// queue is empty.
#include <string>
#include <utility>
#include <vector>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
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
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> titleImage;
  engine::Ref<engine::Text> text;
  // The title pictures by title index.
  std::vector<const engine::Sprite*> sprites;
  engine::Ref<engine::GameObject> zhenZhuSprite;
  engine::Ref<engine::GameObject> prefabs;

  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // Stays above every panel opened after it.
  void OnUpdate() override { transform().SetAsLastSibling(); }

  // Moves under the UI canvas and answers its own clicks with the next notice.
  void Init();
  // Shows the next notice, or closes the pop-up when none is queued.
  void Show();
  void ShoTongZhi(const TongZhiItem& item);
  static void AddTongZhiItem(TongZhiItem item) { GameStatic::items.push_back(std::move(item)); }
  static void ResetStatics() { instance = nullptr; }

 private:
  void DestroyPrefabs();
};
