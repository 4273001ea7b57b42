/*
 * Plays named animations as clocks on numbered tracks, telling listeners of timed events and
 * completions; no bone is moved by it. SkeletonData is filled by chained calls and then given to
 * components, where SetAnimation puts an entry on a track. SkeletonSystem advances the active
 * components once a frame, and each passes the scaled time to its tracks. Listeners may replace
 * tracks, change the listener list or destroy the component, so calls run over a copy of the list
 * and the advance stops once its entry is no longer current.
 */
#include "engine/skeleton.hpp"

#include <algorithm>
#include <cmath>

#include "engine/log.hpp"

namespace engine {

// ---------------- data ----------------

SkeletonData& SkeletonData::AddEvent(std::string name) {
  // Events are held by pointer, so the addresses kept in timed events survive growth of the list.
  // A known name adds nothing.
  if (!FindEvent(name)) events_.push_back(std::make_unique<SkeletonEventData>(SkeletonEventData{std::move(name)}));
  return *this;
}

SkeletonData& SkeletonData::AddAnimation(std::string name, float duration,
                                         const std::vector<std::pair<std::string, float>>& events) {
  // Written as a negated comparison so that NaN is caught along with negative values.
  if (!(duration >= 0) || !std::isfinite(duration)) {
    log::Warning("skeleton {}: animation \"{}\" has the duration {}; it lasts 0", name_, name, duration);
    duration = 0;
  }
  SkeletonAnimationData* a = nullptr;
  for (auto& existing : animations_)
    if (existing->name == name) a = existing.get();
  // A redefinition refills the same object, so pointers to the animation stay valid and see the
  // new duration and events.
  if (a) {
    log::Warning("skeleton {}: animation \"{}\" is defined twice; the last one holds", name_, name);
  } else {
    animations_.push_back(std::make_unique<SkeletonAnimationData>());
    a = animations_.back().get();
    a->name = std::move(name);
  }
  a->duration = duration;
  a->events.clear();
  for (const auto& [eventName, at] : events) {
    float t = at;
    // With a duration of 2, an event at 2.5 moves to 2, and one at -1 or NaN moves to 0.
    if (!(t >= 0) || t > duration) {
      t = !(t >= 0) ? 0 : duration;
      log::Warning("skeleton {}: event \"{}\" at {} lies outside animation \"{}\"; it is raised at {}", name_, eventName,
                   at, a->name, t);
    }
    AddEvent(eventName);
    a->events.push_back({FindEvent(eventName), t});
  }
  // Events are raised in list order, so they must be sorted by time; the stable sort keeps events
  // at the same time in the order given.
  std::stable_sort(a->events.begin(), a->events.end(),
                   [](const SkeletonTimedEvent& l, const SkeletonTimedEvent& r) { return l.time < r.time; });
  return *this;
}

SkeletonData& SkeletonData::AddBone(std::string name, Vec3 localPosition) {
  bones_.push_back({std::move(name), localPosition});
  return *this;
}

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& a : animations_)
    if (a->name == name) return a.get();
  return nullptr;
}

const SkeletonEventData* SkeletonData::FindEvent(std::string_view name) const {
  for (const auto& e : events_)
    if (e->name == name) return e.get();
  return nullptr;
}

// ---------------- the frame ----------------

// Advances every live skeleton once a frame, in the late phase, in the order they came to life.
class SkeletonSystem {
 public:
  explicit SkeletonSystem(World& world) : world_(world) {
    world.AddSystem(World::Phase::Late, [this](World&) { Step(); });
  }
  void Add(SkeletonComponent& s) { skeletons_.push_back({s.id(), &s}); }
  bool advancing() const { return advancing_; }

 private:
  struct Entry {
    ObjectId id;
    SkeletonComponent* skeleton;
  };
  void Step() {
    // Entries are dropped by id, so the pointer of a dead skeleton is never followed.
    std::erase_if(skeletons_, [this](const Entry& e) { return !world_.IsAliveId(e.id); });
    snapshot_ = skeletons_;  // listeners may make new skeletons: they move from the next frame
    const float dt = world_.time().deltaTime;
    const uint64_t frame = world_.time().frameCount;
    advancing_ = true;
    // Life and state are tested again for each entry, as listeners of an earlier skeleton may have
    // destroyed or disabled this one. A negative timeScale counts as 0, which leaves the skeleton
    // standing still.
    for (const Entry& e : snapshot_)
      if (world_.IsAliveId(e.id) && e.skeleton->isActiveAndEnabled())
        e.skeleton->Advance(dt * std::max(e.skeleton->timeScale, 0.0f), frame);
    advancing_ = false;
  }
  World& world_;
  std::vector<Entry> skeletons_;
  std::vector<Entry> snapshot_;
  bool advancing_ = false;
};

