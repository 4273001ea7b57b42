#pragma once
// The UI hub: owns the facade, which owns the current and last scene states.
#include <memory>

#include "framework/SceneStates.hpp"

class UIManager;

class UIFacade {
 public:
  explicit UIFacade(UIManager* uiManager);
  UIManager* mUIManager;
  std::unique_ptr<IBaseSceneState> currentSceneState;
  std::unique_ptr<IBaseSceneState> lastSceneState;
  void ChangeSceneState(std::unique_ptr<IBaseSceneState> baseSceneState);
};

class UIManager {
 public:
  UIManager();
  std::unique_ptr<UIFacade> mUIFacade;
};
