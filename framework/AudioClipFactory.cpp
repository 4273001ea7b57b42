/*
 * Resolves clips through the shared cached lookup; the loader asks for the current world when it
 * runs, not earlier.
 */
#include "framework/AudioClipFactory.hpp"

#include "engine/world.hpp"

const engine::AudioClip* AudioClipFactory::GetSingleResource(std::string_view resourcePath) {
  return detail::LoadCachedResource(factoryDict, loadPath, resourcePath, "AudioClip加载失败,",
                                    [](const std::string& path) { return engine::World::Current().resources().LoadClip(path); });
}
