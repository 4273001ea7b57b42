#pragma once
// 2D trigger contacts between circle colliders.
//
// The step runs once a frame in the physics phase, before pending starts and updates, and reads
// each collider's centre from its transform, so moving an object by setting its transform counts
// at the next step. No body is simulated: objects move only when code moves them.
//
// Contacts, written once here:
// - Two colliders on different objects make a contact when their circles overlap or touch and at
//   least one of them is a trigger. Both objects hear of it: every enabled component on a
//   collider's object that implements TriggerHandler2D gets the other collider.
// - Enter once when the overlap begins; Stay on every later step while it lasts; Exit when it ends.
// - Only active objects with enabled colliders take part. A contact also ends when one side is
//   deactivated or its collider disabled: at the next step the side still active hears the exit
//   (the inactive side hears nothing). When one side was destroyed, nobody hears an exit: there is
//   no collider left to hand over. A side switched off and on between two steps hears the exit and
//   a fresh enter.
// - A side that heard an enter hears exactly one exit, unless it was switched off itself or the
//   other side was destroyed.
// - Pairs where neither object has a trigger handler are not tracked (parked crowds cost nothing);
//   a handler added to such an object while it overlaps hears an enter at the next step.
// - Within a step: exits first, then enters and stays; pairs go in the order in which their
//   colliders came to life (first activation), and in a pair the elder's object hears first.
// - Handlers may move, deactivate or destroy objects and add colliders. The step works on a
//   snapshot of the positions; a collider switched off during the step gets no more reports in
//   it, and one added during the step takes part from the next.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math.hpp"
#include "engine/world.hpp"

namespace engine {

class Collider2D;

// Mixed into a component to hear the contacts of the colliders on its own object.
class TriggerHandler2D {
 public:
  virtual ~TriggerHandler2D() = default;
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

// A trigger handler on a collider's object, with the callbacks its class has a body for.
struct TriggerListener {
  Component* component;
  TriggerHandler2D* handler;
  uint8_t hears;  // by kind: 1 enter, 2 stay, 4 exit
};

class Collider2D : public Component {
 public:
  Vec3 offset;  // in the object's local space: scaled and rotated with it
  bool isTrigger = false;

  const std::string& tag() const { return gameObject().tag(); }
  bool CompareTag(std::string_view t) const { return gameObject().CompareTag(t); }

  void OnDisable() override;

 protected:
  Collider2D() = default;

 private:
  friend class Physics2D;
  uint32_t activation_ = 0;  // counts deactivations, so a side switched off and on is told apart
  bool warned_ = false;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  // The radius follows the larger of the object's x and y scale, as a circle cannot stretch.
  float EffectiveRadius() const;
  Vec3 WorldCenter() const;

  void OnCreate() override;

 private:
  friend class Physics2D;
  // The trigger handlers on this object, kept until its component list changes.
  std::vector<TriggerListener> handlers_;
  uint8_t hears_ = 0;  // any handler's
  uint64_t handlersVersion_ = uint64_t(-1);
  uint64_t lifeOrder_ = 0;  // when it came to life, among all colliders of the world
};

// Body settings kept as data; nothing falls or collides physically here.
class Rigidbody2D : public Component {
 public:
  enum class BodyType { Dynamic, Kinematic, Static };
  BodyType bodyType = BodyType::Dynamic;
  float gravityScale = 1.0f;
};

// One per world, made when the first collider comes to life.
class Physics2D {
 public:
  explicit Physics2D(World& world);

  // The time of the current step: the frame's scaled delta (what stay handlers accumulate).
  float deltaTime() const { return deltaTime_; }
  int contactCount() const { return int(contacts_.size()); }

 private:
  friend class CircleCollider2D;

  struct Body {
    float minX, maxX, minY, maxY, x, y, r;
    CircleCollider2D* collider;
    ObjectId id;
    ObjectId object;
    uint64_t life;
    uint32_t activation;
    uint32_t entry;  // in colliders_
    bool trigger;
    bool listens;  // its object has a trigger handler
    uint8_t hears;  // its handlers' callbacks, as the gather found them
  };
  // Kept in the order of (lifeA, lifeB): the order overlaps are found in, so a step matches the
  // contacts going on by one merge and the ended ones come out in order.
  struct Contact {
    CircleCollider2D* a;  // came to life before b
    CircleCollider2D* b;
    ObjectId idA, idB;
    uint64_t lifeA, lifeB;
    uint32_t activationA, activationB;
    bool toldA, toldB;
  };
  static constexpr uint32_t kNew = uint32_t(-1);
  struct Overlap {
    uint32_t a, b;   // bodies, a before b in the order the colliders came to life
    uint32_t going;  // the contact this overlap continues, or kNew
  };

  void Add(CircleCollider2D& c);
  void Step();
  void Gather();
  void FindOverlaps();
  void Report();
  static CircleCollider2D& HandlersOf(CircleCollider2D& c);
  // A body's handlers and the callbacks they have: as gathered while no object with a collider
  // has changed its components since, else looked up afresh.
  bool GatheredHandlersHold() const { return world_.watchedComponentChanges() == gatheredChanges_; }
  const std::vector<TriggerListener>& ListenersNow(const Body& b) const {
    return GatheredHandlersHold() ? b.collider->handlers_ : HandlersOf(*b.collider).handlers_;
  }
  uint8_t HearsNow(const Body& b) const { return GatheredHandlersHold() ? b.hears : HandlersOf(*b.collider).hears_; }
  // Not destroyed, deactivated or disabled since the positions were read. Only for bodies of
  // this step, whose memory lasts until the frame's end.
  static bool Eligible(const Body& b) {
    return !b.collider->destroyed() && b.collider->isActiveAndEnabled() && b.collider->activation_ == b.activation;
  }

  World& world_;
  float deltaTime_ = 0;
  static constexpr uint32_t kUnranked = uint32_t(-1);
  struct Entry {
    ObjectId id;
    CircleCollider2D* collider;
    uint32_t rank = kUnranked;  // its place in the last step's sweep order
  };
  std::vector<Entry> colliders_;
  std::vector<Body> bodies_;
  std::vector<std::pair<float, uint32_t>> order_;
  // A step starts from the last step's sweep order (each entry's rank), as bodies move little
  // between frames, and sorts what moved by insertion. byRank_ is scratch: this step's body at
  // each of the last step's ranks.
  size_t ranked_ = 0;
  std::vector<uint32_t> byRank_;
  bool lastAlongX_ = true;
  void SortOrder(bool alongX);
  // The bodies in sweep order, an array a field, so a body's candidates are tested over plain
  // floats in one pass.
  struct Sweep {
    std::vector<float> lo, hi;  // extent along the sweep axis
    std::vector<float> x, y, r;
    std::vector<uint32_t> body;
    std::vector<ObjectId> object;
    std::vector<uint8_t> flags;  // kTrigger | kListens
    std::vector<uint8_t> hit;    // scratch: which of one body's candidates overlap it
  } sweep_;
  std::vector<uint32_t> nextListener_;
  std::vector<Overlap> found_;  // storage, longer than this step's overlaps
  uint64_t gatheredChanges_ = 0;
  std::vector<uint32_t> bucket_;
  std::vector<Overlap> overlaps_;
  std::vector<uint32_t> ended_;  // contacts of the last step that end in this one
  uint64_t lives_ = 0;
  std::vector<Contact> contacts_, nextContacts_;
};

}  // namespace engine
