#pragma once
// Fits the orthographic camera on the same object to the screen height, so the layouts drawn
// for a 2160-pixel-high screen keep their proportions on any height.
#include "engine/world.hpp"

class CameraAdpation : public engine::Component {
 public:
  void OnCreate() override;
};
