/*
 * Finds the graphics under a screen point and turns presses, moves and releases into handler
 * calls. A depth-first walk of the scene gathers the hits, a sort puts the topmost first, and the
 * dispatcher searches upwards from that first hit for the objects that take each event. Between
 * calls it keeps one event record and a pressed flag: a press fills the record, moves update it
 * and may begin a drag, and the release sends the closing events and clears the targets. Handlers
 * receive that same record by reference, so what they change in it is seen by the steps that
 * follow.
 */
#include "engine/ui_input.hpp"

#include <algorithm>

namespace engine {

namespace {

// Shared by the whole walk over all roots: filters works as a stack holding those of the current
// object and its ancestors, and depth keeps counting from one root to the next.
struct Walk {
  Vec2 point;
  std::vector<RaycastResult>* out;
  std::vector<const ICanvasRaycastFilter*> filters;
  int depth = 0;
};

// The last three parameters are copies, so what an object changes in them reaches its descendants
// but not its siblings.
void Visit(GameObject& go, Walk& walk, int sortingOrder, bool underCanvas, bool groupsAllow) {
  if (go.destroyed() || !go.activeSelf()) return;
  for (Canvas* canvas : go.GetComponents<Canvas>())
    if (canvas->enabled()) {
      // Only the outermost enabled canvas sets the order: a canvas of order 5 nested in one of
      // order 1 still reports 1.
      if (!underCanvas) sortingOrder = canvas->sortingOrder;
      underCanvas = true;
    }
  // A group that ignores its parents drops the inherited verdict, yet its own blocksRaycasts still
  // counts.
  for (CanvasGroup* group : go.GetComponents<CanvasGroup>())
    if (group->enabled()) groupsAllow = (group->ignoreParentGroups || groupsAllow) && group->blocksRaycasts;
  size_t filtersBefore = walk.filters.size();
  for (const auto& c : go.components())
    if (c->isActiveAndEnabled())
      if (auto* f = dynamic_cast<const ICanvasRaycastFilter*>(c.get())) walk.filters.push_back(f);

  // Numbered before the children are visited, so a child always has a greater depth than its
  // parent.
  int depth = walk.depth++;
  if (underCanvas && groupsAllow)
    for (Graphic* g : go.GetComponents<Graphic>()) {
      if (!g->isActiveAndEnabled() || !g->raycastTarget) continue;
      RectTransform* rect = g->rectTransform();
      if (!rect || !rect->ContainsWorldPoint(walk.point.ToVec3())) continue;
      bool valid = std::all_of(walk.filters.begin(), walk.filters.end(),
                               [&](const ICanvasRaycastFilter* f) { return f->IsRaycastLocationValid(walk.point); });
      if (valid) walk.out->push_back({g, &go, sortingOrder, depth});
    }
  std::vector<Transform*> children = go.transform().children();
  for (Transform* child : children) Visit(child->gameObject(), walk, sortingOrder, underCanvas, groupsAllow);
  // Pops this object's filters, which must not judge its siblings.
  walk.filters.resize(filtersBefore);
}

}  // namespace

std::vector<RaycastResult> RaycastAll(World& world, const Vec2& screenPoint) {
  std::vector<RaycastResult> hits;
  Walk walk{screenPoint, &hits, {}, 0};
  for (GameObject* root : world.RootObjects()) Visit(*root, walk, 0, false, true);
  // Later in drawing order is on top; so is a later graphic on the same object.
  std::reverse(hits.begin(), hits.end());
  // Depths are unique per object, so only graphics of one object compare equal; the stable sort
  // keeps the reversed order they already have.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    return a.depth > b.depth;
  });
  return hits;
}

GameObject* RaycastTop(World& world, const Vec2& screenPoint) {
  auto hits = RaycastAll(world, screenPoint);
  return hits.empty() ? nullptr : hits.front().gameObject;
}

// ---------------- EventSystem ----------------

EventSystem* EventSystem::Current(World& world) {
  for (EventSystem* es : world.FindObjectsOfType<EventSystem>())
    if (es->isActiveAndEnabled()) return es;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(const Vec2& screenPoint) const {
  return RaycastTop(gameObject().world(), screenPoint) != nullptr;
}

void EventSystem::OnDisable() {
  // No release or end-drag handler runs here, and a later PointerUp returns at once because the
  // flag is down.
  data_ = {};
  pressed_ = false;
}

void EventSystem::PointerDown(const Vec2& screenPoint) {
  // A second press without a release first finishes the old one at its last known position, so its
  // handlers still get their closing events.
  if (pressed_) PointerUp(data_.position);
  data_ = {};
  data_.position = screenPoint;
  data_.pressPosition = screenPoint;
  pressed_ = true;
  GameObject* hit = RaycastTop(gameObject().world(), screenPoint);
  data_.pointerCurrentRaycast = hit;
  if (!hit) return;
  data_.rawPointerPress = hit;
  data_.eligibleForClick = true;
  GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
  data_.pointerPress = press;
  data_.pointerDrag = GetEventHandler<IDragHandler>(hit);
  if (press)
    ExecuteOn<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  else
    data_.pointerPress = GetEventHandler<IPointerClickHandler>(hit);
}

void EventSystem::PointerMove(const Vec2& screenPoint) {
  // Must be taken before position is overwritten.
  data_.delta = screenPoint - data_.position;
  data_.position = screenPoint;
  data_.pointerCurrentRaycast = RaycastTop(gameObject().world(), screenPoint);
  if (!pressed_ || !data_.pointerDrag) return;
  if (!data_.dragging) {
    float threshold = pixelDragThreshold;
    // Compares squares: with a threshold of 10, a move of (6, 8) gives 36 + 64 = 100, which is not
    // below 100, so the drag begins.
    if ((screenPoint - data_.pressPosition).SqrMagnitude() < threshold * threshold) return;
    data_.dragging = true;
    data_.eligibleForClick = false;
    ExecuteOn<IBeginDragHandler>(data_.pointerDrag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
  }
  // Read again because OnBeginDrag may have destroyed the object or switched the dispatcher off.
  // The move that begins a drag also sends its first OnDrag.
  if (GameObject* drag = data_.pointerDrag.get())
    ExecuteOn<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::PointerUp(const Vec2& screenPoint) {
  if (!pressed_) return;
  // A release at a new place counts as a move first, so it can still begin a drag and thereby rule
  // out the click.
  if (!(screenPoint == data_.position)) PointerMove(screenPoint);
  data_.delta = {};
  // Lowered before any handler runs, so a handler that calls PointerUp or PointerDown does not
  // finish this press a second time.
  pressed_ = false;
  GameObject* press = data_.pointerPress.get();
  ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  GameObject* under = GetEventHandler<IPointerClickHandler>(RaycastTop(gameObject().world(), screenPoint));
  // The release handler may have destroyed the pressed object, so the reference is resolved again
  // before the comparison.
  press = data_.pointerPress.get();
  if (press && press == under && data_.eligibleForClick)
    ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging)
    ExecuteOn<IEndDragHandler>(data_.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  data_.eligibleForClick = false;
  data_.pointerPress.reset();
  data_.rawPointerPress.reset();
  data_.pointerDrag.reset();
}

}  // namespace engine
