#pragma once
// The small pieces the menus' object templates are built from.
#include <string>
#include <utility>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace menu_templates {

// A child with a rectangle of the given size at the given anchored position.
inline engine::GameObject& Child(engine::GameObject& parent, std::string name, engine::Vec2 size, engine::Vec2 pos) {
  engine::GameObject& go = parent.world().CreateObject(std::move(name), &parent.transform());
  engine::RectTransform& rect = engine::RectOf(go);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(pos);
  return go;
}

// A picture that never takes a touch.
inline engine::Image& Picture(engine::GameObject& go, engine::Color color) {
  auto& image = go.AddComponent<engine::Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

// A text that never takes a touch.
inline engine::Text& Label(engine::GameObject& go, std::string text, int fontSize) {
  auto& label = go.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.raycastTarget = false;
  return label;
}

// A coloured button with an optional caption in its child "Label".
inline engine::Button& LabelledButton(engine::GameObject& parent, std::string name, engine::Vec2 size, engine::Vec2 pos,
                                      std::string caption = "", engine::Color color = {0.9f, 0.6f, 0.2f, 1}) {
  engine::GameObject& go = Child(parent, std::move(name), size, pos);
  go.AddComponent<engine::Image>().color = color;
  if (!caption.empty()) Label(Child(go, "Label", size, {0, 0}), std::move(caption), 40);
  return go.AddComponent<engine::Button>();
}

}  // namespace menu_templates
