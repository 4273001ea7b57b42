#pragma once
// The audio sources of the root object and the music and effect switches. Source 0 plays
// music, source 1 button sounds, sources 2 and up anonymous one-shots; every registered sound
// effect gets a source of its own.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio.hpp"
#include "framework/NamedList.hpp"

class AudioSourceManager {
 public:
  // Takes the root object's audio sources, in component order.
  AudioSourceManager();

  std::vector<engine::AudioSource*> audioSource;
  bool playEffectMusic = true;
  bool playBGMusic = true;
  int index = 1;  // next source for an anonymous one-shot
  NamedList<const engine::AudioClip*> audioClips;
  NamedList<engine::AudioSource*> AudioSources;

  void InitAudioSource();
  void PlayEffectMusic(std::string_view audioClipName, float speed);
  void PlayEffectMusic(const engine::AudioClip* audioClip);
  void PlayButtonMusic(const engine::AudioClip* audioClip);
  void PlayBGMusic(const engine::AudioClip* audioClip);
  float GetVolume() const;
  void CloseBGMusic();
  void OpenBGMusic();
  void CloseOrOpenBGMusic();
  void SetBgVolume(float volume);
  void SetEffectVolume(float volume);
  void CloseOrOpenEffectMusic();
  void PlayButtonAudioClip() {}
  void PlayPagingAudioClip();

 private:
  engine::AudioSource* SourceAt(size_t i) const { return i < audioSource.size() ? audioSource[i] : nullptr; }
};
