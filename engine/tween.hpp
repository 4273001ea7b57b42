#pragma once
// Tweens: a value moved from where it is to a target over a duration of scaled engine time,
// with an easing curve, per-step and completion callbacks, loops, pause, play backwards and
// kill.
//
// Timing, written once here: a tween takes its start value at the end of the frame it was made
// in (in the frame's tween pass, after the updates and routines) and moves from the next frame
// on, by each frame's scaled time; a tween made between frames moves in the next frame already.
// It completes in the first pass at which its time has run out. Several tweens on one object run
// side by side, in the order they were made.
//
// A tween keeps running while its target is inactive. Linked to an object (the factories link
// theirs to their target), it ends silently, with no further steps or callbacks, once that
// object is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math.hpp"
#include "engine/world.hpp"

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutQuint };
// The curve of a tween that sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
float Evaluate(Ease ease, float t);

enum class LoopType { Restart, Yoyo };

struct TweenRec;

// A handle; once the tween is gone every call on it does nothing.
class Tween {
 public:
  Tween() = default;
  // Made and not killed: running, paused, or kept after completing (auto-kill off).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // Time into the current loop.
  float Elapsed() const;

  Tween& SetEase(Ease ease);
  // loops = -1 runs for ever; a yo-yo loop runs back to the start.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Off: the tween stays after completing and can be played again either way.
  Tween& SetAutoKill(bool autoKill);
  // Ends silently once the object is destroyed.
  Tween& SetLink(const GameObject& go);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& Pause();
  Tween& Play();
  Tween& PlayForward();
  // Runs back to the start value and stops there, without completing.
  Tween& PlayBackwards();
  // With complete, jumps to the end and runs the completion first.
  void Kill(bool complete = false);

 private:
  friend class TweenService;
  Tween(World* world, uint64_t id) : world_(world), id_(id) {}
  TweenRec* rec() const;
  World* world_ = nullptr;
  uint64_t id_ = 0;
};

struct TweenRec {
  uint64_t id = 0;
  ObjectId link = 0;
  float duration = 0;
  Ease ease = kDefaultEase;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool autoKill = true;
  std::function<void()> capture;     // takes the start value
  std::function<void(float)> apply;  // eased progress, 0 at the start value, 1 at the target
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  bool started = false;
  bool playing = true;
  bool backwards = false;
  bool complete = false;
  bool killed = false;
  double position = 0;  // time run over all loops
  uint64_t madeInFrame = 0;
};

// The world's tweens, stepped once a frame after the updates and routines.
class TweenService {
 public:
  explicit TweenService(World& world);
  static TweenService& Of(World& world) { return world.Service<TweenService>(); }
  Tween Add(std::unique_ptr<TweenRec> rec);
  TweenRec* Find(uint64_t id) const;
  // Tweens not yet killed.
  int activeCount() const;
  void Step();

 private:
  void Finish(TweenRec& r);
  void ApplyAt(TweenRec& r, double position);
  World& world_;
  std::vector<std::unique_ptr<TweenRec>> recs_;
  std::unordered_map<uint64_t, TweenRec*> byId_;
  uint64_t nextId_ = 1;
};

namespace tween {

// From `from` to `to`; onStep gets each new value.
Tween Value(float from, float to, float duration, std::function<void(float)> onStep);
Tween Move(Transform& t, const Vec3& to, float duration);
Tween MoveX(Transform& t, float to, float duration);
Tween MoveY(Transform& t, float to, float duration);
Tween MoveZ(Transform& t, float to, float duration);
Tween LocalMove(Transform& t, const Vec3& to, float duration);
Tween LocalMoveX(Transform& t, float to, float duration);
Tween LocalMoveY(Transform& t, float to, float duration);
Tween LocalMoveZ(Transform& t, float to, float duration);
Tween Scale(Transform& t, float to, float duration);
Tween Scale(Transform& t, const Vec3& to, float duration);

// A tween of any value that can be read, written and blended; linked to the object or
// component with id `link` unless it is 0.
template <class T>
Tween Custom(World& world, ObjectId link, std::function<T()> get, std::function<void(const T&)> set, T to,
             float duration, std::function<T(const T&, const T&, float)> blend) {
  auto rec = std::make_unique<TweenRec>();
  rec->link = link;
  rec->duration = duration;
  auto from = std::make_shared<T>();
  rec->capture = [from, get] { *from = get(); };
  rec->apply = [from, set, to, blend](float t) { set(blend(*from, to, t)); };
  return TweenService::Of(world).Add(std::move(rec));
}

}  // namespace tween
}  // namespace engine
