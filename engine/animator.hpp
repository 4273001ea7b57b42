#pragma once
// Animation stand-ins: nothing is drawn, so they keep what they were asked to play, for the code
// that reads it back and for tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/world.hpp"

namespace engine {

struct AnimationPlay {
  std::string name;
  float speed;
  bool played;  // false when the component was inactive, disabled or did not know the name
};

// A state-machine animator: plays named states at a playback speed.
class Animator : public Component {
 public:
  float speed = 1.0f;
  // The states its controller holds, set by the template; empty accepts any state.
  std::vector<std::string> states;

  // Switches to the state at once. An inactive or disabled animator, or an unknown state,
  // leaves the current state as it is (the play is still recorded).
  void Play(std::string_view stateName);
  const std::string& currentState() const { return current_; }
  const std::vector<AnimationPlay>& plays() const { return plays_; }
  void ClearPlays() { plays_.clear(); }

 private:
  std::string current_;
  std::vector<AnimationPlay> plays_;
};

// The older single-clip animation component: plays one of its named clips.
class Animation : public Component {
 public:
  std::vector<std::string> clips;  // set by the template; empty accepts any clip

  // False, leaving the current clip, when inactive, disabled or the clip is unknown.
  bool Play(std::string_view clipName);
  const std::string& currentClip() const { return current_; }
  const std::vector<AnimationPlay>& plays() const { return plays_; }

 private:
  std::string current_;
  std::vector<AnimationPlay> plays_;
};

}  // namespace engine
