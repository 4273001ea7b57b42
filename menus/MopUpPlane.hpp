#pragma once
// The sweep pop-up of the battle tab: the instant reward of the level shown (3 free sweeps a
// day for 5 power each, then 5 for a video each) and the idle reward of the highest cleared
// level, one unit per 30 minutes up to 16. Both pay out through the reward pop-up, whose
// successful share pays the same reward once more.
#include <vector>

#include "engine/datetime.hpp"
#include "engine/int_dict.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class MopUpPlane;

class MopUpPlaneItem : public engine::Component {
 public:
  engine::Ref<engine::Text> text;
  engine::Ref<engine::Image> icon;
  engine::Ref<MopUpPlane> mopUpPlane;

  void Init(MopUpPlane* owner);
  // Shown only for a number that is not 0.
  void Show(int value);
};

class MopUpPlane : public engine::Component {
 public:
  static constexpr int kFreeSweeps = 3;
  static constexpr int kVideoSweeps = 5;
  static constexpr int kSweepPower = 5;
  static constexpr int kMaxIdleUnits = 16;
  static constexpr int kIdleUnitMinutes = 30;
  static constexpr int kLastSweepRow = 5900;

  engine::Ref<engine::Text> timeText;
  engine::Ref<engine::Text> tetx_GetCoinNum;
  engine::Ref<engine::Text> Text_GetSuiPianNum;
  engine::Ref<engine::Button> but_Close;
  engine::Ref<engine::Button> but_MopUp;
  engine::Ref<engine::Button> but_GetGift;
  engine::Ref<engine::Button> but_MopUpVideo;
  std::vector<engine::Ref<MopUpPlaneItem>> items;
  engine::DateTime playerGuaJITime = engine::DateTime::MinValue();
  int refCount = 0;
  engine::Ref<engine::Text> titleText;
  engine::Ref<engine::Image> mapIcon;
  engine::Ref<engine::Text> mopUpCountText;

  void Init();
  void ShowPlane();
  void UpdateUI();
  void RefShopAndActivityPlane();
  void GetMopUpGift(int levelState);
  void GetGuaJiGift(int levelState, int beiShu);
  void ShowGift(int gold, int dimid, int green, int bule, int pur, int towers, int towersNum, bool v);
  void Close();
  void GetGift();

  void OnUpdate() override;
  void OnDestroy() override;

  // Whole 30-minute spans since the idle clock started, not capped.
  int IdleUnits() const;

 private:
  void CloseClick();
  void FreeSweep();
  void VideoSweep();
  void TakeIdle();
  void SetBottomBar(bool shown);
  void GrantAgain(const engine::IntDict<int>& fragments, int dimid, int gold);
};
