#pragma once
// Pointer routing to the UI: the handler interfaces components implement, the raycast over
// the drawn graphics, and the switchable dispatcher (EventSystem) that turns pointer presses,
// moves and releases into press, release, click and drag events.
//
// A press goes to the topmost raycast target under the pointer: canvases by sorting order, then
// drawing order (roots in order, parents before children, siblings in order; later is on top).
// A target must be active and enabled, have raycastTarget set, lie under a canvas and under no
// canvas group that lets raycasts through, and pass every raycast filter on it and its
// ancestors. Each event goes to the nearest object, from the hit upwards, with a component
// implementing its handler; every such component there receives it.
//
// Order: press; begin drag once the pointer has moved the drag threshold away from the press;
// drag on every move; on release: release, then click (only when no drag began and the release
// is over the object that took the press), then end drag. Drag events go to the object that
// took the drag begin.
#include <vector>

#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace engine {

struct PointerEventData {
  Vec2 position;
  Vec2 delta;  // since the previous event of this press
  Vec2 pressPosition;
  Ref<GameObject> pointerCurrentRaycast;  // topmost raycast target under the pointer now
  Ref<GameObject> pointerPress;           // took the press (or would take the click)
  Ref<GameObject> rawPointerPress;        // the raycast target hit by the press
  Ref<GameObject> pointerDrag;            // receives the drag events
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

// A component that may refuse a hit on its object or on any object below it; the pointer then
// passes through to what lies beneath.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(const Vec2& screenPoint) const = 0;
};

struct RaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
  int sortingOrder = 0;
  int depth = 0;  // drawing order within the canvases
};

// Every raycast target under the screen point, topmost first.
std::vector<RaycastResult> RaycastAll(World& world, const Vec2& screenPoint);
GameObject* RaycastTop(World& world, const Vec2& screenPoint);

// The nearest object, from go upwards, with an active component implementing H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g; g = g->transform().parent() ? &g->transform().parent()->gameObject() : nullptr)
    for (const auto& c : g->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return g;
  return nullptr;
}

// Calls f on every active component of go implementing H; whether there was one.
template <class H, class F>
bool ExecuteOn(GameObject* go, F&& f) {
  if (!go) return false;
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->components())
    if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets)
    if (Component* c = ref.get())
      if (c->isActiveAndEnabled()) f(*dynamic_cast<H*>(c));
  return !targets.empty();
}

class EventSystem : public Component {
 public:
  // Pixels the pointer must move from the press before a drag begins.
  float pixelDragThreshold = 10;

  // The first active and enabled dispatcher of the world, or none: pointer input then goes
  // nowhere.
  static EventSystem* Current(World& world);

  void PointerDown(const Vec2& screenPoint);
  void PointerMove(const Vec2& screenPoint);
  void PointerUp(const Vec2& screenPoint);
  bool pointerHeld() const { return pressed_; }
  // Whether a raycast target lies under the screen point.
  bool IsPointerOverGameObject(const Vec2& screenPoint) const;

  // A press in progress is forgotten when the dispatcher is switched off.
  void OnDisable() override;

 private:
  PointerEventData data_;
  bool pressed_ = false;
};

}  // namespace engine
