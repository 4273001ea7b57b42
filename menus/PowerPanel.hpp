#pragma once
// The power pop-up opened from the hub's power "+": 100 diamonds or one rewarded video buy 10
// power, each at most five times a server day. It destroys itself when it closes, so every
// opening is a fresh copy of its template.
#include "engine/datetime.hpp"
#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace engine {
class Resources;
}

class PowerPanel : public engine::Component {
 public:
  static constexpr int kDailyLimit = 5;
  static constexpr int kDiamondPrice = 100;
  static constexpr int kPowerPerTopUp = 10;

  engine::Ref<engine::Transform> parent;
  engine::Ref<engine::Button> GetOne;
  engine::Ref<engine::Button> GetTwo;
  engine::Ref<engine::Button> Close;
  engine::Ref<engine::Text> TextOne;
  engine::Ref<engine::Text> TextTwo;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::DateTime powerTime;
  engine::DateTime time;

  // The opening: fade in, read the counters' day, wire the buttons, draw the counts.
  void OnStart() override;
  // The day check, once per physics step: a new server day empties both counters.
  void FixedUpdate();

  void OnClickGetOne();
  void OnClickGetTwo();
  void CloseClick();

 private:
  // Scales `scaled` to half size and destroys the pop-up when that ends; only the first call
  // counts, so a click landing during the animation neither grants nor closes again.
  void CloseAnimation(engine::Transform& scaled);

  engine::Tween fadeIn;
  bool isClosing = false;
};

// The pop-up's object template, "Prefabs/UIPanel/PowerPanel".
void RegisterPowerPanelTemplate(engine::Resources& resources);
