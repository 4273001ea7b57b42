/*
 * Sizes and places the camera once, on creation, from the screen height; later height changes are
 * not followed.
 */
#include "framework/CameraAdpation.hpp"

#include "engine/log.hpp"
#include "engine/ui_camera.hpp"
#include "engine/ui_rect.hpp"

void CameraAdpation::OnCreate() {
  engine::Camera* camera = GetComponent<engine::Camera>();
  if (!camera) {
    engine::log::Error("CameraAdpation on {}: no camera on the object", gameObject().name());
    return;
  }
  const int h = engine::Screen::Of(gameObject().world()).height();
  // A zero size would leave the camera seeing nothing and break its screen conversions.
  if (h <= 0) {
    engine::log::Error("CameraAdpation on {}: screen height {} is not positive, camera left as it is",
                       gameObject().name(), h);
    return;
  }
  // This comes to half the height: 1080 gives size 540 and position (270, 540). The y value uses
  // integer division, so 1081 gives 540, not 540.5.
  const float size = float(h) / 2160.0f * 1080.0f;
  camera->orthographicSize = size;
  transform().SetLocalPosition({size * 0.5f, float(h / 2), 0});
}
