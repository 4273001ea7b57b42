#pragma once
// The online-time rewards and the game's day clock. Six slots a day, one for each 600 s of play
// counted today. The panel keeps the server time ticking by a second per second, resets the
// online rewards on a new server day and raises the day change for the check-in, the shop and
// the sweep panel; each frame it publishes the time left until midnight. It is never
// deactivated: hidden, it is transparent and behind every other panel, so its clock runs for the
// whole stay in the main scene, battles included.
#include <optional>
#include <string>
#include <vector>

#include "engine/datetime.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

struct OnLineDailyWeeklyTasksExcelItem;
class OnlineRewardsPlane;
namespace engine {
class Resources;
}

// One slot of the online list.
class RewardItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> num;
  engine::Ref<engine::Text> des;
  engine::Ref<engine::Image> slive;
  engine::Ref<engine::Button> green;
  engine::Ref<engine::Button> gray;
  engine::Ref<engine::Button> gray2;
  engine::Ref<engine::Text> sliveText;
  int maxTime = 0;
  bool isSort = false;

  void Init(const OnLineDailyWeeklyTasksExcelItem& row, OnlineRewardsPlane& panel, int k);
  void AddActionWithOnline();
  // Redraws the slot from the time counted today and its claimed flag.
  void ChanceTime();
  // The claim: only a due, unclaimed slot pays, once.
  void Claim();
  void OnDestroy() override;

 private:
  const OnLineDailyWeeklyTasksExcelItem* row_ = nullptr;
  engine::Ref<OnlineRewardsPlane> panel_;
};

class OnlineRewardsPlane : public BasePanel {
 public:
  static constexpr int kSlots = 6;
  static constexpr float kSlotSeconds = 600;

  engine::Ref<engine::Button> but_Online;
  engine::Ref<engine::Button> but_Day;
  engine::Ref<engine::Button> but_Week;
  int state = 0;
  std::vector<engine::Ref<engine::Transform>> highImagePar;
  engine::Ref<engine::Transform> highImage;
  engine::Ref<engine::Transform> itemPar;
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Text> titleText;
  // The running clock.
  engine::DateTime serverTime;
  // The part of a second accumulated.
  float time2 = 0;
  std::vector<std::string> names{"在线奖励", "日常任务", "周长任务"};
  // Gold, diamond, power, green, blue, purple fragments, coupons.
  std::vector<const engine::Sprite*> sprites;
  bool isStar = false;
  bool isShow = false;
  engine::Ref<engine::CanvasGroup> group;

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
  // The first request for the server time, once every panel of the scene has subscribed to
  // the day change.
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void CloseClick();
  void Show(int state);
  void ShowOnLine();
  void GetServerTime();
  void RefSeverTime(const engine::DateTime& time);
  // The day reset: online rewards emptied, then the check-in and the shop told.
  void Ref();
  const engine::Sprite* GetSprite(int i) const;
  void ShowGift(int gold, int diamond, int power, int green, int blue, int purple, int coupons);
  void ComputeTodayRemainderTime(float dt);
  void ShowOnLineRedPoint();

  // The slot rows of the task table (ids 3001 to 3999), in table order.
  static std::vector<const OnLineDailyWeeklyTasksExcelItem*> OnlineRows();
  // The icon of a row: its first non-zero reward column, -1 for none.
  static int IconIndex(const OnLineDailyWeeklyTasksExcelItem& row);
  // "hh:mm:ss" from the time to 23:59:59 of its own date.
  static std::string RemainderText(engine::DateTime time);
  // The stored day of the last online reset, or none when empty or unreadable.
  static std::optional<engine::DateTime> StoredDay();
  // The six claimed flags, made whole when missing or short.
  static std::vector<bool>& Flags();

  // The panel registered as "OnlineRewardsPlane", or null.
  static OnlineRewardsPlane* Registered();

 private:
  void Hide();
  bool asked_ = false;
};

// "Prefabs/UIPanel/OnlineRewardsPlane", "Prefabs/GamePrefabs/RewardItem" and the reward icons.
void RegisterOnlineRewardsPlaneTemplate(engine::Resources& resources);
