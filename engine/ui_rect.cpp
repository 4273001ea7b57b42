/*
 * Works out rectangles from anchors, pivot, size delta and the parent's rectangle, fits root
 * canvases to the screen, and combines the canvas groups above an object. The transform's local
 * position is what is stored; the anchored position is derived from it and the parent's shape. The
 * setters therefore go through KeepAnchoredPositions, which saves the anchored positions of the
 * object and the rectangles below it, applies the change and writes them back. rect() caches its
 * result under a stamp of change counters, so a shape change has to raise its counter before
 * anything is read again.
 */
#include "engine/ui_rect.hpp"

#include <utility>
#include <vector>

#include "engine/ui_layout.hpp"

namespace engine {

void Screen::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
  // Resets the safe area to the whole screen, so a narrower one has to be set again after each
  // size change.
  safeArea_ = {0, 0, float(width), float(height)};
  for (Canvas* c : world_.FindObjectsOfType<Canvas>(true))
    if (c->isRootCanvas()) c->FitToScreen();
}

// ---------------- RectTransform ----------------

RectTransform* RectTransform::ParentRect() const {
  // Looks at the direct parent only; a plain transform in between cuts the link to rectangles
  // further up.
  Transform* p = transform().parent();
  return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

// The point in the parent's space from which the anchored position is measured, at the pivot's
// share of the way between the anchors. For a parent spanning -100 to 100, anchors 0 and 1 and a
// pivot of 0.25, x is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReference() const {
  RectTransform* parent = ParentRect();
  if (!parent) return {};
  Rect pr = parent->rect();
  float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
  float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Rect RectTransform::rect() const {
  const World& world = gameObject().world();
  const Stamp now{shapeChanges_, world.hierarchyChanges(), world.componentChanges()};
  // The size depends on the ancestors too, so a hierarchy or component change anywhere in the
  // world also ends the cached value.
  if (rectStamp_ == now) return rect_;
  Vec2 parentSize;
  if (RectTransform* parent = ParentRect()) parentSize = parent->rect().size();
  // With both anchors at one point the size delta is the whole size. Otherwise it is added to the
  // anchored span: a parent of 300, anchors 0 and 1 and a delta of -20 give 280.
  float w = parentSize.x * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = parentSize.y * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  // In local space with the pivot at the origin: a width of 280 and a centred pivot start at -140.
  rect_ = {-pivot_.x * w, -pivot_.y * h, w, h};
  rectStamp_ = now;
  return rect_;
}

Vec2 RectTransform::anchoredPosition() const { return Vec2(transform().localPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(const Vec2& p) {
  Vec2 local = AnchorReference() + p;
  transform().SetLocalPosition({local.x, local.y, transform().localPosition().z});
}

namespace {
// Does not descend past a child without a rectangle, since nothing below it takes its size or
// anchors from this one.
void CollectRects(Transform& t, std::vector<std::pair<RectTransform*, Vec2>>& out) {
  for (Transform* child : t.children())
    if (auto* r = child->gameObject().GetComponent<RectTransform>()) {
      out.emplace_back(r, r->anchoredPosition());
      CollectRects(*child, out);
    }
}
}  // namespace

// The positions must be saved before the change, as they are computed from the old shape, and
// written back after it, when the same offsets yield new local positions.
template <class F>
void RectTransform::KeepAnchoredPositions(F&& change) {
  std::vector<std::pair<RectTransform*, Vec2>> saved{{this, anchoredPosition()}};
  CollectRects(transform(), saved);
  change();
  // Without this, the writes below would use rectangles cached before the change.
  ++shapeChanges_;
  for (auto& [r, p] : saved) r->SetAnchoredPosition(p);
}

void RectTransform::SetAnchorMin(const Vec2& v) {
  if (v == anchorMin_) return;
  KeepAnchoredPositions([&] { anchorMin_ = v; });
}

void RectTransform::SetAnchorMax(const Vec2& v) {
  if (v == anchorMax_) return;
  KeepAnchoredPositions([&] { anchorMax_ = v; });
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  // Sets both anchors in one change, so the subtree is saved and restored once instead of twice.
  KeepAnchoredPositions([&] {
    anchorMin_ = min;
    anchorMax_ = max;
  });
}

// The anchored position is kept, so the rectangle shifts around its pivot: with both anchors at
// one point, going from pivot 0 to 0.5 at width 100 moves the left edge 50 to the left.
void RectTransform::SetPivot(const Vec2& v) {
  if (v == pivot_) return;
  KeepAnchoredPositions([&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(const Vec2& v) {
  // A ContentSizeFitter calls this every frame; returning early spares the walk through the
  // subtree and keeps the cached rectangles valid.
  if (v == sizeDelta_) return;
  KeepAnchoredPositions([&] { sizeDelta_ = v; });
}

void RectTransform::Stretch() {
  KeepAnchoredPositions([&] {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    pivot_ = {0.5f, 0.5f};
    sizeDelta_ = {0, 0};
  });
  // The change above kept the old offset, so it is cleared here to make the rectangle cover the
  // parent's exactly.
  SetAnchoredPosition({0, 0});
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.xMin(), r.yMin(), 0}), t.TransformPoint({r.xMin(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMin(), 0})};
}

Vec3 RectTransform::WorldCenter() const {
  Vec2 c = rect().center();
  return transform().TransformPoint({c.x, c.y, 0});
}

bool RectTransform::ContainsWorldPoint(const Vec3& world) const {
  // Testing in local space makes the check hold for rotated and scaled rectangles. Depth is
  // ignored, and the tolerance is in local units.
  Vec3 local = transform().InverseTransformPoint(world);
  // A tolerance for points rebuilt from world positions of the rectangle's own edges.
  Rect r = rect();
  const float e = 1e-3f;
  return local.x >= r.xMin() - e && local.x <= r.xMax() + e && local.y >= r.yMin() - e && local.y <= r.yMax() + e;
}

RectTransform& RectOf(GameObject& go) {
  if (auto* r = go.GetComponent<RectTransform>()) return *r;
  return go.AddComponent<RectTransform>();
}

// ---------------- Canvas ----------------

bool Canvas::isRootCanvas() const {
  // A canvas above counts even when disabled, unlike in the raycast, which considers only enabled
  // ones.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

void Canvas::OnCreate() {
  // The layout pass has to be in the frame before any control needs it.
  UiLayoutService::Of(gameObject().world());
  if (isRootCanvas()) FitToScreen();
}

// Overwrites the size delta, scale and position of a root canvas, so values set by hand last only
// until the next fit.
void Canvas::FitToScreen() {
  Screen& screen = Screen::Of(gameObject().world());
  RectTransform& r = RectOf(gameObject());
  r.SetSizeDelta({float(screen.width()), float(screen.height())});
  transform().SetLocalScale(Vec3::one());
  Vec2 c = screen.center();
  transform().SetPosition({c.x, c.y, 0});
}

// ---------------- CanvasGroup ----------------

namespace {
// Visits enabled groups from the object upwards until the visitor returns false. A group that
// ignores its parents is itself visited before the walk ends, so its own values still count.
template <class F>
void ForGroups(const GameObject& go, F&& visit) {
  for (const Transform* t = &go.transform(); t; t = t->parent())
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      if (g->ignoreParentGroups) return;
    }
}
}  // namespace

// Multiplies the alphas: two nested groups at 0.5 give 0.25, and without a group the result is 1.
float GroupAlpha(const GameObject& go) {
  float a = 1;
  ForGroups(go, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool GroupsInteractable(const GameObject& go) {
  bool ok = true;
  // Assigns and returns in one step, so the walk stops at the first group that says no; with no
  // group the answer is yes.
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool GroupsBlockRaycasts(const GameObject& go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
