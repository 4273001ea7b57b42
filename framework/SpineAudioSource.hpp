#pragma once
// Plays a sound on one animation event, taking turns over several sources so that overlapping
// sounds do not cut each other off; follows the player's sound volume.
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/skeleton.hpp"
#include "engine/world.hpp"

class SpineAudioSource : public engine::Component {
 public:
  engine::Ref<engine::SkeletonGraphic> skeletonAnimation;
  std::string eventName;
  const engine::SkeletonEventData* eventData = nullptr;
  const engine::AudioClip* audioClip = nullptr;
  int EventNum = 1;
  std::vector<engine::Ref<engine::AudioSource>> audioSource;
  int index = 0;
  float m_volme = 0;

  void OnStart() override;
  void OnUpdate() override;

  void HandleAnimationStateEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& e);
  void Play();
};
