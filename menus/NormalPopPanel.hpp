#pragma once
// The game's one yes-or-no question box. Made on first use under the UI canvas, then shown and
// hidden; each show wires the buttons to the newest callback only. The canvas outlives scene
// loads, so the pop-up is destroyed when the active scene changes and the next use builds a
// fresh one from its template.
#include <functional>
#include <string>

#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace engine {
class Resources;
}

class NormalPopPanel : public engine::Component {
 public:
  using ClickCallback = std::function<void(bool)>;

  static engine::Ref<NormalPopPanel> m_instace;

  engine::Ref<engine::Text> des;
  engine::Ref<engine::Button> SureBtn;
  engine::Ref<engine::Button> CancelBtn;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<engine::Transform> PopBg;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // The single pop-up, made inactive through InitPop when there is none.
  static NormalPopPanel& instance();
  static void InitPop();

  // The battle-start question, with the choice not to be asked again.
  void ShowZanCunPanel(std::string des, ClickCallback clickCallback);
  // The battle-exit question, without it.
  void ShowNormalPanel(std::string des, ClickCallback clickCallback);

 private:
  enum class Answer { Sure, Cancel, Close };

  // Wires the buttons to this callback alone and plays the opening.
  void Show(bool normal, ClickCallback clickCallback);
  void OnZanCun(Answer answer, ClickCallback callback);
  void OnNormal(Answer answer, ClickCallback callback);
  void StartScaling();
  void StartFade();

  engine::Tween scaleTween_;
  engine::Tween fadeTween_;
  bool isClosing_ = false;
};

// The pop-up's object template, "Prefabs/UIPanel/NormalPopPanel".
void RegisterNormalPopPanelTemplate(engine::Resources& resources);
