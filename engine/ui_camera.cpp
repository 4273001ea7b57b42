/*
 * Picks the main camera and converts points between screen pixels and world units. Both
 * conversions use one scale, taken from the screen height. They measure x and y from the screen's
 * centre, where the camera's position lies, and do not use its rotation.
 */
#include "engine/ui_camera.hpp"

namespace engine {

Camera* Camera::main(World& world) {
  for (Camera* c : world.FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled() && c->gameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::pixelWidth() const { return Screen::Of(gameObject().world()).width(); }
int Camera::pixelHeight() const { return Screen::Of(gameObject().world()).height(); }

float Camera::aspect() const { return pixelHeight() > 0 ? float(pixelWidth()) / float(pixelHeight()) : 1.0f; }

// An orthographicSize of 5 on 1000 pixels of height gives 0.01.
float Camera::UnitsPerPixel() const { return pixelHeight() > 0 ? 2 * orthographicSize / float(pixelHeight()) : 0.0f; }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  Vec3 eye = transform().position();
  float k = UnitsPerPixel();
  return {eye.x + (screen.x - float(pixelWidth()) / 2) * k, eye.y + (screen.y - float(pixelHeight()) / 2) * k,
          eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  Vec3 eye = transform().position();
  float k = UnitsPerPixel();
  // No scale, as on a screen without height, leaves nothing to divide by.
  if (k == 0) return {};
  return {(world.x - eye.x) / k + float(pixelWidth()) / 2, (world.y - eye.y) / k + float(pixelHeight()) / 2,
          world.z - eye.z};
}

}  // namespace engine
