/*
 * Fixes the BaseFactory path to Prefabs/UIPanel/ and adds no behaviour.
 */
#pragma once
#include "framework/BaseFactory.hpp"

class UIPanelFactory : public BaseFactory {
 public:
  UIPanelFactory() : BaseFactory("Prefabs/UIPanel/") {}
};
