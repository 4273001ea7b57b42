/*
 * Creates the UI facade together with its first scene state, and returns the scene's panel objects
 * to the panel factory. The dictionary is emptied only after the loop that hands its objects back.
 */
#include "framework/UIManager.hpp"

#include "engine/log.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"

UIManager::UIManager() : mGameManager(GameManager::Instance) {
  mUIFacade = std::make_unique<UIFacade>(this);
  mUIFacade->currentSceneState = std::make_unique<StartLoadSceneState>(mUIFacade.get());
  GameTrace::Note("UIManager made, scene state StartLoadSceneState");
}

UIManager::~UIManager() = default;

void UIManager::PushUIPanel(std::string_view uiPanelName, engine::GameObject* uiPanelGo) {
  // Without a GameManager the hand-back is skipped, yet ClearDict still drops its entry.
  if (GameManager* gm = GameManager::Instance) gm->PushGameObjectToFactory(FactoryType::UIPanelFactory, uiPanelName, uiPanelGo);
}

void UIManager::ClearDict() {
  // The factory knows a panel by its template's name: the object's name without the "(Clone)"
  // the engine appended.
  constexpr size_t kCloneSuffix = 7;
  for (const auto& [name, ref] : currentScenePanelDict) {
    engine::GameObject* go = ref.get();
    if (!go) continue;
    const std::string& objectName = go->name();
    if (objectName.size() < kCloneSuffix) {
      engine::log::Warning("panel object {} of {} has a name too short to strip; handed back as it is", objectName,
                           name);
      PushUIPanel(objectName, go);
      continue;
    }
    // An object named "ShopPanel(Clone)" has 16 characters; cutting 7 leaves "ShopPanel", the name
    // the factory expects.
    PushUIPanel(std::string_view(objectName).substr(0, objectName.size() - kCloneSuffix), go);
  }
  currentScenePanelDict.Clear();
}
