// The older front end's panel templates, laid out for a 1920-wide landscape screen as they were
// drawn: the title panel with its carrot, monster and cloud and its five buttons, the settings
// panel with its option, statistics, producer and reset pages, and the empty loading panel.
#include <string>

#include "engine/animator.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/LegacyPanels.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;

// The order matches the indices SetPanel uses in btnSprites: effects on, effects off, music on,
// music off. Reordering these paths would put the wrong picture on a switch.
const char* const kSprites[] = {"Pictures/SetPanel/Btn_EffectAudio_On", "Pictures/SetPanel/Btn_EffectAudio_Off",
                                "Pictures/SetPanel/Btn_BGAudio_On", "Pictures/SetPanel/Btn_BGAudio_Off"};

// Makes a child of the parent in the same world, then sets its size and position on its
// RectTransform. The other builders place their children through it.
GameObject& Node(GameObject& parent, std::string name, Vec2 size, Vec2 pos) {
  GameObject& go = parent.world().CreateObject(std::move(name), &parent.transform());
  engine::RectTransform& rect = engine::RectOf(go);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(pos);
  return go;
}

// Adds a label to an existing object. It is no raycast target, so a label on a button leaves the
// touch to the button beneath.
engine::Text& Words(GameObject& go, std::string text) {
  auto& label = go.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = 40;
  label.raycastTarget = false;
  return label;
}

// Builds a 240 by 100 button whose caption is its own object name, and binds the click to a method
// of the panel. The name is copied for the object first and moved into the caption afterwards, so
// the two steps can't be swapped. The listener holds the panel's address, so the panel component
// must be added before its buttons are bound.
template <class P>
engine::Button& Bound(GameObject& parent, std::string name, Vec2 pos, P& panel, void (P::*handler)()) {
  GameObject& go = Node(parent, name, {240, 100}, pos);
  go.AddComponent<engine::Image>();
  Words(Node(go, "Text", {220, 80}, {0, 0}), std::move(name));
  auto& button = go.AddComponent<engine::Button>();
  button.onClick.AddListener(&panel, handler);
  return button;
}

// The names Emp_Carrot, Img_Monster and Img_Cloud are the ones MainPanel::OnCreate looks up, and
// the children are made before the panel is added so that it can find them. Renaming one leaves
// that part without its animation, with no warning.
void BuildMainPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  root.AddComponent<engine::Image>().color = {0.5f, 0.8f, 1, 1};
  GameObject& carrot = Node(root, "Emp_Carrot", {300, 400}, {0, -100});
  // MainPanel plays this state by the same name, in OnCreate and on each EnterPanel.
  carrot.AddComponent<engine::Animator>().states = {"CarrotGrow"};
  Node(root, "Img_Monster", {200, 200}, {-600, 300}).AddComponent<engine::Image>().raycastTarget = false;
  Node(root, "Img_Cloud", {300, 150}, {-900, 400}).AddComponent<engine::Image>().raycastTarget = false;
  auto& panel = root.AddComponent<MainPanel>();
  Bound(root, "Btn_Set", {700, -400}, panel, &MainPanel::MoveToRight);
  Bound(root, "Btn_Help", {-700, -400}, panel, &MainPanel::MoveToLeft);
  Bound(root, "Btn_BossModel", {-200, -400}, panel, &MainPanel::ToBossModelScene);
  Bound(root, "Btn_MonsterNest", {200, -400}, panel, &MainPanel::ToMonsterNestScene);
  Bound(root, "Btn_Exit", {700, 400}, panel, &MainPanel::ExitGame);
}

// The page names and the paths of the two audio buttons under OptionPage must stay as
// SetPanel::OnCreate spells them.
void BuildSetPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  root.AddComponent<engine::Image>().color = {0.95f, 0.88f, 0.7f, 1};
  GameObject& option = Node(root, "OptionPage", {1200, 700}, {0, 0});
  GameObject& statistics = Node(root, "StatisticsPage", {1200, 700}, {0, 0});
  GameObject& producer = Node(root, "ProducerPage", {1200, 700}, {0, 0});
  Words(Node(producer, "Text", {1000, 100}, {0, 0}), "制作人员");
  GameObject& reset = Node(root, "Panel_Reset", {800, 400}, {0, 0});
  reset.AddComponent<engine::Image>().color = {0, 0, 0, 0.8f};
  auto& panel = root.AddComponent<SetPanel>();
  // Loads in the order of kSprites, so that the position in btnSprites tells which picture it is.
  for (const char* path : kSprites) panel.btnSprites.push_back(root.world().resources().LoadSprite(path));
  Bound(option, "Btn_EffectAudio", {-200, 0}, panel, &SetPanel::CloseOrOpenEffectMusic);
  Bound(option, "Btn_BGAudio", {200, 0}, panel, &SetPanel::CloseOrOpenBGMusic);
  Bound(option, "Btn_Reset", {0, -200}, panel, &SetPanel::ShowResetPanel);
  // Seven rows 90 apart, centred on zero: row 0 is at y 270, row 3 at 0 and row 6 at -270. Their
  // order is that of the values in SetPanel::ShowStatistics, which fills them by index and
  // replaces the "0".
  for (int i = 0; i < 7; ++i)
    panel.statisticesTexts.emplace_back(&Words(Node(statistics, "Statistic" + std::to_string(i + 1), {300, 60},
                                                    {200, 270 - 90.0f * float(i)}),
                                               "0"));
  Bound(reset, "Btn_Confirm", {-150, -100}, panel, &SetPanel::ResetGame);
  Bound(reset, "Btn_Cancel", {150, -100}, panel, &SetPanel::CloseResetPanel);
  Bound(root, "Btn_Option", {-400, 450}, panel, &SetPanel::ShowOptionPage);
  Bound(root, "Btn_Statistics", {0, 450}, panel, &SetPanel::ShowStatisticsPage);
  Bound(root, "Btn_Producer", {400, 450}, panel, &SetPanel::ShowProducerPage);
  Bound(root, "Btn_Return", {-800, 450}, panel, &SetPanel::ExitPanel);
  // Only the option page stays active, so the first ShowOptionPage finds it open and makes no
  // button sound.
  statistics.SetActive(false);
  producer.SetActive(false);
  reset.SetActive(false);
}

void BuildGameLoadPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  root.AddComponent<engine::Image>().color = {0, 0, 0, 1};
  root.AddComponent<GameLoadPanel>();
}

}  // namespace

// The sprites are registered here by path, and BuildSetPanel loads them by the same paths when a
// settings panel is built.
void RegisterLegacyPanelTemplates(engine::Resources& resources) {
  for (const char* path : kSprites) resources.RegisterSprite(path);
  resources.RegisterTemplate("Prefabs/UIPanel/MainPanel", BuildMainPanel);
  resources.RegisterTemplate("Prefabs/UIPanel/SetPanel", BuildSetPanel);
  resources.RegisterTemplate("Prefabs/UIPanel/GameLoadPanel", BuildGameLoadPanel);
}
