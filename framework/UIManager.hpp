#pragma once
// Owns the UI hub and the panel objects of the current scene by name.
#include <memory>
#include <string_view>

#include "engine/world.hpp"
#include "framework/IBasePanel.hpp"
#include "framework/UIFacade.hpp"

class GameManager;

class UIManager {
 public:
  UIManager();
  ~UIManager();

  std::unique_ptr<UIFacade> mUIFacade;
  // The created panel objects, in registration order.
  PanelDict<engine::Ref<engine::GameObject>> currentScenePanelDict;
  GameManager* mGameManager;

  void PushUIPanel(std::string_view uiPanelName, engine::GameObject* uiPanelGo);
  void ClearDict();
};
