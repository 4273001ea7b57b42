/*
 * Turns pointer events into changes of control state and announces them through the controls'
 * events. Buttons, toggles and sliders act at once and ignore the pointer while not interactable;
 * a grouped toggle also switches its siblings through the group. A scroll view works in its
 * viewport's space: drags and normalized positions both end in moving the content's transform, and
 * LateStep later compares positions to announce the move. The normalized position is not stored
 * but worked out from the rectangles at each read.
 */
#include "engine/ui_controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui_layout.hpp"

namespace engine {

void Button::OnPointerClick(PointerEventData& /*eventData*/) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

// ---------------- ToggleGroup ----------------

void ToggleGroup::Register(Toggle& t) {
  for (auto& r : toggles_)
    if (r.get() == &t) return;
  toggles_.emplace_back(&t);
}

void ToggleGroup::Unregister(Toggle& t) {
  // Entries whose toggle is gone are dropped along the way.
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return r.get() == &t || !r; });
}

// The given toggle must already be on: an active sibling being switched off asks AnyTogglesOn and,
// finding none, would turn itself back on when allowSwitchOff is false.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // A copy, since listeners run by SetIsOn may change the group's list during the loop.
  std::vector<Ref<Toggle>> others = toggles_;
  for (auto& r : others)
    if (Toggle* t = r.get(); t && t != &toggle && t->isOn()) {
      if (sendCallback)
        t->SetIsOn(false);
      else
        t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (r && r->isOn()) out.push_back(r.get());
  return out;
}

