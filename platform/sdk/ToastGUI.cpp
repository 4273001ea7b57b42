/*
 * Times a toast and works out where its background and text go. ShowToast stores the text, has
 * LayOut measure it and restarts the clock, which OnUpdate advances until the toast ends. OnCreate
 * has to run first, because LayOut measures with the label made there.
 */
#include "platform/sdk/ToastGUI.hpp"

#include <algorithm>

#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "platform/sdk/KorvaneSdk.hpp"

namespace Korvane {

ToastGUI& ToastGUI::Instance() {
  if (ToastGUI* t = _instance.get()) return *t;
  std::lock_guard<std::mutex> lock(_lock);
  if (!_instance) {
    engine::World& world = engine::World::Current();
    engine::GameObject& go = world.CreateObject("KORVANE_TOAST_GUI");
    world.DontDestroyOnLoad(&go);
    _instance = &go.AddComponent<ToastGUI>();
  }
  return *_instance.get();
}

void ToastGUI::OnCreate() {
  TextureBg = gameObject().world().resources().LoadSprite(kBackgroundPath);
  // The label measures the text; nothing draws it but the toast itself.
  engine::GameObject& label = gameObject().world().CreateObject("Label", &transform());
  engine::RectOf(label);
  label_ = &label.AddComponent<engine::Text>();
  label_->wrap = false;
  label_->raycastTarget = false;
  label_->color = {1, 1, 1, 1};
}

int ToastGUI::ShowToast(const std::string& content, float duration) {
  TxtContent = content;
  LayOut();
  IsPlaying = true;
  PlayingTime = 0;
  Duration = duration;
  return ++PopUpID;
}

void ToastGUI::LayOut() {
  const engine::Screen& screen = engine::Screen::Of(gameObject().world());
  // Held between 600 and 1920: a 1000-wide screen gives 800, a 700-wide one gives 600 rather than
  // 560.
  const float bgWidth = std::clamp(float(screen.width()) * 0.8f, 600.0f, 1920.0f);
  engine::Text& measure = *label_.get();
  measure.text = TxtContent;
  float textWidth = 0;
  // The text must stay under 80% of the background, so below 640 on an 800-wide one. If no size
  // fits, the last one, 24, stays set.
  for (int size : FontSizeOptions) {
    measure.fontSize = size;
    textWidth = measure.preferredWidth() + 2 * kLabelInset;
    if (textWidth < bgWidth * 0.8f) break;
  }
  labelFontSize = measure.fontSize;
  const float textHeight = measure.preferredHeight() + 2 * kLabelInset;
  // Leaves 22 above and below the text, as both rectangles share a centre.
  const float bgHeight = textHeight + 44;
  const engine::Vec2 c = screen.center();
  RectBg = {c.x - bgWidth / 2, c.y - bgHeight / 2, bgWidth, bgHeight};
  RectLabel = {c.x - textWidth / 2, c.y - textHeight / 2, textWidth, textHeight};
}

void ToastGUI::OnUpdate() {
  if (!IsPlaying) return;
  // Unscaled time lets the toast run out even while game time is slowed or stopped.
  PlayingTime += gameObject().world().time().unscaledDeltaTime;
  if (PlayingTime > Duration) IsPlaying = false;
}

int SdkToast::Toast(const std::string& text, bool blocksRaycasts, float duration) {
  return KorvaneSdk::Instance().ShowToast(text, blocksRaycasts, duration);
}

void RegisterSdkResources(engine::Resources& res) { res.RegisterSprite(ToastGUI::kBackgroundPath); }

}  // namespace Korvane
