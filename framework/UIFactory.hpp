/*
 * Fixes the BaseFactory path to Prefabs/UI/ and adds no behaviour.
 */
#pragma once
#include "framework/BaseFactory.hpp"

class UIFactory : public BaseFactory {
 public:
  UIFactory() : BaseFactory("Prefabs/UI/") {}
};
