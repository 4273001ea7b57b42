/*
 * Advances timed interpolations once per frame in the world's late phase. The service owns the
 * records, while a handle holds just a world and an id and looks its record up on each call, so it
 * can outlive the tween. Each step moves a record's position, counted in seconds over all its
 * loops, turns that into an eased fraction and hands it to the record's apply callback. Killing
 * only marks a record; it is erased at the end of a step, so callbacks may kill or add tweens
 * while the step runs.
 */
#include "engine/tween.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

// The clamp keeps results within 0 to 1, and each curve maps 0 to 0 and 1 to 1.
float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  float u = 1 - t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - u * u;
    // The two halves meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * u * u;
    case Ease::OutCubic: return 1 - u * u * u;
    case Ease::OutQuint: return 1 - u * u * u * u * u;
  }
  return t;
}

// ---------------- Tween handle ----------------

TweenRec* Tween::rec() const {
  // An empty handle, an erased record and a killed one all give null, which turns the setters into
  // no-ops.
  if (!world_ || !id_) return nullptr;
  TweenRec* r = TweenService::Of(*world_).Find(id_);
  return r && !r->killed ? r : nullptr;
}

bool Tween::IsActive() const { return rec() != nullptr; }
bool Tween::IsPlaying() const {
  TweenRec* r = rec();
  return r && r->playing;
}
bool Tween::IsComplete() const {
  TweenRec* r = rec();
  return r && r->complete;
}

float Tween::Elapsed() const {
  TweenRec* r = rec();
  if (!r || r->duration <= 0) return 0;
  // Takes whole loops off the position: duration 2, 3 loops and position 5 give 5 - 2 * 2 = 1. At
  // position 6 the check below returns 2 instead of wrapping to 0.
  double loop = std::floor(r->position / r->duration);
  if (r->loops >= 0 && loop >= r->loops) return r->duration;
  return float(r->position - loop * r->duration);
}

