#pragma once
// The guide mask's raycast filter: the mask catches every touch outside the hole object's
// rectangle and lets the ones inside through to the control below.
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

class MaskItem : public engine::Component, public engine::ICanvasRaycastFilter {
 public:
  engine::Ref<engine::RectTransform> rect;
  // The last answer given: true when the mask caught the touch.
  mutable bool isray = false;

  void Init(engine::RectTransform* hole) { rect = hole; }
  bool IsRaycastLocationValid(const engine::Vec2& screenPoint) const override;
};
