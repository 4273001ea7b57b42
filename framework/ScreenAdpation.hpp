#pragma once
// Scales its node by how much larger the screen is than the 1290 x 2796 layout size, taking the
// larger of the two ratios so the node always covers the screen.
#include "engine/world.hpp"

class ScreenAdpation : public engine::Component {
 public:
  void OnCreate() override;
};
