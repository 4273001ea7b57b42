/*
 * Recolours a mesh by height in two passes: the first finds the vertical extent, the second blends
 * each channel.
 */
#include "framework/TextColor.hpp"

#include <algorithm>
#include <cstdint>

namespace {

uint8_t Blend(uint8_t bottom, uint8_t top, float t) {
  // The difference is taken in int because top may be below bottom. The cast drops the fraction: 0
  // to 255 at 0.5 gives 127.
  return uint8_t(int(float(bottom) + float(int(top) - int(bottom)) * t));
}

}  // namespace

void TextColor::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
  if (!isActiveAndEnabled() || vertices.empty()) return;
  float minY = vertices.front().position.y, maxY = minY;
  for (const engine::UIVertex& v : vertices) {
    minY = std::min(minY, v.position.y);
    maxY = std::max(maxY, v.position.y);
  }
  const float height = maxY - minY;
  for (engine::UIVertex& v : vertices) {
    const float t = height > 0 ? std::clamp((v.position.y - minY) / height, 0.0f, 1.0f) : 1.0f;
    v.color = {Blend(bottomColor.r, topColor.r, t), Blend(bottomColor.g, topColor.g, t),
               Blend(bottomColor.b, topColor.b, t), Blend(bottomColor.a, topColor.a, t)};
  }
}
