#pragma once
// The continue prompt of the battle tab: offered once per run of the application when a battle
// was left unfinished. Yes starts that battle again and restores it into the build phase; no and
// close drop the saved run.
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class MainToBattlePlane;

class NeedToConyiuePlanne : public engine::Component {
 public:
  static constexpr int kPower = 5;

  engine::Ref<engine::Button> need;
  engine::Ref<engine::Button> no;
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Text> text;
  engine::Ref<MainToBattlePlane> mainToBattlePlane;

  void Init(MainToBattlePlane* tab);
  void Show();
  // The speed-up offer's button on the battle screen is shown again.
  void SetThreeSpeedButAlive();

  void ClickNeed();
  void ClickNo();
  void ClickClose();

 private:
  void Hide();
  void Drop();
};
