/*
 * Advances the image's UV offset by frame time; either axis reaching -1 resets both.
 */
#include "framework/transformFace.hpp"

#include "engine/ui_graphic.hpp"

void transformFace::OnUpdate() {
  auto* image = GetComponent<engine::RawImage>();
  if (!image) return;
  engine::Rect& uv = image->uvRect;
  if (uv.x <= -1 || uv.y <= -1) uv.x = uv.y = 0;
  const float dt = gameObject().world().time().deltaTime;
  uv.x += ValueX * dt;
  uv.y += ValueY * dt;
}
