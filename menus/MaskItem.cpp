#include "menus/MaskItem.hpp"

bool MaskItem::IsRaycastLocationValid(const engine::Vec2& screenPoint) const {
  // UI world units are screen pixels. A hidden or missing hole object opens no way through.
  const engine::RectTransform* hole = rect.get();
  bool inside = hole && hole->gameObject().activeInHierarchy() && hole->ContainsWorldPoint(screenPoint.ToVec3());
  isray = !inside;
  return isray;
}
