#pragma once
// Scrolls the texture of the raw image on its object: the UV rectangle moves by the speeds each
// second and jumps back to the origin once a coordinate has reached -1, so negative speeds scroll
// for ever.
#include "engine/world.hpp"

class transformFace : public engine::Component {
 public:
  float ValueX = 0;
  float ValueY = 0;

  void OnUpdate() override;
};