// ---------------- Toggle ----------------

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.get()) old->Unregister(*this);
  group_ = group;
  if (!group) return;
  group->Register(*this);
  // A toggle that joins while on wins over those already on.
  if (isOn_ && isActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  // Stored before the group is asked, because AnyTogglesOn must no longer count this toggle when
  // it is being switched off.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  // While the toggle or its group is inactive the value is taken as given, so several toggles may
  // then be on.
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // A group that may not be empty keeps its last toggle on, and says so again.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, sendCallback);
    }
  }
  if (sendCallback) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& /*eventData*/) {
  if (isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

// ---------------- Slider ----------------

void Slider::Set(float v, bool sendCallback) {
  // The bounds may be reversed, but clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  // Compared after rounding, so with wholeNumbers a drag from 2.6 to 3.2 stays at 3 and announces
  // nothing.
  if (v == value_) return;
  value_ = v;
  if (sendCallback) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::SetFromPointer(const Vec2& screenPoint) {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt || !IsInteractable()) return;
  Rect r = rt->rect();
  if (r.width <= 0) return;
  // The pointer's pixels go in as a world point, so this relies on UI world space matching screen
  // pixels.
  Vec3 local = transform().InverseTransformPoint(screenPoint.ToVec3());
  // In a rectangle 200 wide starting at -50, a local x of 0 gives 0.25.
  SetNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(PointerEventData& eventData) { SetFromPointer(eventData.position); }
void Slider::OnDrag(PointerEventData& eventData) { SetFromPointer(eventData.position); }

// ---------------- ScrollRect ----------------

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* v = View();
  return v ? v->rect() : Rect{};
}

Rect ScrollRect::ContentBounds() const {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return {};
  // Starts inside out so the first corner sets all four limits; the result is an upright box even
  // if the content is rotated against the viewport.
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Vec3& corner : c->GetWorldCorners()) {
    Vec3 p = v->transform().InverseTransformPoint(corner);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

float ScrollRect::NormalizedPosition(int axis) const { return NormalizedPosition(axis, ContentBounds(), ViewBounds()); }

float ScrollRect::NormalizedPosition(int axis, const Rect& c, const Rect& v) {
  float cMin = axis ? c.y : c.x, cSize = axis ? c.height : c.width;
  float vMin = axis ? v.y : v.x, vSize = axis ? v.height : v.width;
  const float e = 1e-3f;
  // Content that fits hides nothing to divide by, so the answer is one end or the other.
  if (cSize <= vSize + e) return vMin > cMin + e ? 1.0f : 0.0f;
  // Content 300 wide starting at -50, seen through a view 100 wide at 0, gives 50 / 200 = 0.25.
  // The result is not clamped.
  return (vMin - cMin) / (cSize - vSize);
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  if (!content || !View()) return;
  value = std::clamp(value, 0.0f, 1.0f);
  Rect c = ContentBounds(), v = ViewBounds();
  float cMin = axis ? c.y : c.x, cSize = axis ? c.height : c.width;
  float vMin = axis ? v.y : v.x, vSize = axis ? v.height : v.width;
  float hidden = std::max(0.0f, cSize - vSize);
  // The inverse of NormalizedPosition: with 200 hidden and the view at 0, a value of 0.5 wants the
  // content at -100, so from -50 it moves by -50. Content that fits is aligned to the view's lower
  // edge for every value.
  float delta = (vMin - value * hidden) - cMin;
  if (std::fabs(delta) < 1e-4f) return;
  MoveContent(axis ? Vec2{0, delta} : Vec2{delta, 0});
}

void ScrollRect::MoveContent(const Vec2& viewDelta) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  // The difference of two transformed points drops the viewport's position and keeps its rotation
  // and scale.
  Vec3 worldDelta = v->transform().TransformPoint(viewDelta.ToVec3()) - v->transform().TransformPoint({});
  c->transform().SetPosition(c->transform().position() + worldDelta);
}

Vec2 ScrollRect::ClampedDelta(const Vec2& delta) const {
  Rect c = ContentBounds(), v = ViewBounds();
  auto axisDelta = [](bool on, float d, float cMin, float cSize, float vMin, float vSize) {
    if (!on || cSize <= vSize) return 0.0f;
    // Keeps the content covering the view: 300 wide behind 100 at 0, it may start between -200 and
    // 0, so from -50 a step of 80 is cut to 50.
    float next = std::clamp(cMin + d, vMin + vSize - cSize, vMin);
    return next - cMin;
  };
  return {axisDelta(horizontal, delta.x, c.x, c.width, v.x, v.width),
          axisDelta(vertical, delta.y, c.y, c.height, v.y, v.height)};
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* v = View();
  if (!v || !content) return;
  dragStartPointer_ = Vec2(v->transform().InverseTransformPoint(eventData.position.ToVec3()));
  dragStartContent_ = Vec2(ContentBounds().x, ContentBounds().y);
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* v = View();
  if (!v || !content) return;
  Vec2 cursor(v->transform().InverseTransformPoint(eventData.position.ToVec3()));
  Vec2 wanted = cursor - dragStartPointer_;
  Rect c = ContentBounds();
  // Measured from the drag's start, not the last event: after the cursor overshoots an edge, the
  // content stays put until the cursor has come back by the overshoot.
  Vec2 moved = Vec2(c.x, c.y) - dragStartContent_;
  Vec2 step = ClampedDelta(wanted - moved);
  if (step.x != 0 || step.y != 0) MoveContent(step);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {}

void ScrollRect::OnEnable() {
  // The first LateStep after enabling only records the position, so moves made while disabled are
  // not announced.
  haveLast_ = false;
  UiLayoutService::Of(gameObject().world()).Add(*this);
}

void ScrollRect::OnDisable() { UiLayoutService::Of(gameObject().world()).Remove(*this); }

void ScrollRect::LateStep() {
  RectTransform* c = content.get();
  if (!c) return;
  Scrollbar* h = horizontalScrollbar.get();
  Scrollbar* s = verticalScrollbar.get();
  if (h || s) {
    const Rect cb = ContentBounds(), vb = ViewBounds();
    if (h) {
      h->value = NormalizedPosition(0, cb, vb);
      h->size = cb.width > 0 ? std::clamp(vb.width / cb.width, 0.0f, 1.0f) : 1.0f;
    }
    if (s) {
      s->value = NormalizedPosition(1, cb, vb);
      s->size = cb.height > 0 ? std::clamp(vb.height / cb.height, 0.0f, 1.0f) : 1.0f;
    }
  }
  Vec3 now = c->transform().position();
  bool moved = haveLast_ && !(now == lastContentPosition_);
  // Stored before the event, so a move made by a listener is announced at the next LateStep.
  lastContentPosition_ = now;
  haveLast_ = true;
  if (moved) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine
