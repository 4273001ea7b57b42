#pragma once
// Tweens of UI properties; each is linked to its component and ends silently with it.
#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"

namespace engine::tween {

// The colour of an image, raw image or text.
Tween ToColor(Graphic& g, const Color& to, float duration);
// Only the alpha of the colour.
Tween Fade(Graphic& g, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween FillAmount(Image& image, float to, float duration);
Tween HorizontalNormalizedPos(ScrollRect& scroll, float to, float duration);
Tween VerticalNormalizedPos(ScrollRect& scroll, float to, float duration);
Tween NormalizedPos(ScrollRect& scroll, const Vec2& to, float duration);

}  // namespace engine::tween
