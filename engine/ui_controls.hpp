#pragma once
// Interactive UI controls: buttons, toggles with exclusive groups, sliders, scrollbars and
// scroll views.
#include <vector>

#include "engine/ui_event.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"

namespace engine {

class Selectable : public Component {
 public:
  bool interactable = true;
  // Its own flag and every canvas group above it.
  bool IsInteractable() const { return interactable && GroupsInteractable(gameObject()); }
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  void OnPointerClick(PointerEventData& eventData) override;
};

class Toggle;

// Keeps at most one of its toggles on; without allowSwitchOff, the one that is on stays on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  // Turns every other toggle of the group off, each announcing it.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(Toggle& t);
  std::vector<Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Switching on turns the group's other toggles off first; each change is announced.
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& eventData) override;

 private:
  void Set(bool value, bool sendCallback);
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

// A value between minValue and maxValue, set by pressing or dragging along its rectangle from
// left to right.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  // Announced only when the value really changes.
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;

 private:
  void Set(float v, bool sendCallback);
  void SetFromPointer(const Vec2& screenPoint);
  float value_ = 0;
};

// A bar that shows a scroll view's position (value, 0..1) and its visible share (size, 0..1).
class Scrollbar : public Selectable {
 public:
  float value = 0;
  float size = 1;
};

// A viewport over a content rectangle that pointer drags move on the enabled axes, kept within
// the content's bounds. A change of position is announced once per frame, after the frame's
// tweens and layout, whoever moved the content.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // its own rectangle when none
  bool horizontal = true;
  bool vertical = true;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  UiEvent<Vec2> onValueChanged;

  // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  Vec2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
  void SetNormalizedPosition(const Vec2& v) {
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
  }
  // Content and viewport rectangles in the viewport's space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;

  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;

  // The frame's end: scrollbars follow and a moved content is announced.
  void LateStep();

 private:
  float NormalizedPosition(int axis) const;
  static float NormalizedPosition(int axis, const Rect& content, const Rect& view);
  void SetNormalizedPosition(float v, int axis);
  RectTransform* View() const;
  void MoveContent(const Vec2& viewDelta);
  Vec2 ClampedDelta(const Vec2& delta) const;

  Vec2 dragStartPointer_;
  Vec2 dragStartContent_;
  Vec3 lastContentPosition_;
  bool haveLast_ = false;
};

}  // namespace engine