// ---------------- the component ----------------

void SkeletonComponent::OnCreate() { gameObject().world().Service<SkeletonSystem>().Add(*this); }

void SkeletonComponent::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  // Track entries point into the old data, so they go with it. Listeners stay. When a listener
  // calls this during an advance, Current turns false and the advance ends without reading the old
  // animation again.
  data_ = std::move(data);
  tracks_.clear();
  bones_.clear();
  if (data_)
    for (const auto& b : data_->bones()) bones_.push_back(SkeletonBone(b.name, b.localPosition));
}

TrackEntry* SkeletonComponent::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  if (trackIndex < 0) {
    log::Error("skeleton on {}: no track {}", gameObject().name(), trackIndex);
    return nullptr;
  }
  if (!data_) {
    log::Error("skeleton on {} has no data: cannot play \"{}\"", gameObject().name(), animationName);
    return nullptr;
  }
  const SkeletonAnimationData* a = data_->FindAnimation(animationName);
  if (!a) {
    log::Error("skeleton {} on {}: no animation \"{}\"", data_->name(), gameObject().name(), animationName);
    return nullptr;
  }
  // Tracks skipped over stay null: playing on track 3 first makes four slots, with 0 to 2 empty.
  if (tracks_.size() <= size_t(trackIndex)) tracks_.resize(size_t(trackIndex) + 1);
  auto entry = std::shared_ptr<TrackEntry>(new TrackEntry(*a, trackIndex, loop));
  World& world = gameObject().world();
  // An entry set while any skeleton of the world is advancing waits for the next frame; one set
  // earlier in the frame moves in this frame's late phase.
  if (world.Service<SkeletonSystem>().advancing()) entry->heldInFrame_ = world.time().frameCount;
  tracks_[size_t(trackIndex)] = std::move(entry);
  plays_.push_back({trackIndex, a->name, loop});
  return tracks_[size_t(trackIndex)].get();
}

TrackEntry* SkeletonComponent::SetAnimation(int trackIndex, const AnimationReference& animation, bool loop) {
  if (!animation) {
    log::Error("skeleton on {}: no animation given", gameObject().name());
    return nullptr;
  }
  return SetAnimation(trackIndex, animation.name, loop);
}

TrackEntry* SkeletonComponent::GetCurrent(int trackIndex) const {
  if (trackIndex < 0 || size_t(trackIndex) >= tracks_.size()) return nullptr;
  return tracks_[size_t(trackIndex)].get();
}

ListenerId SkeletonComponent::AddListener(Listener l) {
  // Each listener tested here is in the list itself, so Listening is false just for those whose
  // owner has died.
  std::erase_if(listeners_, [this](const Listener& x) { return !Listening(x); });
  l.id = nextListener_++;
  listeners_.push_back(std::move(l));
  return {listeners_.back().id};
}

ListenerId SkeletonComponent::AddEventListener(EventListener listener, const Component* owner) {
  // Owner id 0 means no owner: such a listener stays until it is removed by its id.
  return AddListener({0, owner ? owner->id() : 0, std::move(listener), nullptr});
}

ListenerId SkeletonComponent::AddCompleteListener(CompleteListener listener, const Component* owner) {
  return AddListener({0, owner ? owner->id() : 0, nullptr, std::move(listener)});
}

void SkeletonComponent::RemoveListener(ListenerId id) {
  std::erase_if(listeners_, [&](const Listener& l) { return l.id == id.value; });
}

bool SkeletonComponent::Listening(const Listener& l) const {
  if (l.owner && !gameObject().world().IsAliveId(l.owner)) return false;
  return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& x) { return x.id == l.id; });
}

SkeletonBone* SkeletonComponent::FindBone(std::string_view name) {
  for (auto& b : bones_)
    if (b.name_ == name) return &b;
  return nullptr;
}

// Compares entries, not animations, so restarting the same animation also ends the advance of the
// old entry.
bool SkeletonComponent::Current(const std::shared_ptr<TrackEntry>& entry) const {
  if (destroyed() || !gameObject().world().IsAliveId(id())) return false;
  size_t t = size_t(entry->track_);
  return t < tracks_.size() && tracks_[t] == entry;
}

bool SkeletonComponent::RaiseEvent(const std::shared_ptr<TrackEntry>& entry, const SkeletonTimedEvent& e) {
  // The event is copied because a listener may release the data it comes from. In the list's copy,
  // listeners removed meanwhile are skipped through Listening, and added ones first hear the next
  // event. False tells the caller to stop.
  const SkeletonEvent event{e.data, e.time};
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) {
    if (!l.onEvent || !Listening(l)) continue;
    l.onEvent(*entry, event);
    if (!Current(entry)) return false;
  }
  return true;
}

