#pragma once
// The UI's object templates: the fade mask, the floating tip, and a minimal template for every
// panel of the main scene, so that the hub opens before the real panels exist. A panel's own
// template, registered later under the same path, takes the place of its minimal one.
#include <string_view>

#include "framework/BasePanel.hpp"

namespace engine {
class Resources;
}

// The panel of a minimal template: it does what the hub needs of every panel, and no more.
class StandInPanel : public BasePanel {
 public:
  enum class Place { Keep, First, Last };
  bool hideOnInit = false;
  Place placeOnInit = Place::Keep;
  // A hub tab: it moves under the hub, whose toggles then show and hide it.
  bool hubTab = false;

  void InitPanel() override;
  // Shows itself above its siblings.
  void EnterPanel() override;
  void ExitPanel() override;
};

void RegisterUiTemplates(engine::Resources& resources);

class UIFacade;
// Enters the panel registered under that name. A panel still on its minimal template, or none,
// is not entered: that is logged and false is returned.
bool EnterBuiltPanel(UIFacade* ui, std::string_view name);
