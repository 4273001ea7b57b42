// GameManager's resource access: everything goes through the factories it owns.
#include "engine/log.hpp"
#include "framework/FactoryManager.hpp"
#include "framework/GameManager.hpp"

namespace {
// Finds the factory for a type. Null means either that the factories have not been made yet, which
// is logged, or that none is registered for the type, which is not.
IBaseFactory* ObjectFactory(FactoryManager* factories, FactoryType factoryType) {
  if (!factories) {
    engine::log::Error("resources were asked for before the factories were made");
    return nullptr;
  }
  // Uses find because operator[] would insert an empty entry for an unknown type.
  auto it = factories->factoryDict.find(factoryType);
  // A borrowed pointer: the dictionary keeps ownership.
  return it == factories->factoryDict.end() ? nullptr : it->second.get();
}
}  // namespace

engine::GameObject* GameManager::GetGameObjectResource(FactoryType factoryType, std::string_view resourcePath) {
  IBaseFactory* factory = ObjectFactory(factoryManager.get(), factoryType);
  return factory ? factory->GetItem(resourcePath) : nullptr;
}

engine::GameObject* GameManager::GetGameObjectResource(FactoryType factoryType, std::string_view resourcePath,
                                                       engine::Transform* parent) {
  IBaseFactory* factory = ObjectFactory(factoryManager.get(), factoryType);
  return factory ? factory->GetItem(resourcePath, parent) : nullptr;
}

// Without a factory for the type the call does nothing, and itemGo stays as it was.
void GameManager::PushGameObjectToFactory(FactoryType factoryType, std::string_view resourcePath, engine::GameObject* itemGo) {
  if (IBaseFactory* factory = ObjectFactory(factoryManager.get(), factoryType)) factory->PushItem(resourcePath, itemGo);
}

engine::GameObject* GameManager::CreateItem(const engine::Template* itemGo, engine::Transform* parent) {
  // Instantiates directly in the root's own world, without asking a factory; a null template gives
  // null.
  return itemGo ? gameObject().world().Instantiate(*itemGo, parent) : nullptr;
}

const engine::Sprite* GameManager::GetSprite(std::string_view resourcePath) {
  // Only factoryManager is checked, here and in the three getters below, so its sprite, audio and
  // animator factories must exist whenever it does. Unlike ObjectFactory, a call that comes too
  // early returns null without a log line.
  return factoryManager ? factoryManager->spriteFactory->GetSingleResource(resourcePath) : nullptr;
}

const engine::Sprite* GameManager::GetTexturePackerSprite(std::string_view resourcePath) {
  return factoryManager ? factoryManager->spriteFactory->GetTexturePackerResource(resourcePath) : nullptr;
}

const engine::AudioClip* GameManager::GetAudioClip(std::string_view resourcePath) {
  return factoryManager ? factoryManager->audioClipFactory->GetSingleResource(resourcePath) : nullptr;
}

const RuntimeAnimatorController* GameManager::GetRuntimeAnimatorController(std::string_view resourcePath) {
  return factoryManager ? factoryManager->runtimeAnimatorControllerFactory->GetSingleResource(resourcePath) : nullptr;
}
