#pragma once
// The older front end's panels: a title panel that slides away to its neighbours, a settings
// panel with statistics, the music and effect switches and a reset, and an empty loading panel.
// They live like every registered panel and reach each other by name, but no scene state
// registers them and nothing fills GameManager::playerManager, so the running game never shows
// them.
#include <array>
#include <vector>

#include "engine/animator.hpp"
#include "engine/resources.hpp"
#include "engine/tween.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class MainPanel : public BasePanel {
 public:
  engine::Ref<engine::Animator> carrotAnimator;
  engine::Ref<engine::Transform> monsterTrans;
  engine::Ref<engine::Transform> cloudTrans;
  // 0 slides out to the right (x 1920), 1 to the left (x -1920).
  std::array<engine::Tween, 2> mainPanelTween;
  engine::Tween exitTween;

  void OnCreate() override;
  void EnterPanel() override;
  void ExitPanel() override;
  void PlayUITween();
  void MoveToRight();
  void MoveToLeft();
  void ToBossModelScene();
  void ToMonsterNestScene();
  void ExitGame();

 private:
  void EnterByName(const char* name);
  bool exitChosen_ = false;
};

class SetPanel : public BasePanel {
 public:
  engine::Ref<engine::GameObject> optionPageGo;
  engine::Ref<engine::GameObject> statisticsPanelGo;
  engine::Ref<engine::GameObject> producerPanel;
  engine::Ref<engine::GameObject> panel_ResetGo;
  engine::Tween setPanelTween;
  bool playBGMusic = true;
  bool playEffectMusic = true;
  // 0 effects on, 1 effects off, 2 music on, 3 music off.
  std::vector<const engine::Sprite*> btnSprites;
  engine::Ref<engine::Image> img_Btn_EffectAudio;
  engine::Ref<engine::Image> img_Btn_BGVideo;
  std::vector<engine::Ref<engine::Text>> statisticesTexts;

  void OnCreate() override;
  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
  void MoveToCneter();
  void ShowOptionPage();
  void ShowStatisticsPage();
  void ShowStatistics();
  void ShowProducerPage();
  void CloseOrOpenBGMusic();
  void CloseOrOpenEffectMusic();
  void ShowResetPanel();
  void CloseResetPanel();
  void ResetGame();

 private:
  void ButtonSound();
};

class GameLoadPanel : public BasePanel {
 public:
  void InitPanel() override;
  void EnterPanel() override;
};

// "Prefabs/UIPanel/MainPanel", ".../SetPanel" and ".../GameLoadPanel".
void RegisterLegacyPanelTemplates(engine::Resources& resources);
