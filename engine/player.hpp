#pragma once
// Steps a world at a fixed frame time, for the app and for tests.
#include <functional>

#include "engine/world.hpp"

namespace engine {

class Player {
 public:
  explicit Player(World& world, float dt = 1.0f / 60.0f) : world_(world), dt_(dt) {}
  void Frame() { world_.Step(dt_); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  void Seconds(double s) { Frames(int(s / dt_ + 0.5)); }
  // Steps until the condition holds, at most maxFrames; returns whether it held.
  bool RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (condition()) return true;
      Frame();
    }
    return condition();
  }
  float dt() const { return dt_; }
  World& world() { return world_; }

 private:
  World& world_;
  float dt_;
};

}  // namespace engine
