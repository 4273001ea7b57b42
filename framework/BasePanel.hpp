#pragma once
// The base of every registered panel: empty life-cycle operations and the hub it reaches the
// other panels through.
#include "engine/world.hpp"
#include "framework/IBasePanel.hpp"

class UIFacade;

class BasePanel : public engine::Component, public IBasePanel {
 public:
  UIFacade* mUIFacade = nullptr;

  void EnterPanel() override {}
  void ExitPanel() override {}
  void InitPanel() override {}
  void UpdatePanel() override {}
  // Subclasses that add to it call this first.
  void OnCreate() override;
};