bool SkeletonComponent::RaiseComplete(const std::shared_ptr<TrackEntry>& entry) {
  // Counted before the calls, so listeners see the new count and the loop in AdvanceEntry starts
  // its next pass from it.
  ++entry->completions_;
  const std::vector<Listener> snapshot = listeners_;
  for (const Listener& l : snapshot) {
    if (!l.onComplete || !Listening(l)) continue;
    l.onComplete(*entry);
    if (!Current(entry)) return false;
  }
  return true;
}

void SkeletonComponent::Advance(float delta, uint64_t frame) {
  // A zero, negative or NaN step does nothing, so events at 0 wait for the first real step.
  if (!(delta > 0)) return;
  // Listeners may replace or add tracks while one advances; what they set now is held until the
  // next frame, so walking the live list advances what was there when the walk began.
  for (size_t i = 0; i < tracks_.size(); ++i) {
    TrackEntry* e = tracks_[i].get();
    if (!e || e->heldInFrame_ == frame) continue;
    if (destroyed()) return;
    if (AdvanceQuietly(*e, delta)) continue;
    const std::shared_ptr<TrackEntry> entry = tracks_[i];  // alive while its listeners replace it
    if (Current(entry)) AdvanceEntry(entry, delta);
  }
}

// Most frames of most animations raise nothing: no events, no end reached. Those only move the
// time, as AdvanceEntry would.
bool SkeletonComponent::AdvanceQuietly(TrackEntry& e, double delta) {
  const SkeletonAnimationData& a = *e.animation_;
  // The first advance takes the full path, because it alone includes its starting time.
  if (!e.moved_ || !a.events.empty()) return false;
  const double now = e.time_ + delta, duration = a.duration;
  // A loop that lasts 1 second with 2 completions next ends at 3, so a step from 2.9 to 3.1 takes
  // the full path. A finished single play has nothing left to raise, and its time runs on past the
  // end.
  const bool completes =
      e.loop_ ? !(duration > 0) || double(e.completions_ + 1) * duration <= now : e.completions_ == 0 && now >= duration;
  if (completes) return false;
  e.time_ = now;
  return true;
}

void SkeletonComponent::AdvanceEntry(const std::shared_ptr<TrackEntry>& entry, double delta) {
  TrackEntry& e = *entry;
  const SkeletonAnimationData& a = *e.animation_;
  // The time is the total since the start and is not wrapped at each loop; pass boundaries are
  // multiples of the duration on the same scale.
  const double prev = e.time_, now = prev + delta, duration = a.duration;
  const bool first = !e.moved_;
  e.moved_ = true;
  e.time_ = now;

  // Raises the events of one pass whose times fall in (prev, min(now, end)]; the very first
  // advance includes its start, so events at 0 are raised.
  auto pass = [&](double start, double end) {
    for (const SkeletonTimedEvent& ev : a.events) {
      // An event at the animation's end is placed exactly at end, the value the completion test
      // uses, so rounding in start + time cannot separate the two.
      double t = ev.time >= duration ? end : start + ev.time;
      bool reached = (first && start == 0) ? t >= prev : t > prev;
      if (reached && t <= std::min(now, end) && !RaiseEvent(entry, ev)) return false;
    }
    return true;
  };

  if (!e.loop_) {
    if (e.completions_ > 0) return;  // holds at its end
    if (!pass(0, duration)) return;
    if (now >= duration) RaiseComplete(entry);
    return;
  }
  // A loop without length completes once per advance, and its events are raised on the first one
  // alone.
  if (duration <= 0) {
    if (first && !pass(0, 0)) return;
    RaiseComplete(entry);
    return;
  }
  // Loops are counted, not derived from the time, so rounding never raises a completion twice.
  constexpr int kMaxLoopsPerAdvance = 1000;
  // With duration 1, events at 0.1 and 1, and a step from 0.9 to 1.2, the first pass raises the
  // event at 1, then the completion follows, and the second pass raises 0.1 at time 1.1. Events
  // come before the completion of their own pass.
  for (int n = 0;; ++n) {
    const double start = double(e.completions_) * duration;
    const double end = double(e.completions_ + 1) * duration;
    if (!pass(start, end)) return;
    if (end > now) return;
    if (!RaiseComplete(entry)) return;
    if (n + 1 >= kMaxLoopsPerAdvance) {
      log::Warning("skeleton on {}: animation \"{}\" looped {} times in one frame; the rest is skipped",
                   gameObject().name(), a.name, kMaxLoopsPerAdvance);
      // Jumps to the number of whole passes, so the next advance goes on from the current one:
      // with duration 0.25 and a first step of 500 seconds, 1000 completions are raised and the
      // count becomes 2000.
      e.completions_ = int(now / duration);
      return;
    }
  }
}

}  // namespace engine
