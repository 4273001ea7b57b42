#pragma once
// The scene states of the UI hub: which panels a scene has and what happens when it is entered
// and left. The start scene's state is only ever left; every later state is a main state, whose
// entry builds all the panels of the main scene afresh.
#include <string>
#include <vector>

class UIFacade;

class IBaseSceneState {
 public:
  virtual ~IBaseSceneState() = default;
  virtual void EnterScene() = 0;
  virtual void ExitScene() = 0;
  virtual const char* Name() const = 0;
};

class BaseSceneState : public IBaseSceneState {
 public:
  explicit BaseSceneState(UIFacade* uiFacade) : mUIFacade(uiFacade) {}
  void EnterScene() override;
  void ExitScene() override;

 protected:
  UIFacade* mUIFacade;
};

class StartLoadSceneState : public BaseSceneState {
 public:
  using BaseSceneState::BaseSceneState;
  void EnterScene() override;
  // Clears the panels and loads the main scene.
  void ExitScene() override;
  const char* Name() const override { return "StartLoadSceneState"; }
};

class MainSceneState : public BaseSceneState {
 public:
  using BaseSceneState::BaseSceneState;
  // The panels of the main scene, in registration order.
  static const std::vector<std::string>& PanelNames();
  // Registers the panels, plays the menu music, switches the UI back on, initialises the
  // panels, gives every button its click sound and opens the hub.
  void EnterScene() override;
  // Destroys every panel and loads the main scene again.
  void ExitScene() override;
  const char* Name() const override { return "MainSceneState"; }

  void SetButtonMusic();
  static void CreatMusic();
};
