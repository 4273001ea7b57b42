/*
 * Declares the clip lookup, whose map holds non-owning pointers and can be searched by string_view
 * without building a string.
 */
#pragma once
#include "engine/resources.hpp"
#include "framework/IBaseResourceFactory.hpp"

class AudioClipFactory : public IBaseResourceFactory<engine::AudioClip> {
 public:
  const engine::AudioClip* GetSingleResource(std::string_view resourcePath) override;

 protected:
  std::map<std::string, const engine::AudioClip*, std::less<>> factoryDict;
  std::string loadPath = "AudioSource/";
};
