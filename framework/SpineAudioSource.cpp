/*
 * Plays one clip whenever a chosen skeleton event fires, rotating over audio sources it adds to
 * its own object. OnStart builds the sources, looks the event up by name and registers the
 * listener; matching events reach Play, which steps the shared index. OnUpdate passes a changed
 * player volume on to the sources.
 */
#include "framework/SpineAudioSource.hpp"

#include "data/DataManager.hpp"
#include "engine/log.hpp"

namespace {

float PlayerVolume(float fallback) {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->playerData.AudioVolme : fallback;
}

}  // namespace

void SpineAudioSource::OnStart() {
  if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonGraphic>();
  // Without a source the turn-taking would index nothing: one source keeps the sound.
  if (EventNum < 1) {
    engine::log::Error("SpineAudioSource on \"{}\": EventNum {} is below 1, one source is used", gameObject().name(),
                       EventNum);
    EventNum = 1;
  }
  m_volme = PlayerVolume(1.0f);
  audioSource.clear();
  for (int i = 0; i < EventNum; ++i) {
    auto& s = gameObject().AddComponent<engine::AudioSource>();
    s.volume = m_volme;
    audioSource.emplace_back(&s);
  }
  index = 0;
  engine::SkeletonGraphic* graphic = skeletonAnimation.get();
  if (!graphic) {
    engine::log::Warning("SpineAudioSource on \"{}\" has no skeleton to listen to", gameObject().name());
    return;
  }
  if (const engine::SkeletonData* data = graphic->skeletonData()) eventData = data->FindEvent(eventName);
  if (!eventData)
    engine::log::Warning("SpineAudioSource on \"{}\": the skeleton has no event \"{}\"", gameObject().name(), eventName);
  graphic->AddEventListener([this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) {
    HandleAnimationStateEvent(entry, e);
  },
                            this);
}

void SpineAudioSource::OnUpdate() {
  // The current volume is the fallback, so a missing DataManager changes nothing.
  float volume = PlayerVolume(m_volme);
  if (volume == m_volme) return;
  m_volme = volume;
  for (auto& s : audioSource)
    if (s) s->volume = volume;
}

void SpineAudioSource::HandleAnimationStateEvent(engine::TrackEntry&, const engine::SkeletonEvent& e) {
  // Compares the looked-up event data, not the name. The null check keeps an unresolved event name
  // from matching an event that carries no data.
  if (eventData && e.data == eventData) Play();
}

void SpineAudioSource::Play() {
  if (audioSource.empty()) return;
  // Steps and wraps: with three sources and index starting at 0, the sounds use sources 1, 2, 0,
  // 1. With one source the result stays 0.
  index = index + 1 > int(audioSource.size()) - 1 ? 0 : index + 1;
  engine::AudioSource* s = audioSource[size_t(index)].get();
  if (!s) return;
  s->clip = audioClip;
  s->Play();
}
