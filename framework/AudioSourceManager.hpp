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

// A map by name that keeps registration order; emplace keeps the first value of a name.
template <class V>
class NamedList {
 public:
  using value_type = std::pair<std::string, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  std::pair<iterator, bool> emplace(std::string name, V value) {
    auto it = find(name);
    if (it != items_.end()) return {it, false};
    items_.emplace_back(std::move(name), std::move(value));
    return {items_.end() - 1, true};
  }
  iterator find(std::string_view name) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == name) return it;
    return items_.end();
  }
  const_iterator find(std::string_view name) const {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == name) return it;
    return items_.end();
  }
  const V& at(std::string_view name) const {
    auto it = find(name);
    if (it == items_.end()) throw std::out_of_range(std::string(name));
    return it->second;
  }
  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

 private:
  std::vector<value_type> items_;
};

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
