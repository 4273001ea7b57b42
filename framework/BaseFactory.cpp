/*
 * Makes scene objects from templates named relative to loadPath. GetItem records the name, fetches
 * the template through GetResource and lets the GameManager create the object; PushItem later
 * checks that record before destroying what comes back.
 */
#include "framework/BaseFactory.hpp"

#include "engine/log.hpp"
#include "framework/GameManager.hpp"

const engine::Template* BaseFactory::GetResource(std::string_view itemName) {
  auto it = factoryDict.find(itemName);
  if (it != factoryDict.end()) return it->second;
  const engine::Template* itemGo = engine::World::Current().resources().LoadTemplate(loadPath + std::string(itemName));
  // A null result is stored too, so a missing template is searched for and warned about once, and
  // later requests return null from the map.
  factoryDict.emplace(std::string(itemName), itemGo);
  if (!itemGo) engine::log::Warning("{}获取为空", itemName);
  return itemGo;
}

engine::GameObject* BaseFactory::GetItem(std::string_view itemName) { return GetItem(itemName, nullptr); }

engine::GameObject* BaseFactory::GetItem(std::string_view itemName, engine::Transform* parent) {
  // Recorded before the lookup, so the name counts as known even when creation fails.
  if (objectPoolDict.find(itemName) == objectPoolDict.end()) objectPoolDict.emplace(std::string(itemName), std::stack<engine::GameObject*>());
  const engine::Template* itemGo = GetResource(itemName);
  engine::GameObject* item = nullptr;
  if (itemGo && GameManager::Instance) item = GameManager::Instance->CreateItem(itemGo, parent);
  if (!item) engine::log::Info("{} GetItem获取失败", itemName);
  return item;
}

void BaseFactory::PushItem(std::string_view itemName, engine::GameObject* item) {
  if (!item) {
    engine::log::Warning("{} was handed back without an object", itemName);
    return;
  }
  item->SetActive(false);
  if (GameManager::Instance) item->transform().SetParent(&GameManager::Instance->transform());
  item->transform().SetPosition(engine::Vec3{0, 0, 0});
  // Only the presence of the name matters, not its stack; an object with an unrecorded name is
  // left hidden instead of destroyed.
  if (objectPoolDict.find(itemName) != objectPoolDict.end())
    item->world().Destroy(item);
  else
    engine::log::Warning("当前没有{}对象池中", itemName);
}
