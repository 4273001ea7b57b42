// The confirm pop-up's object template: a dark blocker over the whole screen, so touches never
// reach what lies below, and the box with the question, the two answers, the corner cross and
// the choice not to be asked again. Laid out for the 1290 x 2796 portrait screen.
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/NormalPopPanel.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

engine::Button& AnswerButton(GameObject& box, std::string name, std::string caption, Vec2 pos, engine::Color color) {
  GameObject& go = Child(box, std::move(name), {360, 140}, pos);
  go.AddComponent<engine::Image>().color = color;
  Label(Child(go, "Text", {320, 100}, {0, 0}), std::move(caption), 48);
  return go.AddComponent<engine::Button>();
}

void BuildNormalPopPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& pop = root.AddComponent<NormalPopPanel>();
  pop.canvasGroup = &root.AddComponent<engine::CanvasGroup>();

  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};

  GameObject& box = Child(root, "PopBg", {1000, 800}, {0, 0});
  box.AddComponent<engine::Image>().color = {0.95f, 0.88f, 0.7f, 1};
  pop.PopBg = &box.transform();
  Label(Child(box, "Title", {600, 100}, {0, 320}), "提示", 64);
  pop.des = &Label(Child(box, "des", {860, 260}, {0, 120}), "", 48);

  pop.SureBtn = &AnswerButton(box, "SureBtn", "确定", {220, -260}, {0.3f, 0.8f, 0.3f, 1});
  pop.CancelBtn = &AnswerButton(box, "CancelBtn", "取消", {-220, -260}, {0.6f, 0.6f, 0.6f, 1});

  GameObject& close = Child(box, "CloseBtn", {110, 110}, {430, 340});
  close.AddComponent<engine::Image>().color = {0.8f, 0.25f, 0.2f, 1};
  Label(Child(close, "Text", {80, 80}, {0, 0}), "X", 56);
  pop.CloseBtn = &close.AddComponent<engine::Button>();
  // It plays its own close sound.
  close.SetTag("remBut");

  // Off at first: the player is asked until choosing otherwise.
  GameObject& choice = Child(box, "toggle", {420, 80}, {0, -90});
  choice.AddComponent<engine::Image>().color = {1, 1, 1, 0};
  pop.toggle = &choice.AddComponent<engine::Toggle>();
  Picture(Child(choice, "Background", {60, 60}, {-170, 0}), {1, 1, 1, 1});
  Label(Child(choice, "Label", {320, 60}, {40, 0}), "不再提示", 40);
}

}  // namespace

void RegisterNormalPopPanelTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/NormalPopPanel", BuildNormalPopPanel);
}
