#pragma once
// Coordinate conversions between world, screen, viewport and user-interface spaces, as the
// authors used them to place UI over the battlefield. A missing camera means the main camera;
// a missing UI camera means the overlay UI, whose world units are screen pixels.
#include "engine/ui_camera.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

class CTUtils {
 public:
  // The marker object of GetRecttransformEdgePosi, made on first use.
  static inline engine::Ref<engine::GameObject> point;

  static engine::Vec2 World2Screen(const engine::Vec3& worldPos, const engine::Camera* camera = nullptr);
  static engine::Vec3 Screen2World(const engine::Vec3& screenPos, const engine::Camera* camera = nullptr);
  static engine::Vec2 World2Viewport(const engine::Vec3& worldPos, const engine::Camera* camera = nullptr);
  static engine::Vec3 Viewport2World(const engine::Vec3& viewPos, const engine::Camera* camera = nullptr);
  static engine::Vec2 Screen2Viewport(const engine::Vec2& screenPos, const engine::Camera* camera = nullptr);
  static engine::Vec2 Viewport2Screen(const engine::Vec2& viewPos, const engine::Camera* camera = nullptr);
  static engine::Vec2 Screen2UILocal(const engine::Vec2& screenPos, const engine::RectTransform& rect,
                                     const engine::Camera* uiCamera = nullptr);
  static engine::Vec2 World2UILocal(const engine::Vec3& worldPos, const engine::RectTransform& rect,
                                    const engine::Camera* worldCamera = nullptr, const engine::Camera* uiCamera = nullptr);
  static engine::Vec2 UIWorld2Screen(const engine::Vec3& worldPos, const engine::Camera* uiCamera = nullptr);
  static engine::Vec2 UILocal2UIAnchor(const engine::Vec2& localPos, const engine::RectTransform& parentRect,
                                       const engine::RectTransform& rect);
  static engine::Vec2 FindRelativePosi(const engine::RectTransform& myRectTrans, const engine::RectTransform& targetRectTrans);
  static engine::Vec3 GetLocalPosition(const engine::RectTransform& rectTransform);
  // edgeType holds two whole numbers: the marker moves along the rectangle's local x by
  // width * x + height * y.
  static engine::Vec3 GetRecttransformEdgePosi(engine::RectTransform& rect, engine::Vec2 edgeType);

  static void ResetStatics() { point.reset(); }

 private:
  // The camera asked for, else the main one; none when the world has none.
  static const engine::Camera* CameraOr(const engine::Camera* camera);
};
