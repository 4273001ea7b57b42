#pragma once
// On each "UpBuff" marker: removes it when a drag ends.
#include "engine/world.hpp"

class HideCenter : public engine::Component {
 public:
  void Init();
  void Des();
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};
