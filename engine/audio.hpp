#pragma once
// Silent audio: sources keep their state and record every call, so tests can assert on sound.
#include <string>
#include <vector>

#include "engine/resources.hpp"
#include "engine/world.hpp"

namespace engine {

struct AudioEvent {
  enum class Kind { Play, Stop, OneShot } kind;
  std::string clip;          // the clip's name, empty when there was none
  float pitch;
  float volume;              // a one-shot's volume includes its volume scale
  const AudioClip* asset;    // which clip exactly, for clips that share a name
};

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;

  // Starts the clip from the beginning, also when it is playing.
  void Play();
  void Stop();
  // Overlaps whatever plays; isPlaying does not follow it.
  void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
  // A looping clip plays until stopped; another until its length, at this pitch, has passed in
  // real time (sound does not follow the time scale).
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
