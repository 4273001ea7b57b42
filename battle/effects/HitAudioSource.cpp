/*
 * Finds or adds an audio source, plays the clip through it and schedules the object's removal
 * after the clip's length, or without delay when there is no clip.
 */
#include "battle/effects/HitAudioSource.hpp"

#include "data/DataManager.hpp"

engine::AudioSource& HitAudioSource::TakeSource() {
  engine::AudioSource* s = GetComponent<engine::AudioSource>();
  // A template without a source still sounds.
  if (!s) s = &gameObject().AddComponent<engine::AudioSource>();
  audioSource = s;
  return *s;
}

void HitAudioSource::InitClip(const engine::AudioClip* clip) {
  engine::AudioSource& s = TakeSource();
  // Without a DataManager the source keeps the volume it already has.
  if (DataManager* dm = DataManager::Instance()) s.volume = dm->playerData.AudioVolme;
  s.clip = clip;
  audioClip = clip;
  if (clip) s.Play();
  gameObject().world().Destroy(&gameObject(), clip ? clip->length : 0.0f);
}
