#pragma once
// The activity tab of the hub, the entry to the endless mode: three endless runs a day for 5
// power each once the first four levels are cleared, today's points, the tries left, the time
// to the daily refresh and the four score boxes, box k claimable once today's points reach
// 1500 x (k + 1).
#include <vector>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class MainToActivityPlane;
struct EndlessChallengeRewardExcelItem;
namespace engine {
class Resources;
}

// One score box, added at run time to each box object of the sub-panel.
class EndLessBoxItem : public engine::Component {
 public:
  static constexpr int kPointsPerBox = 1500;

  int index = 0;
  engine::Ref<engine::GameObject> obj_Get;
  engine::Ref<engine::GameObject> obj_Open;
  engine::Ref<engine::GameObject> obj_Lock;
  engine::Ref<engine::GameObject> obj_OpenAnimator;
  engine::Ref<engine::Button> but_Open;
  engine::Ref<engine::Button> but_OpenIng;
  engine::Ref<engine::Button> but_Close;

  void Init(int k);
  // Exactly one of claimed, locked and claimable.
  void ShowUI();
  void ShowYuLanGift(int gold, int diamond, int green, int blue, int purple);
  void ShowGift(int gold, int diamond, int green, int blue, int purple);
  // The reward row of box k for the highest cleared level, or none.
  static const EndlessChallengeRewardExcelItem* RewardRow(int k);

 private:
  void Preview();
  void Claim();
  bool opening_ = false;
};

// The sub-panel with today's points, the tries and the boxes.
class ActivityToBattlePlane : public engine::Component {
 public:
  engine::Ref<engine::Text> text_valueFen;
  engine::Ref<engine::Text> text_RefTime;
  engine::Ref<engine::Text> text_CanInCount;
  engine::Ref<engine::Button> start;
  engine::Ref<engine::Button> close;
  engine::Ref<MainToActivityPlane> mainToActivityPlane;
  std::vector<engine::Ref<engine::GameObject>> boxs;

  void Init(MainToActivityPlane& tab);
  void UPDateUI();
  void OnEnable() override;
  void OnDisable() override;
  void RefTime(const std::string& left);

 private:
  std::vector<engine::Ref<EndLessBoxItem>> items_;
};

class MainToActivityPlane : public BasePanel {
 public:
  static constexpr int kPowerCost = 5;
  static constexpr int kUnlockLevel = 4;

  engine::Ref<engine::Button> starButton;
  engine::Ref<engine::Text> text_Count;
  engine::Ref<ActivityToBattlePlane> activityToBattlePlane;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::GameObject> tipPlane;
  engine::Ref<engine::Button> but_Iknow;
  engine::Ref<engine::Button> but_tip1;
  engine::Ref<engine::Button> but_tip2;

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
  // The shop tab's daily reset reaches the tab by name: the new day's tries and boxes are shown.
  void UpdatePanel() override { UpdateUI(); }
  void UpdateUI();
  // Whether the endless run starts (its checks passed).
  bool StarEndLess();
  // Resumes an unfinished endless run: the try is given back first, and taken again when the
  // start is refused.
  bool ContiueToEndLess();

  // The panel registered as "MainToActivityPlane", or null.
  static MainToActivityPlane* Registered();

 private:
  void OpenSubPanel();
  void ShowTip();
  void EnterEndLess();
};

// "Prefabs/UIPanel/MainToActivityPlane".
void RegisterMainToActivityPlaneTemplate(engine::Resources& resources);
