/*
 * Plays sound through two groups of sources on the root object: those found at construction,
 * picked by position, and one added per named clip. Names must be in audioClips before
 * InitAudioSource runs, because named playback searches only the sources made there. Positional
 * access goes through SourceAt, so a missing source turns the call into a no-op.
 */
#include "framework/AudioSourceManager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"
#include "framework/GameManager.hpp"

namespace {
constexpr size_t kNeededSources = 3;  // music, buttons, one-shots

float ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }
}  // namespace

AudioSourceManager::AudioSourceManager() {
  if (GameManager::Instance) audioSource = GameManager::Instance->gameObject().GetComponents<engine::AudioSource>();
  // Too few sources is reported but not fatal, since later calls check each position.
  if (audioSource.size() < kNeededSources)
    engine::log::Error("the root object has {} audio sources, {} are needed", audioSource.size(), kNeededSources);
}

void AudioSourceManager::InitAudioSource() {
  if (!GameManager::Instance) return;
  for (const auto& [name, clip] : audioClips) {
    // These sources are not added to audioSource, which was filled in the constructor, so the
    // one-shot rotation never picks them.
    auto& source = GameManager::Instance->gameObject().AddComponent<engine::AudioSource>();
    source.clip = clip;
    AudioSources.emplace(name, &source);
  }
}

void AudioSourceManager::PlayEffectMusic(std::string_view audioClipName, float speed) {
  if (!playEffectMusic) return;
  auto it = AudioSources.find(audioClipName);
  if (it == AudioSources.end()) {
    engine::log::Error("未有音频：{}", audioClipName);
    return;
  }
  // Speed is applied as pitch, so it changes the tone as well as the duration.
  it->second->pitch = speed;
  it->second->Play();
}

void AudioSourceManager::PlayEffectMusic(const engine::AudioClip* audioClip) {
  if (!playEffectMusic) return;
  engine::AudioSource* source = SourceAt(size_t(index));
  if (!source) return;
  source->PlayOneShot(audioClip);
  ++index;
  // With five sources, index 4 is followed by 5, which wraps to 2 and so skips music and buttons.
  // The modulo cannot divide by zero, because a source was found above.
  if (index % int(audioSource.size()) == 0) index = 2;
}

void AudioSourceManager::PlayButtonMusic(const engine::AudioClip* audioClip) {
  if (engine::AudioSource* source = SourceAt(1)) source->PlayOneShot(audioClip);
}

void AudioSourceManager::PlayBGMusic(const engine::AudioClip* audioClip) {
  engine::AudioSource* music = SourceAt(0);
  if (!music) return;
  // The track that is already playing is not restarted.
  if (music->isPlaying() && music->clip == audioClip) return;
  music->clip = audioClip;
  music->Play();
}

float AudioSourceManager::GetVolume() const {
  // Source 2 stands for the effect volume, as SetEffectVolume gives the same value to every source
  // but the music; without it the answer is full volume.
  engine::AudioSource* source = SourceAt(2);
  return source ? source->volume : 1.0f;
}

void AudioSourceManager::CloseBGMusic() {
  if (engine::AudioSource* music = SourceAt(0)) music->Stop();
}

void AudioSourceManager::OpenBGMusic() {
  if (engine::AudioSource* music = SourceAt(0)) music->Play();
}

void AudioSourceManager::CloseOrOpenBGMusic() {
  bool wasOn = playBGMusic;
  playBGMusic = !playBGMusic;
  if (wasOn)
    CloseBGMusic();
  else
    OpenBGMusic();
}

void AudioSourceManager::SetBgVolume(float volume) {
  if (engine::AudioSource* music = SourceAt(0)) music->volume = ClampVolume(volume);
}

void AudioSourceManager::SetEffectVolume(float volume) {
  volume = ClampVolume(volume);
  // Starts at 1 to leave the music volume alone.
  for (size_t i = 1; i < audioSource.size(); ++i) audioSource[i]->volume = volume;
  for (auto& [name, source] : AudioSources) source->volume = volume;
}

// The switch is read only when an effect is about to start, so sounds already playing run on.
void AudioSourceManager::CloseOrOpenEffectMusic() { playEffectMusic = !playEffectMusic; }

void AudioSourceManager::PlayPagingAudioClip() {
  if (GameManager::Instance) PlayEffectMusic(GameManager::Instance->GetAudioClip("Main/Paging"));
}
