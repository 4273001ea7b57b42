#pragma once
// The settings pop-up, opened from the battle tab and from the battle screen: the music and
// sound-effect volumes, the vibration and merge-lightning switches, the platform's more-games
// page. Changes act at once and are saved when it closes. A new copy is made with every load of
// the main scene, and its creation puts the stored volumes on the audio sources.
#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

namespace engine {
class Resources;
}

class SettingPanel : public BasePanel {
 public:
  engine::Ref<engine::Slider> MusicSlider;
  engine::Ref<engine::Slider> AudioSlider;
  engine::Ref<engine::Button> ZDOpenBtn;
  engine::Ref<engine::Button> ZDCloseBtn;
  engine::Ref<engine::Button> HeChengOpenBtn;
  engine::Ref<engine::Button> HeChengCloseBtn;
  engine::Ref<engine::Button> MoreGame;
  engine::Ref<engine::Button> CloseBtn;

  void InitPanel() override;
  void EnterPanel() override;

  void MusicValueChange(float v);
  void AudioValueChange(float v);
  void ZDOpenBtnClick();
  void ZDCloseBtnClick();
  void HeChengOpenBtnClick();
  void HeChengCloseBtnClick();
  void MoreGameClick();
  void CloseBtnClick();

 private:
  // Opened over a battle rather than over the battle tab.
  bool OverBattle() const;
  // The opening or closing scale; a new one ends the one before, so a close never hides a
  // panel opened again meanwhile.
  engine::Tween scaling_;
};

// "Prefabs/UIPanel/SettingPanel".
void RegisterSettingPanelTemplate(engine::Resources& resources);
