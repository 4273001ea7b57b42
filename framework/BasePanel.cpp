/*
 * Caches a non-owning pointer to the UI manager's facade, or leaves it null without a manager.
 */
#include "framework/BasePanel.hpp"

#include "framework/GameManager.hpp"
#include "framework/UIManager.hpp"

void BasePanel::OnCreate() {
  GameManager* gm = GameManager::Instance;
  if (gm && gm->uiManager) mUIFacade = gm->uiManager->mUIFacade.get();
}
