/*
 * Creates every factory up front in the constructor. Callers reach the object factories through
 * the base interface by FactoryType, so a new enum value also needs an entry here.
 */
#include "framework/FactoryManager.hpp"

#include "framework/GameFactory.hpp"
#include "framework/UIFactory.hpp"
#include "framework/UIPanelFactory.hpp"

FactoryManager::FactoryManager() {
  factoryDict[FactoryType::UIPanelFactory] = std::make_unique<UIPanelFactory>();
  factoryDict[FactoryType::UIFactory] = std::make_unique<UIFactory>();
  factoryDict[FactoryType::GameFactory] = std::make_unique<GameFactory>();
  audioClipFactory = std::make_unique<AudioClipFactory>();
  spriteFactory = std::make_unique<SpriteFactory>();
  runtimeAnimatorControllerFactory = std::make_unique<RuntimeAnimatorControllerFactory>();
}
