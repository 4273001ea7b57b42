#include "framework/UIManager.hpp"

#include <string>

#include "framework/GameTrace.hpp"

UIFacade::UIFacade(UIManager* uiManager) : mUIManager(uiManager) {}

void UIFacade::ChangeSceneState(std::unique_ptr<IBaseSceneState> baseSceneState) {
  // The mask fade and the scene load arrive with the panels; the request itself is the contract here.
  GameTrace::Note(std::string("scene state requested: ") + baseSceneState->Name());
  lastSceneState = std::move(currentSceneState);
  currentSceneState = std::move(baseSceneState);
}

UIManager::UIManager() : mUIFacade(std::make_unique<UIFacade>(this)) {
  mUIFacade->currentSceneState = std::make_unique<StartLoadSceneState>(mUIFacade.get());
  GameTrace::Note("UIManager made, scene state StartLoadSceneState");
}
