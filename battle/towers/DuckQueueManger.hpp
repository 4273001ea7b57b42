#pragma once
// The one queue of roast ducks for the whole game: ducks leave in the order they were fired, at
// most one per 0.4 s of game time. Added to the root at start-up.
#include <deque>

#include "engine/routine.hpp"
#include "engine/world.hpp"

class RoastDuckBullect;

class DuckQueueManger : public engine::Component {
 public:
  static constexpr float kInterval = 0.4f;

  static DuckQueueManger* instance;
  std::deque<engine::Ref<RoastDuckBullect>> bullects;
  // The next duck may leave now.
  bool isCreat = true;

  void OnCreate() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  // A wait cut short by a disable would otherwise hold the queue for good.
  void OnDisable() override { isCreat = true; }
  // Runs also while the game is paused.
  void OnUpdate() override;
  void AddBullect(RoastDuckBullect* roastDuckBullect);
  // Ducks still waiting are never shown; the wave's clean-up of the effect layers removes them.
  void ClearBullect() { bullects.clear(); }
  engine::Routine SetCreat();
  static void ResetStatics() { instance = nullptr; }
};
