#pragma once
// Templates are looked up once per name, misses included; every request makes a new object and
// a returned object is destroyed, never handed out again.
#include <map>
#include <stack>
#include <string>
#include <string_view>

#include "engine/resources.hpp"
#include "framework/IBaseFactory.hpp"

class BaseFactory : public IBaseFactory {
 public:
  engine::GameObject* GetItem(std::string_view itemName) override;
  engine::GameObject* GetItem(std::string_view itemName, engine::Transform* parent) override;
  void PushItem(std::string_view itemName, engine::GameObject* item) override;

 protected:
  explicit BaseFactory(std::string loadPath) : loadPath(std::move(loadPath)) {}
  const engine::Template* GetResource(std::string_view itemName);

  std::map<std::string, const engine::Template*, std::less<>> factoryDict;
  // An entry per name created at least once; nothing is ever put on the stacks.
  std::map<std::string, std::stack<engine::GameObject*>, std::less<>> objectPoolDict;
  std::string loadPath;
};
