#pragma once
// The scene states of the UI hub: the start scene's and the main scene's.
#include <string>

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
  void EnterScene() override {}
  void ExitScene() override {}

 protected:
  UIFacade* mUIFacade;
};

class StartLoadSceneState : public BaseSceneState {
 public:
  using BaseSceneState::BaseSceneState;
  const char* Name() const override { return "StartLoadSceneState"; }
};

class MainSceneState : public BaseSceneState {
 public:
  using BaseSceneState::BaseSceneState;
  const char* Name() const override { return "MainSceneState"; }
};
