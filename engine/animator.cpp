#include "engine/animator.hpp"

#include <algorithm>

#include "engine/log.hpp"

namespace engine {

namespace {

bool Knows(const std::vector<std::string>& names, std::string_view name) {
  return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

// Active in the hierarchy rather than enabled-so-far: a parent's creation callback may play its
// child's animation before the child's own components have been enabled.
bool Live(const Component& c) { return c.enabled() && !c.destroyed() && c.gameObject().activeInHierarchy(); }

}  // namespace

void Animator::Play(std::string_view stateName) {
  bool known = Knows(states, stateName);
  if (!known) log::Warning("animator on {}: no state \"{}\"", gameObject().name(), stateName);
  bool played = known && Live(*this);
  plays_.push_back({std::string(stateName), speed, played});
  if (played) current_ = stateName;
}

bool Animation::Play(std::string_view clipName) {
  bool known = Knows(clips, clipName);
  if (!known) log::Warning("animation on {}: no clip \"{}\"", gameObject().name(), clipName);
  bool played = known && Live(*this);
  plays_.push_back({std::string(clipName), 1.0f, played});
  if (played) current_ = clipName;
  return played;
}

}  // namespace engine
