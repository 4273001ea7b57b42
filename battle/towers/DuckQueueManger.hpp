#pragma once
// The queue of roast ducks sent back along the path; added to the root at start-up.
#include "engine/world.hpp"

class DuckQueueManger : public engine::Component {
 public:
  static DuckQueueManger* instance;
  void OnCreate() override;
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void ClearBullect() {}
  static void ResetStatics() { instance = nullptr; }
};
