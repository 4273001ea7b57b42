#pragma once
// A mini-game host reports its touches itself: the adapter, once made, puts the override that
// turns them into the engine's pointer input on the scene's event system.
#include <optional>

#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace Korvane {

// Takes the host's touches; the first finger down is the pointer until it lifts.
class WXTouchInputOverride : public engine::Component {
 public:
  void OnTouchStart(int touchId, const engine::Vec2& screenPoint);
  void OnTouchMove(int touchId, const engine::Vec2& screenPoint);
  void OnTouchEnd(int touchId, const engine::Vec2& screenPoint);
  void OnTouchCancel(int touchId, const engine::Vec2& screenPoint) { OnTouchEnd(touchId, screenPoint); }

 private:
  std::optional<int> pointerTouch_;
};

class WXTouchInputAdapter : public engine::Component {
 public:
  void OnCreate() override;
};

// An empty component of the layer.
class ExitBtnChecker : public engine::Component {};

}  // namespace Korvane
