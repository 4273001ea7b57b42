#pragma once
// The small pop-ups off the battle tab for the hosts' features: the first-share reward, the
// side-bar reward, the add-to-desktop prompt and the ranking panel. Each hides itself when
// created and draws itself on top when entered; the two rewards are granted once for good.
#include <vector>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

namespace engine {
class Resources;
}

class ShareFriendsPanel : public BasePanel {
 public:
  static constexpr int kDiamonds = 100;
  engine::Ref<engine::Button> ShareBtn;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::GameObject> RewardPar;

  void InitPanel() override;
  void EnterPanel() override;
  void ShareBtnClick();
  // The platform's answer to the share; the reward is granted only for a share that succeeded.
  void ShareCallback(bool succeed);
  void Close();
};

class CeBianlanGuangGaoPlane : public BasePanel {
 public:
  static constexpr int kDiamonds = 100;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Text> text;
  std::vector<engine::Ref<engine::Image>> images;
  engine::Ref<engine::Text> hideText;
  // Set in the template: the side-bar reward is on offer.
  bool isToGift = true;

  void InitPanel() override;
  void EnterPanel() override;
  void ToGuangGao();
  void Close();

 private:
  void ShowTaken();
};

class CreateShortCutPanel : public BasePanel {
 public:
  engine::Ref<engine::Button> GoCreatBtn;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::GameObject> changeParent;

  void InitPanel() override;
  void EnterPanel() override;
  void ClickCreatBtn();
  void Close();
};

class RankingPlane : public BasePanel {
 public:
  engine::Ref<engine::Button> close;

  void InitPanel() override;
  void EnterPanel() override;
  void SetButAction();
  void CloseThis();
};

// "Prefabs/UIPanel/ShareFriendsPanel", ".../CeBianlanGuangGaoPlane", ".../CreateShortCutPanel"
// and ".../RankingPlane".
void RegisterSidePanelTemplates(engine::Resources& resources);
