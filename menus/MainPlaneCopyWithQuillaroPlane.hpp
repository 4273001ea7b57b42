#pragma once
// The main hub of the main scene: the top bar with the four balances and the power
// regeneration, the bottom bar with the four tab toggles and their badges, and the refresh
// every panel calls after it changes a balance.
#include <string>
#include <vector>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class TDAnalyticsManager;
namespace engine {
class Resources;
}

class MainPlaneCopyWithQuillaroPlane : public BasePanel {
 public:
  static constexpr int kPowerCap = 30;
  static constexpr float kPowerSeconds = 180;

  // Shop, bag, battle, activity.
  std::vector<IBasePanel*> basePanels;
  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::GameObject>> greenImage;
  engine::Ref<engine::Transform> topImage;
  engine::Ref<engine::Transform> downImage;
  engine::Ref<engine::Button> but_AddPower;
  engine::Ref<engine::Button> but_AddIcon;
  engine::Ref<engine::Button> but_AddDiamond;
  engine::Ref<engine::Button> but_Coupons;
  engine::Ref<engine::Text> text_Power;
  engine::Ref<engine::Text> text_Icon;
  engine::Ref<engine::Text> text_Diamond;
  engine::Ref<engine::Text> text_freeAdCoupons;
  engine::Ref<engine::Text> text_Coupons;
  float reTime = 0;
  engine::Ref<engine::Text> FlashTime;
  engine::Ref<engine::Image> ShopRedPoint;
  engine::Ref<engine::Image> BagRedPoint;
  engine::Ref<engine::Image> BattleRedPoint;
  int desTextState = 0;
  float time2 = 0;

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
  // Redraws the top bar and saves every record.
  void UpdatePanel() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Grants the power earned while the hub was away; gives the seconds to the next unit.
  float RePowerTime();
  static std::string TimeShow(float atime);
  static void RefershRedPoint(engine::Image* image, int Num);

  void AddPower();
  void AddIcon();
  void AddDiamond();
  void Coupons();
  void ShowChild0(bool flag);
  void ShowChild1(bool flag);
  void ShowChild2(bool flag);
  void ShowChild3(bool flag);
  void ChanceCouPonNum(int);

 private:
  void SetRedPoints();
  // One tab switched on or off: sound, report, highlight, the tab panel, then the bars on top.
  void ShowTab(int index, bool flag, void (TDAnalyticsManager::*open)(), void (TDAnalyticsManager::*close)());
  void BagGuideHook();
  void StepCouponHint(float dt);
};

// The hub's object template, "Prefabs/UIPanel/MainPlaneCopyWithQuillaroPlane".
void RegisterMainHubTemplate(engine::Resources& resources);
