#pragma once
// Skeletal animation stand-in. Nothing is drawn: a skeleton plays named animations whose lengths
// and timed events are data, raises those events and its completions to listeners, and keeps its
// bones' local positions.
//
// Timing, written once here:
// - Animations advance in the frame's late phase (after updates and routines), by the frame's
//   scaled delta times the component's timeScale, and only while the component is active and
//   enabled. A hidden (disabled) skeleton holds still; timeScale 0 freezes it; a negative
//   timeScale counts as 0.
// - A new animation starts at time 0 and first moves in the coming late phase, so one set during
//   a frame's updates or routines has moved by that frame's delta at its end; one set by a
//   listener during the late phase first moves in the next frame's.
// - An event at time t is raised in the advance that reaches t (an event at 0 in the first
//   advance); several in one advance go in time order.
// - A looping animation completes at the end of every loop, before the events at the start of the
//   next; one that does not loop completes once, when its time reaches its duration, and then
//   holds (no more events).
// - Listeners are called over a snapshot: ones added during a raise wait for the next raise, ones
//   removed (or whose owner died) are skipped. When a listener replaces the animation or destroys
//   the skeleton, nothing more is raised for the old animation.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/listener_id.hpp"
#include "engine/math.hpp"
#include "engine/world.hpp"

namespace engine {

struct SkeletonEventData {
  std::string name;
};

struct SkeletonTimedEvent {
  const SkeletonEventData* data;
  float time;
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0;
  std::vector<SkeletonTimedEvent> events;  // in time order
};

// A skeleton's animations, events and bones, shared by every skeleton made from one template.
class SkeletonData {
 public:
  explicit SkeletonData(std::string name = {}) : name_(std::move(name)) {}
  SkeletonData(const SkeletonData&) = delete;
  SkeletonData& operator=(const SkeletonData&) = delete;

  const std::string& name() const { return name_; }

  // Events are (name, time in seconds); their event data is made on first mention. A negative
  // duration or an event outside [0, duration] is logged and clamped; a second animation of the
  // same name replaces the first.
  SkeletonData& AddAnimation(std::string name, float duration,
                             const std::vector<std::pair<std::string, float>>& events = {});
  SkeletonData& AddEvent(std::string name);
  SkeletonData& AddBone(std::string name, Vec3 localPosition = {});

  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  const SkeletonEventData* FindEvent(std::string_view name) const;
  struct BoneData {
    std::string name;
    Vec3 localPosition;
  };
  const std::vector<BoneData>& bones() const { return bones_; }

 private:
  std::string name_;
  // Held by pointer: track entries and events keep pointers into them.
  std::vector<std::unique_ptr<SkeletonAnimationData>> animations_;
  std::vector<std::unique_ptr<SkeletonEventData>> events_;
  std::vector<BoneData> bones_;
};

// An asset that names one animation; empty means none is set.
struct AnimationReference {
  std::string name;
  explicit operator bool() const { return !name.empty(); }
};

struct SkeletonEvent {
  const SkeletonEventData* data;  // compare with SkeletonData::FindEvent
  float time;
  const std::string& name() const { return data->name; }
};

// One animation playing on a track.
class TrackEntry {
 public:
  const SkeletonAnimationData& animation() const { return *animation_; }
  int trackIndex() const { return track_; }
  bool loop() const { return loop_; }
  float trackTime() const { return float(time_); }  // seconds played, after the time scale
  float animationEnd() const { return animation_->duration; }
  bool IsComplete() const { return completions_ > 0; }

 private:
  friend class SkeletonComponent;
  TrackEntry(const SkeletonAnimationData& a, int track, bool loop) : animation_(&a), track_(track), loop_(loop) {}
  const SkeletonAnimationData* animation_;
  int track_;
  bool loop_;
  double time_ = 0;
  bool moved_ = false;
  int completions_ = 0;
  uint64_t heldInFrame_ = 0;  // set during this frame's late phase: waits for the next
};

class SkeletonBone {
 public:
  const std::string& name() const { return name_; }
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) { localPosition_ = p; }

 private:
  friend class SkeletonComponent;
  SkeletonBone(std::string name, Vec3 p) : name_(std::move(name)), localPosition_(p) {}
  std::string name_;
  Vec3 localPosition_;
};

struct SkeletonPlay {
  int track;
  std::string animation;
  bool loop;
};

// What the UI graphic and the world skeleton share. Show and hide it with SetEnabled.
class SkeletonComponent : public Component {
 public:
  float timeScale = 1.0f;  // set or multiplied by the game

  // Gives the skeleton its data (the template does this); clears the tracks and resets the bones.
  void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
  const SkeletonData* skeletonData() const { return data_.get(); }

  // Replaces what plays on the track, from time 0. Null, logged, when there is no such animation
  // (the track keeps what it played). The entry lives until it is replaced.
  TrackEntry* SetAnimation(int trackIndex, std::string_view animationName, bool loop);
  TrackEntry* SetAnimation(int trackIndex, const AnimationReference& animation, bool loop);
  TrackEntry* GetCurrent(int trackIndex) const;

  // A listener given an owner is dropped once that component is destroyed.
  using EventListener = std::function<void(TrackEntry&, const SkeletonEvent&)>;
  using CompleteListener = std::function<void(TrackEntry&)>;
  ListenerId AddEventListener(EventListener listener, const Component* owner = nullptr);
  ListenerId AddCompleteListener(CompleteListener listener, const Component* owner = nullptr);
  void RemoveListener(ListenerId id);

  // Null when the skeleton has no such bone.
  SkeletonBone* FindBone(std::string_view name);

  // Every animation set, in order, for tests.
  const std::vector<SkeletonPlay>& plays() const { return plays_; }

  void OnCreate() override;

 protected:
  SkeletonComponent() = default;

 private:
  friend class SkeletonSystem;
  struct Listener {
    uint64_t id;
    ObjectId owner;
    EventListener onEvent;
    CompleteListener onComplete;
  };
  void Advance(float delta, uint64_t frame);
  void AdvanceEntry(const std::shared_ptr<TrackEntry>& entry, double delta);
  static bool AdvanceQuietly(TrackEntry& e, double delta);
  // False once the entry is no longer current or the skeleton is gone: stop raising for it.
  bool RaiseEvent(const std::shared_ptr<TrackEntry>& entry, const SkeletonTimedEvent& e);
  bool RaiseComplete(const std::shared_ptr<TrackEntry>& entry);
  bool Current(const std::shared_ptr<TrackEntry>& entry) const;
  bool Listening(const Listener& l) const;
  ListenerId AddListener(Listener l);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::vector<SkeletonBone> bones_;
  std::vector<Listener> listeners_;
  std::vector<SkeletonPlay> plays_;
  uint64_t nextListener_ = 1;
};

// The skeleton drawn on a canvas.
class SkeletonGraphic : public SkeletonComponent {
 public:
  bool allowMultipleCanvasRenderers = false;  // a drawing setting; changes nothing here
};

// The skeleton drawn in the world.
class SkeletonAnimation : public SkeletonComponent {};

}  // namespace engine
