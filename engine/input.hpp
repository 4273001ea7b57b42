#pragma once
// Keyboard and pointer input. Nothing reads a device: the app and the tests inject events,
// which take effect in the next frame's input phase, in the order given. Pointer events go on
// to the world's UI dispatcher (EventSystem), if one is on. "Down" and "up" queries hold for
// the frame in which the event took effect.
#include <set>
#include <vector>

#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace engine {

enum class KeyCode {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape
};

class Input {
 public:
  explicit Input(World& world);
  static Input& Of(World& world) { return world.Service<Input>(); }
  World& world() const { return world_; }

  bool GetKeyDown(KeyCode key) const { return down_.count(key) != 0; }
  bool GetKey(KeyCode key) const { return held_.count(key) != 0; }
  bool GetKeyUp(KeyCode key) const { return up_.count(key) != 0; }
  // Button 0 is the touch or the left button.
  bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown_; }
  bool GetMouseButton(int button) const { return button == 0 && pointerHeld_; }
  bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp_; }
  Vec2 mousePosition() const { return pointer_; }

  void PressKey(KeyCode key) { queue_.push_back({Kind::KeyPress, key, {}}); }
  void ReleaseKey(KeyCode key) { queue_.push_back({Kind::KeyRelease, key, {}}); }
  void PointerDown(const Vec2& screenPoint) { queue_.push_back({Kind::Down, {}, screenPoint}); }
  void PointerMove(const Vec2& screenPoint) { queue_.push_back({Kind::Move, {}, screenPoint}); }
  void PointerUp(const Vec2& screenPoint) { queue_.push_back({Kind::Up, {}, screenPoint}); }
  // Press and release at one point, in one frame.
  void Click(const Vec2& screenPoint) {
    PointerDown(screenPoint);
    PointerUp(screenPoint);
  }

 private:
  enum class Kind { KeyPress, KeyRelease, Down, Move, Up };
  struct Event {
    Kind kind;
    KeyCode key;
    Vec2 point;
  };
  void Step();

  World& world_;
  std::vector<Event> queue_;
  std::set<KeyCode> held_, down_, up_;
  Vec2 pointer_;
  bool pointerHeld_ = false, pointerDown_ = false, pointerUp_ = false;
};

// The current world's input, for game code.
namespace input {
inline bool GetKeyDown(KeyCode key) { return Input::Of(World::Current()).GetKeyDown(key); }
inline bool GetKey(KeyCode key) { return Input::Of(World::Current()).GetKey(key); }
inline bool GetMouseButtonDown(int button) { return Input::Of(World::Current()).GetMouseButtonDown(button); }
inline bool GetMouseButton(int button) { return Input::Of(World::Current()).GetMouseButton(button); }
inline bool GetMouseButtonUp(int button) { return Input::Of(World::Current()).GetMouseButtonUp(button); }
inline Vec2 mousePosition() { return Input::Of(World::Current()).mousePosition(); }
}  // namespace input

}  // namespace engine
