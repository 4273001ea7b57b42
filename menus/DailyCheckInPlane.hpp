#pragma once
// The seven-day check-in: each server day the next cell of the series can be claimed once for
// its row of the check-in table; after the seventh claim nothing more can be claimed. The day
// change comes from the online rewards' server clock.
#include <vector>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class DailyCheckInPlane;
namespace engine {
class Resources;
}

// One day cell.
class DailyCheckItem : public engine::Component {
 public:
  engine::Ref<engine::GameObject> canClick;
  engine::Ref<engine::Button> cilckOver;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::GameObject> effecttLight1;
  engine::Ref<engine::GameObject> effectLitgh2;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> numText;

  void Init(int i, DailyCheckInPlane& dailyCheckInPlane);
  // Draws the reward picture of cell i.
  void ShowGift(int i);
  // The claim of this cell: only today's open cell pays, once.
  void Claim();

 private:
  void DestroyEffects();
  int index_ = 0;
  engine::Ref<DailyCheckInPlane> panel_;
};

class DailyCheckInPlane : public BasePanel {
 public:
  static constexpr int kDays = 7;

  engine::Ref<engine::Image> overText;
  engine::Ref<engine::Button> close;
  std::vector<engine::Ref<DailyCheckItem>> checkItems;

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
  void OnDestroy() override;

  // A new server day: today's claim opens again.
  void RefPlane();
  void refreshItems();
  void ShowGift(int gold, int dimid, int power, int green, int bule, int pur, int freeAdCoupons);
  // Lets the battle tab's check-in button animate, or stops it.
  void ShowButtonAnim(bool on);
};

// "Prefabs/UIPanel/DailyCheckInPlane", the glow effects and the cell pictures.
void RegisterDailyCheckInPlaneTemplate(engine::Resources& resources);
