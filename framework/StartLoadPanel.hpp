#pragma once
// The loading screen of the start scene: starts the SDK, loads the save records, brings the root
// to life through the data-ready callback and, one second later, asks for the main scene state.
#include "engine/world.hpp"

class GameManager;

class StartLoadPanel : public engine::Component {
 public:
  engine::Ref<GameManager> gameManager;  // set in the editor
  bool isFinishDataInit = false;
  // Start-up stops before the records when the shipped tables are broken.
  bool refused = false;

  void OnCreate() override;
  void LoadSceneAsync();
  engine::Routine AddRes();
};
