/*
 * Moves the UI between scenes by filling and clearing the facade's panels and requesting scene
 * loads. Entering the main state registers panel names, initialises them, adds click sounds and
 * then opens the hub. Leaving the start or main state clears the panels before the main scene is
 * requested. The states borrow the facade pointer and use it unchecked, so it must outlive them.
 */
#include "framework/SceneStates.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_input.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/SceneIndex.hpp"
#include "framework/UIManager.hpp"

void BaseSceneState::EnterScene() { mUIFacade->InitDict(); }
void BaseSceneState::ExitScene() { mUIFacade->ClearDict(); }

void StartLoadSceneState::EnterScene() { mUIFacade->InitDict(); }

void StartLoadSceneState::ExitScene() {
  mUIFacade->ClearDict();
  GameTrace::Note("scene 1 load requested");
  engine::World::Current().LoadScene(game::kMainScene, engine::LoadSceneMode::Single);
}

// The list is built once, on the first call, and then shared by reference. It must keep
// "MainPlaneCopyWithQuillaroPlane", because EnterScene fetches that panel as the hub.
const std::vector<std::string>& MainSceneState::PanelNames() {
  static const std::vector<std::string> names = {
      "CeBianlanGuangGaoPlane", "CreateShortCutPanel", "TowerDetailenInfoPlane",
      "DesertBattlePlane",      "ThreeChancePlane",    "OnlineRewardsPlane",
      "GameEndPlane",           "MainToBattlePlane",   "DailyCheckInPlane",
      "MainToBagPlane",         "MainToShopPlane",     "MainToActivityPlane",
      "MainPlaneCopyWithQuillaroPlane", "DargModelPanel", "BattleTowerDetail",
      "SettingPanel",           "RankingPlane",        "MoreGamePanel",
      "ShareFriendsPanel"};
  return names;
}

void MainSceneState::EnterScene() {
  GameTrace::Note("MainSceneState enters");
  // Registration has to precede InitDict, which works on the registered panels. The first trace
  // counts the manager's dictionary and the later one the facade's, so comparing them shows how
  // many panels came through.
  for (const std::string& name : PanelNames()) mUIFacade->AddPanelToDict(name);
  GameTrace::Note(fmt::format("{} panels registered", mUIFacade->mUIManager->currentScenePanelDict.size()));
  if (GameController* gc = GameController::Instance) gc->PlayBGMusic("4局外背景音乐");
  // A side scene may have switched these off.
  if (engine::Transform* canvas = mUIFacade->canvasTransform.get()) canvas->gameObject().SetActive(true);
  // Each of these objects is optional; a missing one is passed over so that the panels still open.
  if (GameManager* gm = GameManager::Instance) {
    if (engine::EventSystem* es = gm->eventSystem.get()) es->SetEnabled(true);
    if (engine::AudioListener* listener = gm->audioListener.get()) listener->SetEnabled(true);
  }
  mUIFacade->InitDict();
  GameTrace::Note(fmt::format("{} panels initialised", mUIFacade->currentScenePanelDict.size()));
  // Comes after InitDict because it searches the world for buttons that exist at this moment.
  // Buttons created later get no click sound from this call.
  SetButtonMusic();
  if (IBasePanel* hub = mUIFacade->GetPanel("MainPlaneCopyWithQuillaroPlane")) {
    hub->EnterPanel();
    GameTrace::Note("hub opened: MainPlaneCopyWithQuillaroPlane");
  } else {
    engine::log::Error("the main hub \"MainPlaneCopyWithQuillaroPlane\" is not registered; no panel opens");
  }
}

void MainSceneState::ExitScene() {
  mUIFacade->ClearDict();
  GameTrace::Note("scene 1 load requested");
  engine::World::Current().LoadScene(game::kMainScene, engine::LoadSceneMode::Single);
}

// Each call adds a listener to every button it picks, so a second call on the same buttons would
// play the sound twice per click.
void MainSceneState::SetButtonMusic() {
  int count = 0;
  for (engine::Button* button : engine::World::Current().FindObjectsOfType<engine::Button>()) {
    // Buttons with this tag go without the common click sound and are left out of the count.
    if (button->gameObject().CompareTag("remBut")) continue;
    button->onClick.AddListener(&MainSceneState::CreatMusic);
    ++count;
  }
  GameTrace::Note(fmt::format("click sound on {} buttons", count));
}

// Being static, the listener does not depend on the state object that registered it. The
// controller is looked up at each click, and without one the click is silent.
void MainSceneState::CreatMusic() {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("1按钮点击", 1);
}
