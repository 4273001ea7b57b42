#pragma once
// The more-games panel: small extra games that ship as side scenes. An entry stays locked until
// its number of rewarded videos has been watched (counted per entry in OtherGameData); an
// unlocked one loads its scene over the hidden main scene, whose back button reloads the main
// scene.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

namespace engine {
class Resources;
}

class MoreGameItem : public engine::Component {
 public:
  int id = 0;
  int UnlockVedioNum = 0;
  int LookNum = 0;
  std::string sceneName;
  engine::Ref<engine::Text> gameName;
  engine::Ref<engine::Text> vedioNum;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> goBtn;

  void OnStart() override;
  // The counter "watched/needed" while locked; hidden once unlocked.
  void Init();
  void goBtnClick();

 private:
  bool videoOut_ = false;
};

class MoreGamePanel : public BasePanel {
 public:
  std::vector<engine::Ref<MoreGameItem>> moreGameItems;
  engine::Ref<engine::Button> closeBtn;

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
};

// The back button of a side scene: fades to black and reloads the main scene.
class DrawLineBut : public engine::Component {
 public:
  engine::Ref<engine::Button> back;
  engine::Ref<engine::Image> Unload;

  void OnStart() override;
  void Back();

 private:
  bool leaving_ = false;
};

// The build index of a side scene by name, or none.
std::optional<int> SideSceneIndex(std::string_view sceneName);
// The side scenes, registered with the world.
void RegisterSideScenes(engine::World& world);
// "Prefabs/UIPanel/MoreGamePanel".
void RegisterMoreGamePanelTemplate(engine::Resources& resources);
