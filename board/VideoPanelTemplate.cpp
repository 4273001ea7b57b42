// The video offer's object template: a dark blocker over the whole screen, so touches never reach
// the build phase below, and the box with the title, the offered picture, the question, the watch
// button and the corner cross. Laid out for the 1290 x 2796 portrait screen.
#include <string>

#include "board/VideoPanel.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

void BuildVideoPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<VideoPanel>();

  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};

  GameObject& box = Child(root, "Bg", {1000, 1100}, {0, 0});
  box.AddComponent<engine::Image>().color = {0.95f, 0.88f, 0.7f, 1};
  panel.Title = &Label(Child(box, "Title", {800, 100}, {0, 450}), "", 64);
  panel.ShowImage = &Picture(Child(box, "ShowImage", {220, 220}, {0, 160}), engine::Color::white());
  panel.Des = &Label(Child(box, "Des", {860, 160}, {0, -120}), "", 48);

  GameObject& get = Child(box, "GetBtn", {420, 140}, {0, -380});
  get.AddComponent<engine::Image>().color = {0.3f, 0.8f, 0.3f, 1};
  Label(Child(get, "Text", {380, 100}, {0, 0}), "免费获取", 48);
  panel.GetBtn = &get.AddComponent<engine::Button>();

  GameObject& close = Child(box, "CloseBtn", {110, 110}, {430, 490});
  close.AddComponent<engine::Image>().color = {0.8f, 0.25f, 0.2f, 1};
  Label(Child(close, "Text", {80, 80}, {0, 0}), "X", 56);
  panel.CloseBtn = &close.AddComponent<engine::Button>();
  // It plays its own close sound.
  close.SetTag("remBut");
}

}  // namespace

void RegisterVideoPanelTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UI/VideoPanel", BuildVideoPanel);
}
