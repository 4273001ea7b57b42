#pragma once
// The revive offer of a normal level: when the base falls the game holds, and a watched video
// gives the base back the hearts it had before the last hit and returns to the build phase so
// that the lost wave is played again. Closing it ends the battle as a defeat. It answers once per
// opening: a second press while it goes does nothing.
#include "engine/ui_controls.hpp"
#include "engine/world.hpp"

class DesertBattlePlane;

class AgainLiving : public engine::Component {
 public:
  engine::Ref<DesertBattlePlane> desertBattlePlane;
  engine::Ref<engine::Button> again;
  engine::Ref<engine::Button> close;

  void Init(DesertBattlePlane* desertBattlePlane);
  // Opens the offer; the game holds.
  void Enter();
  void AgainClick();
  void CloseClick();

 private:
  // The offer has been answered (revived or closed) and takes no further press until reopened.
  bool answered_ = false;
  void OnVideoClosed(bool watched);
};
