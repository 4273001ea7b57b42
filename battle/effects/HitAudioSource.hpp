#pragma once
// A one-shot sound object: plays its clip once at the effect volume of the player record and is
// gone once the clip is over.
#include "engine/audio.hpp"
#include "engine/world.hpp"

class HitAudioSource : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  const engine::AudioClip* audioClip = nullptr;

  void InitClip(const engine::AudioClip* clip);
  void OnStart() override { TakeSource(); }

 private:
  engine::AudioSource& TakeSource();
};
