#pragma once
// The offer of the third speed for a rewarded video: it unlocks x2 for the battle, and for good
// once ten such videos are watched; level 1 always has it. The battle screen's lock button opens
// it. It answers once per opening: a second press while it goes does nothing.
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class DesertBattlePlane;

class ChanceGameSpeedMaxPlane : public engine::Component {
 public:
  static constexpr int kVideosForGood = 10;

  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> chanceMaxSpeed;
  engine::Ref<engine::Text> text;
  engine::Ref<DesertBattlePlane> desertBattlePlane;
  engine::Ref<engine::GameObject> but;
  engine::Ref<engine::Image> vidoImage;

  void Init(DesertBattlePlane* desertBattlePlane, engine::Button* chanceMaxSpeedBut);
  // The lock button at the start of a normal battle.
  void BeginBattle();
  void Show();
  void HideBut();
  void ChancefreeAdCouponsIcon(int obj);
  void OnDestroy() override;

  void ChanceMaxSpeedClick();
  void CloseClick();

 private:
  void SetText();
  // Unless building, the game runs on; the battle screen's hold is lifted.
  void Release();
  bool answered_ = false;
};
