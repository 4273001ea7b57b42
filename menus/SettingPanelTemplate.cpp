// The settings pop-up's object template: a dark blocker over the screen and the dialog with the
// two volume sliders, the two switches (each a pair of buttons of which one shows), the
// more-games button and the close button. Laid out for the 1290 x 2796 portrait screen.
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/SettingPanel.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;

engine::Slider& VolumeSlider(GameObject& body, std::string name, std::string caption, float y) {
  Label(Child(body, name + "Label", {300, 80}, {-300, y}), std::move(caption), 44);
  GameObject& go = Child(body, std::move(name), {500, 60}, {130, y});
  go.AddComponent<engine::Image>().color = {0.55f, 0.45f, 0.3f, 1};
  auto& slider = go.AddComponent<engine::Slider>();
  // Full volume, as the sources start.
  slider.SetValueWithoutNotify(1);
  return slider;
}

engine::Button& SwitchButton(GameObject& body, std::string name, std::string caption, float y, engine::Color color) {
  GameObject& go = Child(body, std::move(name), {240, 100}, {250, y});
  // It plays its own click.
  go.SetTag("remBut");
  go.AddComponent<engine::Image>().color = color;
  Label(Child(go, "Text", {220, 80}, {0, 0}), std::move(caption), 40);
  return go.AddComponent<engine::Button>();
}

void BuildSettingPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<SettingPanel>();
  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};

  GameObject& body = Child(root, "Body", {1000, 1200}, {0, 0});
  body.AddComponent<engine::Image>().color = {0.95f, 0.88f, 0.7f, 1};
  Label(Child(body, "Title", {600, 100}, {0, 500}), "设置", 64);
  panel.MusicSlider = &VolumeSlider(body, "MusicSlider", "音乐", 300);
  panel.AudioSlider = &VolumeSlider(body, "AudioSlider", "音效", 150);

  const engine::Color on{0.3f, 0.8f, 0.3f, 1}, off{0.6f, 0.6f, 0.6f, 1};
  Label(Child(body, "ZDLabel", {300, 80}, {-300, 0}), "震动", 44);
  panel.ZDOpenBtn = &SwitchButton(body, "ZDOpenBtn", "开", 0, on);
  panel.ZDCloseBtn = &SwitchButton(body, "ZDCloseBtn", "关", 0, off);
  Label(Child(body, "HeChengLabel", {300, 80}, {-300, -150}), "合成闪电", 44);
  panel.HeChengOpenBtn = &SwitchButton(body, "HeChengOpenBtn", "开", -150, on);
  panel.HeChengCloseBtn = &SwitchButton(body, "HeChengCloseBtn", "关", -150, off);

  GameObject& more = Child(body, "MoreGame", {400, 120}, {0, -350});
  more.AddComponent<engine::Image>().color = {0.4f, 0.8f, 1, 1};
  Label(Child(more, "Text", {380, 100}, {0, 0}), "更多游戏", 44);
  panel.MoreGame = &more.AddComponent<engine::Button>();

  GameObject& close = Child(body, "CloseBtn", {110, 110}, {430, 540});
  // It plays its own closing sound.
  close.SetTag("remBut");
  close.AddComponent<engine::Image>().color = {0.8f, 0.25f, 0.2f, 1};
  Label(Child(close, "Text", {80, 80}, {0, 0}), "X", 56);
  panel.CloseBtn = &close.AddComponent<engine::Button>();
}

}  // namespace

void RegisterSettingPanelTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/SettingPanel", BuildSettingPanel);
}
