#pragma once
// The damage meter of a battle: the total damage of each tower type, from every hit the
// projectiles and debuffs report, and the rows of the battle screen's statistics window.
#include <cstdint>
#include <map>
#include <string>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class DesertBattlePlane;

struct TowerHitTranslateItem {
  int type = 0;
  int64_t hitValue = 0;
  // Critical hits arrive negative; the meter sums magnitudes.
  void AddVAalue(int64_t value) { hitValue += value < 0 ? -value : value; }
};

class TranslateManger : public engine::Component {
 public:
  static inline engine::Ref<TranslateManger> instance;
  // The recipe book's close button; its parent is the book.
  engine::Ref<engine::Button> closePlane;
  engine::Ref<DesertBattlePlane> desertBattlePlane;
  std::map<int, TowerHitTranslateItem> dic;
  std::map<int, std::string> towerIconPath;
  std::map<int, int> towerQuality;

  void OnCreate() override { instance = this; }
  void OnDestroy() override;
  void Init(DesertBattlePlane* battlePlane);
  void Clear() { dic.clear(); }
  void TranslaterValue(int type, int64_t value);
};

// One row of the statistics window: quality frame, icon, bar and number, in child order.
class TranslateItem : public engine::Component {
 public:
  int64_t value = 0;
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> image;
  engine::Ref<DesertBattlePlane> desertBattlePlane;

  void Init(const std::string& iconName, int quality, DesertBattlePlane* plane);
  // The bar picture of the row's place.
  void ChanceTextIcon(int rank);
  // The bar's length against the leader's total.
  void SetTextLengeth(int64_t topValue);
  // The total as shown: the number below 10000, else in units of 10000 with one decimal and "W".
  static std::string ValueText(int64_t value);
  void ShowValue();
};
