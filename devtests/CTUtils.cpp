/*
 * Converts points between world, screen, viewport and UI coordinates, with screen pixels as the
 * common step: the longer routes, such as world to UI, chain the simpler ones. An ordinary camera
 * left null is resolved by CameraOr, while a null UI camera is taken as it is and not replaced by
 * the main one. The edge lookup alone keeps state, a marker object shared between its calls.
 */
#include "devtests/CTUtils.hpp"

#include "engine/log.hpp"

const engine::Camera* CTUtils::CameraOr(const engine::Camera* camera) {
  if (camera) return camera;
  const engine::Camera* main = engine::Camera::main();
  if (!main) engine::log::Warning("CTUtils: no main camera; screen and world are taken as one");
  return main;
}

engine::Vec2 CTUtils::World2Screen(const engine::Vec3& worldPos, const engine::Camera* camera) {
  const engine::Camera* c = CameraOr(camera);
  return engine::Vec2(c ? c->WorldToScreenPoint(worldPos) : worldPos);
}

engine::Vec3 CTUtils::Screen2World(const engine::Vec3& screenPos, const engine::Camera* camera) {
  const engine::Camera* c = CameraOr(camera);
  return c ? c->ScreenToWorldPoint(screenPos) : screenPos;
}

engine::Vec2 CTUtils::World2Viewport(const engine::Vec3& worldPos, const engine::Camera* camera) {
  return Screen2Viewport(World2Screen(worldPos, camera), camera);
}

engine::Vec3 CTUtils::Viewport2World(const engine::Vec3& viewPos, const engine::Camera* camera) {
  const engine::Vec2 screen = Viewport2Screen(engine::Vec2(viewPos), camera);
  // The step through screen space is two-dimensional and drops the depth, so viewPos.z is put back
  // for the unprojection.
  return Screen2World({screen.x, screen.y, viewPos.z}, camera);
}

engine::Vec2 CTUtils::Screen2Viewport(const engine::Vec2& screenPos, const engine::Camera* camera) {
  const engine::Camera* c = CameraOr(camera);
  const engine::Screen& screen = engine::Screen::Of(engine::World::Current());
  const float w = float(c ? c->pixelWidth() : screen.width()), h = float(c ? c->pixelHeight() : screen.height());
  // With 1000 by 2000 pixels, (500, 500) becomes (0.5, 0.25); Viewport2Screen multiplies by the
  // same sizes and so undoes this.
  return {screenPos.x / w, screenPos.y / h};
}

engine::Vec2 CTUtils::Viewport2Screen(const engine::Vec2& viewPos, const engine::Camera* camera) {
  const engine::Camera* c = CameraOr(camera);
  const engine::Screen& screen = engine::Screen::Of(engine::World::Current());
  const float w = float(c ? c->pixelWidth() : screen.width()), h = float(c ? c->pixelHeight() : screen.height());
  return {viewPos.x * w, viewPos.y * h};
}

engine::Vec2 CTUtils::Screen2UILocal(const engine::Vec2& screenPos, const engine::RectTransform& rect,
                                     const engine::Camera* uiCamera) {
  engine::Vec3 world = screenPos.ToVec3(rect.transform().position().z);
  if (uiCamera) {
    // The unprojection wants a distance from the camera, not a world z. The plain z difference is
    // that distance for a camera looking straight along z.
    const float depth = rect.transform().position().z - uiCamera->transform().position().z;
    world = uiCamera->ScreenToWorldPoint(screenPos.ToVec3(depth));
  }
  return engine::Vec2(rect.transform().InverseTransformPoint(world));
}

engine::Vec2 CTUtils::World2UILocal(const engine::Vec3& worldPos, const engine::RectTransform& rect,
                                    const engine::Camera* worldCamera, const engine::Camera* uiCamera) {
  return Screen2UILocal(World2Screen(worldPos, worldCamera), rect, uiCamera);
}

engine::Vec2 CTUtils::UIWorld2Screen(const engine::Vec3& worldPos, const engine::Camera* uiCamera) {
  // CameraOr is left out on purpose of the overlay case: its points are pixels already, and
  // projecting them through the main camera would move them.
  return engine::Vec2(uiCamera ? uiCamera->WorldToScreenPoint(worldPos) : worldPos);
}

engine::Vec2 CTUtils::UILocal2UIAnchor(const engine::Vec2& localPos, const engine::RectTransform& parentRect,
                                       const engine::RectTransform& rect) {
  const engine::Rect P = parentRect.rect(), R = rect.rect();
  const engine::Vec2 anchorMin = rect.anchorMin(), anchorMax = rect.anchorMax(), pivot = rect.pivot();
  auto axis = [&](float local, float rMin, float rMax, float pMin, float pMax, float pSize, float aMin, float aMax,
                  float piv) {
    // Here a and b are the distances of the rectangle's two edges from their anchors, and the
    // pivot blends them into the anchored position. With a parent from -500 to 500, a rectangle
    // from -100 to 100, both anchors 0, pivot 0.5 and local 50, a is 450, b is 650 and the result
    // 550.
    const float a = local + rMin - (pMin + aMin * pSize);
    const float b = local + rMax - (pMax - (1 - aMax) * pSize);
    return a + piv * (b - a);
  };
  return {axis(localPos.x, R.xMin(), R.xMax(), P.xMin(), P.xMax(), P.width, anchorMin.x, anchorMax.x, pivot.x),
          axis(localPos.y, R.yMin(), R.yMax(), P.yMin(), P.yMax(), P.height, anchorMin.y, anchorMax.y, pivot.y)};
}

engine::Vec2 CTUtils::FindRelativePosi(const engine::RectTransform& myRectTrans,
                                       const engine::RectTransform& targetRectTrans) {
  engine::Vec2 sum;
  const engine::Transform* stop = targetRectTrans.transform().parent();
  // The walk ends at the ancestor that shares the target's parent, and that ancestor's own offset
  // is not added; if it is the target itself, the sum is relative to the target. An object without
  // a rectangle also ends it. Scale and rotation are ignored.
  for (const engine::Transform* t = &myRectTrans.transform(); t && t->parent() != stop; t = t->parent()) {
    const auto* rect = t->gameObject().GetComponent<engine::RectTransform>();
    if (!rect) break;
    sum = sum + rect->anchoredPosition();
  }
  return sum;
}

engine::Vec3 CTUtils::GetLocalPosition(const engine::RectTransform& rectTransform) {
  const engine::Transform& t = rectTransform.transform();
  return t.parent() ? t.parent()->InverseTransformPoint(t.position()) : t.position();
}

engine::Vec3 CTUtils::GetRecttransformEdgePosi(engine::RectTransform& rect, engine::Vec2 edgeType) {
  if (!point) point = &engine::World::Current().CreateObject("CTUtilsPoint");
  engine::Transform& marker = point->transform();
  marker.SetParent(&rect.transform(), false);
  // The marker is reused, so its local position is cleared before the offset below is added to it.
  marker.SetLocalPosition({});
  const engine::Rect r = rect.rect();
  engine::Vec3 local = marker.localPosition();
  // For a rectangle 200 wide and 100 high, (1, -1) moves the marker by 200 - 100 = 100.
  local.x += r.width * edgeType.x + r.height * edgeType.y;
  marker.SetLocalPosition(local);
  return marker.position();
}
