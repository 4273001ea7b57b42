/*
 * Tracks whether a source would be playing from its clip's length and the real-time clock, and
 * logs each call as an event.
 */
#include "engine/audio.hpp"

namespace engine {

namespace {
double Now(const Component& c) { return c.gameObject().world().time().realtimeSinceStartup; }
}  // namespace

void AudioSource::Play() {
  playing_ = clip != nullptr;
  // At pitch 2 a clip of 3 seconds ends after 1.5; a pitch of zero or less counts as 1.
  endsAt_ = Now(*this) + (clip ? clip->length / (pitch > 0 ? pitch : 1.0f) : 0);
  events_.push_back({AudioEvent::Kind::Play, clip ? clip->name : std::string(), pitch, volume, clip});
}

void AudioSource::Stop() {
  playing_ = false;
  events_.push_back({AudioEvent::Kind::Stop, clip ? clip->name : std::string(), pitch, volume, clip});
}

void AudioSource::PlayOneShot(const AudioClip* shot, float volumeScale) {
  if (!shot) return;
  events_.push_back({AudioEvent::Kind::OneShot, shot->name, pitch, volume * volumeScale, shot});
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  return loop || Now(*this) < endsAt_;
}

}  // namespace engine
