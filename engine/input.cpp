/*
 * Queues injected events and applies them in order once a frame, in the world's input phase,
 * updating key and pointer state and passing pointer events to the current EventSystem.
 */
#include "engine/input.hpp"

#include "engine/ui_input.hpp"

namespace engine {

Input::Input(World& world) : world_(world) {
  world.AddSystem(World::Phase::Input, [this](World&) { Step(); });
}

void Input::Step() {
  down_.clear();
  up_.clear();
  pointerDown_ = pointerUp_ = false;
  std::vector<Event> events;
  // Events queued by handlers during the loop wait for the next frame.
  events.swap(queue_);
  for (const Event& e : events) {
    switch (e.kind) {
      case Kind::KeyPress:
        // A press of a key already held gives no second "down".
        if (held_.insert(e.key).second) down_.insert(e.key);
        break;
      case Kind::KeyRelease:
        if (held_.erase(e.key)) up_.insert(e.key);
        break;
      case Kind::Down:
        pointer_ = e.point;
        pointerHeld_ = pointerDown_ = true;
        if (EventSystem* es = EventSystem::Current(world_)) es->PointerDown(e.point);
        break;
      case Kind::Move:
        pointer_ = e.point;
        if (EventSystem* es = EventSystem::Current(world_)) es->PointerMove(e.point);
        break;
      case Kind::Up:
        pointer_ = e.point;
        pointerHeld_ = false;
        pointerUp_ = true;
        if (EventSystem* es = EventSystem::Current(world_)) es->PointerUp(e.point);
        break;
    }
  }
}

}  // namespace engine
