/*
 * Finds animator controllers by path through the shared caching helper, supplying the dictionary,
 * the path setting and a loader for the current world.
 */
#include "framework/RuntimeAnimatorControllerFactory.hpp"

#include "engine/world.hpp"

const RuntimeAnimatorController* RuntimeAnimatorControllerFactory::GetSingleResource(std::string_view resourcePath) {
  return detail::LoadCachedResource(
      factoryDict, loadPath, resourcePath, "RuntimeAnimatorController加载失败, ",
      [](const std::string& path) { return engine::World::Current().resources().LoadRuntimeAnimatorController(path); });
}
