#pragma once
// The six factories of the root object: three for scene objects by FactoryType, three for
// clips, pictures and animator controllers.
#include <map>
#include <memory>

#include "framework/AudioClipFactory.hpp"
#include "framework/FactoryType.hpp"
#include "framework/IBaseFactory.hpp"
#include "framework/RuntimeAnimatorControllerFactory.hpp"
#include "framework/SpriteFactory.hpp"

class FactoryManager {
 public:
  FactoryManager();

  std::map<FactoryType, std::unique_ptr<IBaseFactory>> factoryDict;
  std::unique_ptr<AudioClipFactory> audioClipFactory;
  std::unique_ptr<SpriteFactory> spriteFactory;
  std::unique_ptr<RuntimeAnimatorControllerFactory> runtimeAnimatorControllerFactory;
};