Tween& Tween::SetEase(Ease ease) {
  if (TweenRec* r = rec()) r->ease = ease;
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  if (TweenRec* r = rec()) {
    // Any negative count means endless and is stored as -1; 0 becomes 1.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
  }
  return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
  if (TweenRec* r = rec()) r->autoKill = autoKill;
  return *this;
}
Tween& Tween::SetLink(const GameObject& go) {
  if (TweenRec* r = rec()) r->link = go.id();
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (TweenRec* r = rec()) r->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (TweenRec* r = rec()) r->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::Pause() {
  if (TweenRec* r = rec()) r->playing = false;
  return *this;
}
Tween& Tween::Play() {
  // A completed tween has nothing left to play forward, so it only restarts if it is set to run
  // backwards.
  if (TweenRec* r = rec()) r->playing = !r->complete || r->backwards;
  return *this;
}
Tween& Tween::PlayForward() {
  if (TweenRec* r = rec()) {
    r->backwards = false;
    r->playing = !r->complete;
  }
  return *this;
}
Tween& Tween::PlayBackwards() {
  if (TweenRec* r = rec()) {
    r->backwards = true;
    // Clearing this lets a later forward run finish again and call onComplete once more. A tween
    // still at position 0 has nothing to rewind and stays stopped.
    r->complete = false;
    r->playing = r->position > 0;
  }
  return *this;
}

void Tween::Kill(bool complete) {
  TweenRec* r = rec();
  if (!r) return;
  TweenService& service = TweenService::Of(*world_);
  if (complete && !r->complete) {
    // Step captures on its first visit; a tween killed before that captures here, so capture still
    // comes before apply.
    if (!r->started && r->capture) r->capture();
    r->started = true;
    // An endless tween has no end, so it jumps to the end of a single loop.
    double total = r->loops < 0 ? r->duration : double(r->duration) * r->loops;
    r->position = total;
    // Yoyo with an even count ends where it began: 2 loops give 0, 3 give 1.
    r->apply(Evaluate(r->ease, r->loops >= 0 && r->loopType == LoopType::Yoyo && r->loops % 2 == 0 ? 0.0f : 1.0f));
    // Set before the callback, so a Kill(true) made from inside it does not complete the tween
    // twice.
    r->complete = true;
    r->playing = false;
    if (r->onComplete) r->onComplete();
  }
  // The callback can run any code, so the record is looked up afresh instead of reusing r.
  if (TweenRec* again = service.Find(id_)) again->killed = true;
}

// ---------------- Service ----------------

TweenService::TweenService(World& world) : world_(world) {
  // The lambda holds this, so the service must stay in place as long as the world runs its
  // systems.
  world.AddSystem(World::Phase::Late, [this](World&) { Step(); });
}

Tween TweenService::Add(std::unique_ptr<TweenRec> rec) {
  rec->id = nextId_++;
  rec->madeInFrame = world_.time().frameCount;
  // The raw pointer stays valid when recs_ grows, since only the owning pointers move.
  TweenRec* raw = rec.get();
  byId_[raw->id] = raw;
  recs_.push_back(std::move(rec));
  return Tween(&world_, raw->id);
}

TweenRec* TweenService::Find(uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

int TweenService::activeCount() const {
  // Paused tweens count too, as do completed ones kept by autoKill off.
  return int(std::count_if(recs_.begin(), recs_.end(), [](const auto& r) { return !r->killed; }));
}

void TweenService::ApplyAt(TweenRec& r, double position) {
  float t;
  double d = r.duration;
  double total = r.loops < 0 ? std::numeric_limits<double>::infinity() : d * r.loops;
  // The end needs its own case: at position 2 of one 2-second loop the code below would wrap to 0.
  // It also keeps a zero duration out of the division.
  if (d <= 0 || position >= total) {
    t = (r.loopType == LoopType::Yoyo && r.loops >= 0 && r.loops % 2 == 0) ? 0.0f : 1.0f;
  } else {
    double loop = std::floor(position / d);
    t = float((position - loop * d) / d);
    // Odd Yoyo loops run back: with duration 2, position 2.5 is loop 1 at 0.25, so t becomes 0.75.
    if (r.loopType == LoopType::Yoyo && int64_t(loop) % 2 == 1) t = 1 - t;
  }
  if (r.apply) r.apply(Evaluate(r.ease, t));
}

void TweenService::Finish(TweenRec& r) {
  r.complete = true;
  r.playing = false;
  if (r.onComplete) r.onComplete();
  // Read after the callback, so a callback that turns autoKill off keeps the tween.
  if (r.autoKill) r.killed = true;
}

void TweenService::Step() {
  const double dt = world_.time().deltaTime;
  const uint64_t frame = world_.time().frameCount;
  // Tweens added by callbacks wait for the next step. Indexing survives the vector growing, and r
  // refers to the record itself, which does not move.
  const size_t n = recs_.size();
  for (size_t i = 0; i < n; ++i) {
    TweenRec& r = *recs_[i];
    if (r.killed) continue;
    // A dead linked object ends the tween without onComplete.
    if (r.link && !world_.IsAliveId(r.link)) {
      r.killed = true;
      continue;
    }
    // The start is captured on the first visit, even when paused. A tween made this frame then
    // waits; one made in an earlier frame, say by a callback during the last step, moves at once.
    if (!r.started) {
      r.started = true;
      if (r.capture) r.capture();
      if (r.madeInFrame == frame) continue;
    }
    if (!r.playing) continue;
    if (r.backwards) {
      // Rewinding stops at 0 without calling onComplete or killing the tween, so it can be played
      // forward again.
      r.position = std::max(0.0, r.position - dt);
      ApplyAt(r, r.position);
      if (r.onUpdate) r.onUpdate();
      if (r.position <= 0) r.playing = false;
      continue;
    }
    r.position += dt;
    double total = r.loops < 0 ? std::numeric_limits<double>::infinity() : double(r.duration) * r.loops;
    // Frame times summed in floats land a hair short of round durations.
    bool done = r.position >= total - 1e-6;
    // Snapping makes ApplyAt take its exact end case: with a total of 1, position 0.9999995 counts
    // as done and becomes 1. An endless total is infinite and is not reached.
    if (done) r.position = total;
    ApplyAt(r, r.position);
    if (r.onUpdate) r.onUpdate();
    // onUpdate may have killed the tween or destroyed its linked object; then onComplete must not
    // run.
    if (r.killed || (r.link && !world_.IsAliveId(r.link))) {
      r.killed = true;
      continue;
    }
    if (done) Finish(r);
  }
  // Erasing waits until the loop is over so that indexes and references hold, and clears the id
  // map too, leaving no dangling pointers there.
  std::erase_if(recs_, [&](const std::unique_ptr<TweenRec>& r) {
    if (!r->killed) return false;
    byId_.erase(r->id);
    return true;
  });
}

// ---------------- Factories ----------------

namespace tween {

namespace {
template <class T>
T Blend(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}

Tween TransformTween(Transform& t, std::function<Vec3(Transform&)> get, std::function<void(Transform&, const Vec3&)> set,
                     const Vec3& to, float duration) {
  // The callbacks look the transform up on each call instead of holding t: when it is gone,
  // reading gives zeros and writing does nothing.
  Ref<Transform> ref(&t);
  return Custom<Vec3>(
      t.gameObject().world(), t.gameObject().id(),
      [ref, get]() -> Vec3 {
        Transform* p = ref.get();
        return p ? get(*p) : Vec3{};
      },
      [ref, set](const Vec3& v) {
        if (Transform* p = ref.get()) set(*p, v);
      },
      to, duration, Blend<Vec3>);
}

// Moves one axis, leaving the others as they are at each step.
Tween AxisTween(Transform& t, bool world, int axis, float to, float duration) {
  Ref<Transform> ref(&t);
  auto read = [world](Transform& p) { return world ? p.position() : p.localPosition(); };
  return Custom<float>(
      t.gameObject().world(), t.gameObject().id(),
      [ref, read, axis]() -> float {
        Transform* p = ref.get();
        if (!p) return 0.0f;
        Vec3 v = read(*p);
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
      },
      [ref, read, world, axis](const float& x) {
        Transform* p = ref.get();
        if (!p) return;
        // Read anew at each step, so MoveX and MoveY can run together on one transform without
        // undoing each other.
        Vec3 v = read(*p);
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = x;
        if (world)
          p->SetPosition(v);
        else
          p->SetLocalPosition(v);
      },
      to, duration, Blend<float>);
}
}  // namespace

Tween Value(float from, float to, float duration, std::function<void(float)> onStep) {
  // Tied to no object, so it takes whichever world is current at the call and passes 0 as the
  // object id.
  return Custom<float>(
      World::Current(), 0, [from] { return from; },
      [onStep](const float& v) {
        if (onStep) onStep(v);
      },
      to, duration, Blend<float>);
}

Tween Move(Transform& t, const Vec3& to, float duration) {
  return TransformTween(
      t, [](Transform& p) { return p.position(); }, [](Transform& p, const Vec3& v) { p.SetPosition(v); }, to,
      duration);
}
// The flag picks world coordinates here and local ones in the LocalMove variants; the number picks
// x, y or z.
Tween MoveX(Transform& t, float to, float duration) { return AxisTween(t, true, 0, to, duration); }
Tween MoveY(Transform& t, float to, float duration) { return AxisTween(t, true, 1, to, duration); }
Tween MoveZ(Transform& t, float to, float duration) { return AxisTween(t, true, 2, to, duration); }

Tween LocalMove(Transform& t, const Vec3& to, float duration) {
  return TransformTween(
      t, [](Transform& p) { return p.localPosition(); }, [](Transform& p, const Vec3& v) { p.SetLocalPosition(v); },
      to, duration);
}
Tween LocalMoveX(Transform& t, float to, float duration) { return AxisTween(t, false, 0, to, duration); }
Tween LocalMoveY(Transform& t, float to, float duration) { return AxisTween(t, false, 1, to, duration); }
Tween LocalMoveZ(Transform& t, float to, float duration) { return AxisTween(t, false, 2, to, duration); }

Tween Scale(Transform& t, const Vec3& to, float duration) {
  return TransformTween(
      t, [](Transform& p) { return p.localScale(); }, [](Transform& p, const Vec3& v) { p.SetLocalScale(v); }, to,
      duration);
}
Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }

}  // namespace tween
}  // namespace engine
