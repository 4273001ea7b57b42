#pragma once
// The battle screen's two effect layers, in front of and behind the monsters: debuff effects,
// shadows and explosions live there. Hidden while the game is paused or over, emptied when a
// wave starts and when the build phase returns.
#include "engine/world.hpp"

class DesertBattlePlane;

class EffectManger : public engine::Component {
 public:
  // The battle screen's; a handle, so a screen that is gone reads as none.
  static inline engine::Ref<EffectManger> instance;

  engine::Ref<DesertBattlePlane> desertBattlePlane;
  engine::Ref<engine::Transform> monsterFowaedPar;
  engine::Ref<engine::Transform> monseterBackPar;

  void OnCreate() override { instance = this; }
  void Init(DesertBattlePlane* desertBattlePlane);
  void Hide();
  void Show();
  // Destroys everything on the front layer, then on the back layer.
  void Des();
  engine::Transform* GetFowardPar() const { return monsterFowaedPar.get(); }
  engine::Transform* GetDownPar() const { return monseterBackPar.get(); }
};
