#pragma once
// Silent audio: sources keep their state and record every call, so tests can assert on sound.
#include <string>
#include <vector>

#include "engine/resources.hpp"
#include "engine/world.hpp"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, Stop, OneShot } kind;
  std::string clip;
  float pitch;
  float volume;
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;

  void Play();
  void Stop();
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  // A looping clip plays until stopped; another until its length has passed.
  bool isPlaying() const;
  const std::vector<AudioEvent>& events() const { return events_; }
  void ClearEvents() { events_.clear(); }

 private:
  std::vector<AudioEvent> events_;
  bool playing_ = false;
  double endsAt_ = 0;
};

// The scene's audio listener: only an on/off switch here.
class AudioListener : public Component {};

}  // namespace engine
