/*
 * Runs start-up in two strands that meet in isFinishDataInit. OnCreate starts the AddRes routine,
 * then checks the tables and loads the records; the data callback runs LoadSceneAsync, which sets
 * the flag and activates the root object. AddRes waits for that flag before it asks for the main
 * scene state.
 */
#include "framework/StartLoadPanel.hpp"

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/SceneStates.hpp"
#include "framework/Singleton.hpp"
#include "framework/UIManager.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

void StartLoadPanel::OnCreate() {
  StartRoutine(AddRes());
  Singleton<GameSDKManager>::Instance().KorvaneInit({}, {}, {}, {});
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // Checked before the callback is set and the records are read, so broken tables never lead to a
  // load.
  if (!dm->tableProblems.empty()) {
    refused = true;
    engine::log::Error("start-up stops: the shipped tables have {} problem(s), the first: {}", dm->tableProblems.size(),
                       dm->tableProblems.front());
    GameTrace::Note("start-up refused: broken tables");
    return;
  }
  // The manager outlives the start scene; a late call must not reach a destroyed panel.
  dm->getDataSuccess = [self = engine::Ref<StartLoadPanel>(this)] {
    if (StartLoadPanel* panel = self.get()) panel->LoadSceneAsync();
  };
  // The callback must already be set here, so that a load finishing inside this call still finds
  // it.
  try {
    dm->GetAllData();
  } catch (const engine::StoreError& e) {
    // Playing on with defaults would overwrite the saved progress at the first save.
    refused = true;
    engine::log::Error("start-up stops: the stored settings cannot be read ({})", e.what());
    GameTrace::Note("start-up refused: unreadable store");
    return;
  } catch (const StartUpWriteRefused& e) {
    refused = true;
    engine::log::Error("start-up stops: {}", e.what());
    GameTrace::Note("start-up refused: a needed write failed");
    return;
  }
  // The root stopped start-up itself and said why.
  if (!GameManager::Instance) {
    refused = true;
    return;
  }
  TDAnalyticsManager::instance().Game_Start_Loading2(20);
  TDAnalyticsManager::instance().TrackEvent("Login", {{"accountId", dm->playerData.playerID.value_or("")}});
}

void StartLoadPanel::LoadSceneAsync() {
  isFinishDataInit = true;
  GameTrace::Note("data ready");
  if (GameManager* gm = gameManager.get()) gm->gameObject().SetActive(true);
}

engine::Routine StartLoadPanel::AddRes() {
  float time = 0;
  co_await engine::WaitEndOfFrame{};
  auto& clock = engine::World::Current().time();
  for (;;) {
    time += clock.deltaTime;
    if (time >= 0.6f) break;
    co_await engine::WaitEndOfFrame{};
  }
  // The first 0.6 s pass regardless of the data; the rest up to 1.0 s counts only frames where the
  // data is ready. If the sum reached 0.65, another 0.35 s must pass after that. When the data
  // never arrives, the loop keeps waiting and no scene change is requested.
  while (time < 1.0f) {
    co_await engine::WaitEndOfFrame{};
    if (isFinishDataInit) time += clock.deltaTime;
  }
  GameManager* gm = gameManager.get();
  if (gm && gm->uiManager) gm->uiManager->mUIFacade->ChangeSceneState(std::make_unique<MainSceneState>(gm->uiManager->mUIFacade.get()));
}
