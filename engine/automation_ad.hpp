#pragma once
// What the next rewarded video does, as a script or a test says; the ad layer reads it when a
// video is asked for. Nothing said leaves the choice to the ad layer.
#include <optional>

#include "engine/world.hpp"

namespace engine::automation {

enum class AdOutcome { Watched, Closed, Unavailable };

class NextAdOutcome {
 public:
  explicit NextAdOutcome(World& /*world*/) {}
  static NextAdOutcome& Of(World& world) { return world.Service<NextAdOutcome>(); }
  void Set(AdOutcome outcome) { next_ = outcome; }
  std::optional<AdOutcome> Peek() const { return next_; }
  // Used up by the one video it was meant for.
  std::optional<AdOutcome> Take() {
    std::optional<AdOutcome> o = next_;
    next_.reset();
    return o;
  }

 private:
  std::optional<AdOutcome> next_;
};

}  // namespace engine::automation
