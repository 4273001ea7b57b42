#pragma once
// The small pieces the menus' object templates are built from.
#include <string>
#include <utility>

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

}  // namespace menu_templates
