#pragma once
// The object factories: scene objects made from templates found by resource path.
#include <string_view>

#include "engine/world.hpp"

class IBaseFactory {
 public:
  virtual ~IBaseFactory() = default;
  virtual engine::GameObject* GetItem(std::string_view itemName) = 0;
  virtual engine::GameObject* GetItem(std::string_view itemName, engine::Transform* parent) = 0;
  virtual void PushItem(std::string_view itemName, engine::GameObject* item) = 0;
};
