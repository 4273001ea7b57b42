#pragma once
// What the advertising and account services do next, as a script or a test says; the platform
// layer's stand-ins read it when a video, an interstitial, an initialisation, a login or a share
// is asked for. Each saying is used up by the one request it was meant for; nothing said leaves
// the choice to the stand-in (a video is watched, an interstitial shows and closes, the rest
// succeed).
#include <optional>

#include "engine/world.hpp"

namespace engine::automation {

enum class AdOutcome { Watched, Closed, Unavailable };
// Shown: opens and closes; Unavailable: none is ready; Broken: reported ready, fails to show.
enum class IntersOutcome { Shown, Unavailable, Broken };

template <class T>
class OneShot {
 public:
  void Set(T outcome) { next_ = outcome; }
  std::optional<T> Peek() const { return next_; }
  std::optional<T> Take() {
    std::optional<T> o = next_;
    next_.reset();
    return o;
  }

 private:
  std::optional<T> next_;
};

class NextAdOutcome {
 public:
  explicit NextAdOutcome(World& /*world*/) {}
  static NextAdOutcome& Of(World& world) { return world.Service<NextAdOutcome>(); }
  // The next rewarded video.
  void Set(AdOutcome outcome) { video.Set(outcome); }
  std::optional<AdOutcome> Peek() const { return video.Peek(); }
  std::optional<AdOutcome> Take() { return video.Take(); }

  OneShot<AdOutcome> video;
  OneShot<IntersOutcome> inters;
  // true: succeeds, false: fails.
  OneShot<bool> init;
  OneShot<bool> login;
  OneShot<bool> share;
};

}  // namespace engine::automation
