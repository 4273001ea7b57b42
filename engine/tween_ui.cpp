/*
 * Builds tweens over single properties of UI components by pairing a getter, a setter and a blend
 * in one shared template, which hands them to Custom. The start value is read when the tween is
 * captured, not when the factory is called, so a change made in between is what it starts from.
 * Each step then blends start and target and writes the result through the setter.
 */
#include "engine/tween_ui.hpp"

namespace engine::tween {

namespace {
float BlendFloat(const float& a, const float& b, float t) { return a + (b - a) * t; }

// Reads and writes one property of a live component.
template <class C, class T, class Get, class Set, class Blend>
Tween PropertyTween(C& c, Get get, Set set, const T& to, float duration, Blend blend) {
  // The callbacks outlive this call, so they hold a Ref, which reads as null once the component is
  // gone.
  Ref<C> ref(&c);
  return Custom<T>(
      c.gameObject().world(), c.id(),
      [ref, get]() -> T {
        C* p = ref.get();
        return p ? get(*p) : T{};
      },
      [ref, set](const T& v) {
        if (C* p = ref.get()) set(*p, v);
      },
      to, duration, blend);
}
}  // namespace

// Writes alpha too, so while a Fade runs on the same graphic, the tween made later decides the
// alpha each step.
Tween ToColor(Graphic& g, const Color& to, float duration) {
  return PropertyTween(
      g, [](Graphic& p) { return p.color; }, [](Graphic& p, const Color& v) { p.color = v; }, to, duration,
      [](const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); });
}

Tween Fade(Graphic& g, float alpha, float duration) {
  return PropertyTween(
      g, [](Graphic& p) { return p.color.a; }, [](Graphic& p, const float& v) { p.color.a = v; }, alpha, duration,
      BlendFloat);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
  return PropertyTween(
      group, [](CanvasGroup& p) { return p.alpha; }, [](CanvasGroup& p, const float& v) { p.alpha = v; }, alpha,
      duration, BlendFloat);
}

Tween FillAmount(Image& image, float to, float duration) {
  return PropertyTween(
      image, [](Image& p) { return p.fillAmount(); }, [](Image& p, const float& v) { p.SetFillAmount(v); }, to,
      duration, BlendFloat);
}

// The setter clamps to 0..1: a tween from 0 to 2 reaches the edge at half the eased progress and
// rests there.
Tween HorizontalNormalizedPos(ScrollRect& scroll, float to, float duration) {
  return PropertyTween(
      scroll, [](ScrollRect& p) { return p.horizontalNormalizedPosition(); },
      [](ScrollRect& p, const float& v) { p.SetHorizontalNormalizedPosition(v); }, to, duration, BlendFloat);
}

Tween VerticalNormalizedPos(ScrollRect& scroll, float to, float duration) {
  return PropertyTween(
      scroll, [](ScrollRect& p) { return p.verticalNormalizedPosition(); },
      [](ScrollRect& p, const float& v) { p.SetVerticalNormalizedPosition(v); }, to, duration, BlendFloat);
}

Tween NormalizedPos(ScrollRect& scroll, const Vec2& to, float duration) {
  return PropertyTween(
      scroll, [](ScrollRect& p) { return p.normalizedPosition(); },
      [](ScrollRect& p, const Vec2& v) { p.SetNormalizedPosition(v); }, to, duration,
      [](const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; });
}

}  // namespace engine::tween
