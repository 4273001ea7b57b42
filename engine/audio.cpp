#include "engine/audio.hpp"

namespace engine {

void AudioSource::Play() {
  playing_ = clip != nullptr;
  endsAt_ = World::Current().time().time + (clip ? clip->length / (pitch > 0 ? pitch : 1.0f) : 0);
  events_.push_back({AudioEvent::Kind::Play, clip ? clip->name : std::string(), pitch, volume});
}

void AudioSource::Stop() {
  playing_ = false;
  events_.push_back({AudioEvent::Kind::Stop, clip ? clip->name : std::string(), pitch, volume});
}

void AudioSource::PlayOneShot(const AudioClip* shot, float volumeScale) {
  if (!shot) return;
  events_.push_back({AudioEvent::Kind::OneShot, shot->name, pitch, volume * volumeScale});
}

bool AudioSource::isPlaying() const {
  if (!playing_) return false;
  return loop || World::Current().time().time < endsAt_;
}

}  // namespace engine
