#pragma once
// An orthographic camera looking down the z axis, and the screen <-> world conversion through
// it. The screen's pixel (0, 0) is its lower-left corner; the camera sees 2 * orthographicSize
// world units from the bottom to the top of the screen, centred on its position.
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace engine {

class Camera : public Component {
 public:
  float orthographicSize = 5;

  // The first active camera tagged "MainCamera", or none.
  static Camera* main(World& world);
  static Camera* main() { return main(World::Current()); }

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // z of the screen point is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  float UnitsPerPixel() const;
};

}  // namespace engine
