#pragma once
// Keeps the canvas that carries it across scene loads.
#include "engine/world.hpp"

class CanvasDontDestoryOnLoad : public engine::Component {
 public:
  void OnCreate() override { gameObject().world().DontDestroyOnLoad(&gameObject()); }
};
