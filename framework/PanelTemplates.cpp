/*
 * Registers builders for the fade mask, the floating tip and a simple panel for each name in
 * MainSceneState::PanelNames. A builder copies its settings into a StandInPanel, whose InitPanel
 * applies them later. EnterBuiltPanel recognises such a panel by its type and declines to open it.
 */
#include "framework/PanelTemplates.hpp"

#include <string>

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/SceneStates.hpp"
#include "framework/UIFacade.hpp"

// The order matters: the move under the hub comes first, because first and last place count among
// the siblings of the new parent.
void StandInPanel::InitPanel() {
  if (hubTab) {
    engine::Transform* parent = transform().parent();
    // The hub is looked up under this panel's own parent, so it must already be there; if it
    // isn't, the tab stays where it is.
    if (engine::Transform* hub = parent ? parent->Find("MainPlaneCopyWithQuillaroPlane(Clone)") : nullptr)
      transform().SetParent(hub, true);
  }
  if (placeOnInit == Place::First) transform().SetAsFirstSibling();
  if (placeOnInit == Place::Last) transform().SetAsLastSibling();
  if (hideOnInit) gameObject().SetActive(false);
}

void StandInPanel::EnterPanel() {
  transform().SetAsLastSibling();
  gameObject().SetActive(true);
}

void StandInPanel::ExitPanel() { gameObject().SetActive(false); }

// A null facade, an unknown name and a StandInPanel all give false. True means that EnterPanel was
// called.
bool EnterBuiltPanel(UIFacade* ui, std::string_view name) {
  IBasePanel* panel = ui ? ui->GetPanel(name) : nullptr;
  if (!panel || dynamic_cast<StandInPanel*>(panel)) {
    engine::log::Info("the panel {} is not built yet; nothing opens", name);
    return false;
  }
  panel->EnterPanel();
  return true;
}

namespace {

void BuildMask(engine::GameObject& root) {
  engine::RectOf(root).Stretch();
  // Transparent until a fade; it takes the touches while it is up.
  root.AddComponent<engine::Image>().color = {0, 0, 0, 0};
  // Starts hidden and lets touches through to the mask behind it.
  engine::GameObject& effect = root.world().CreateObject("Effect", &root.transform());
  engine::RectOf(effect).SetSizeDelta({200, 200});
  effect.AddComponent<engine::Image>().raycastTarget = false;
  effect.SetActive(false);
}

void BuildTip(engine::GameObject& root) {
  engine::RectOf(root).SetSizeDelta({800, 120});
  // A tip never takes a touch meant for what lies below it.
  root.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
  auto& bg = root.AddComponent<engine::Image>();
  bg.color = {0, 0, 0, 0.6f};
  bg.raycastTarget = false;
  engine::GameObject& label = root.world().CreateObject("Text", &root.transform());
  // Leaves 40 units of the tip's width and 20 of its height free around the text.
  engine::RectOf(label).SetSizeDelta({760, 100});
  auto& text = label.AddComponent<engine::Text>();
  text.fontSize = 40;
  text.raycastTarget = false;
}

// One row of exceptions to the default, which is hidden, in unchanged order and not a hub tab.
struct StandIn {
  const char* name;
  bool hideOnInit;
  StandInPanel::Place place;
  bool hubTab = false;
};

// Returns null for a name without a row. The table is static, so the returned pointer stays valid.
const StandIn* FindStandIn(const std::string& name) {
  using P = StandInPanel::Place;
  static const StandIn table[] = {
      {"DesertBattlePlane", true, P::Keep},         {"ThreeChancePlane", true, P::Keep},
      {"GameEndPlane", true, P::First},             {"MainToBattlePlane", true, P::Keep, true},
      {"MainPlaneCopyWithQuillaroPlane", false, P::Last}, {"DargModelPanel", true, P::Keep},
  };
  for (const StandIn& s : table)
    if (name == s.name) return &s;
  return nullptr;
}

}  // namespace

void RegisterUiTemplates(engine::Resources& res) {
  res.RegisterTemplate("Prefabs/UI/Img_Mask", BuildMask);
  res.RegisterTemplate("Prefabs/GamePrefabs/stringTip", BuildTip);
  for (const std::string& name : MainSceneState::PanelNames()) {
    // A panel without a row starts hidden and keeps its place.
    const StandIn* s = FindStandIn(name);
    bool hide = s ? s->hideOnInit : true;
    StandInPanel::Place place = s ? s->place : StandInPanel::Place::Keep;
    bool tab = s && s->hubTab;
    // The settings are captured by value because the builder runs after this loop has ended. With
    // the row for GameEndPlane, it would build a panel that goes first among its siblings and
    // hides.
    res.RegisterTemplate("Prefabs/UIPanel/" + name, [hide, place, tab](engine::GameObject& root) {
      engine::RectOf(root).Stretch();
      auto& panel = root.AddComponent<StandInPanel>();
      panel.hideOnInit = hide;
      panel.placeOnInit = place;
      panel.hubTab = tab;
    });
  }
}
