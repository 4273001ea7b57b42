#include "framework/ScreenAdpation.hpp"

#include <algorithm>

#include "engine/log.hpp"
#include "engine/ui_rect.hpp"

void ScreenAdpation::OnCreate() {
  const engine::Screen& screen = engine::Screen::Of(gameObject().world());
  const float factor = std::max(float(screen.width()) / 1290.0f, float(screen.height()) / 2796.0f);
  // A zero factor would shrink the node to nothing, and it could never be scaled back.
  if (!(factor > 0)) {
    engine::log::Error("ScreenAdpation on {}: screen size {} x {} is not usable, scale left as it is",
                       gameObject().name(), screen.width(), screen.height());
    return;
  }
  const engine::Vec3 s = transform().localScale();
  transform().SetLocalScale({s.x * factor, s.y * factor, s.z * factor});
}
