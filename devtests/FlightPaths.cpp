/*
 * Moves two demo projectiles: a homing one that steers itself in a routine started by Init, and a
 * ballistic one stepped by a per-world service. The ballistic flight works out its launch speed in
 * OnStart and then joins the service, which advances the enabled flights in the physics phase with
 * the frame's delta time.
 */
#include "devtests/FlightPaths.hpp"

#include <algorithm>
#include <vector>

#include "framework/GameController.hpp"

namespace {

// Steps the ballistic demos in the frame's physics phase.
class FlightPhysics {
 public:
  explicit FlightPhysics(engine::World& world) : world_(world) {
    // The callback captures this, so the service must stay at one address for as long as the world
    // may run it.
    world.AddSystem(engine::World::Phase::Physics, [this](engine::World&) { Step(); });
  }
  static FlightPhysics& Of(engine::World& world) { return world.Service<FlightPhysics>(); }
  void Add(PaoWuXian2& f) { flights_.emplace_back(&f); }

 private:
  void Step() {
    // Flights whose object is gone are dropped before stepping.
    std::erase_if(flights_, [](const engine::Ref<PaoWuXian2>& f) { return !f; });
    const float dt = world_.time().deltaTime;
    for (const engine::Ref<PaoWuXian2>& f : flights_)
      if (PaoWuXian2* live = f.get(); live && live->isActiveAndEnabled()) live->FixedUpdate(dt);
  }
  engine::World& world_;
  std::vector<engine::Ref<PaoWuXian2>> flights_;
};

}  // namespace

void PaoWuXIan::Init(engine::Transform& target) {
  m_trans = &transform();
  target_trans = &target;
  const GameController* gc = GameController::Instance;
  // Read once at launch, so a later change of game speed does not alter this flight.
  speed = (gc ? gc->gameSpeed : 1.0f) * 1000;
  distanceToTarget = engine::Distance(m_trans->position(), target.position());
  StartRoutine(Parabola());
}

engine::Routine PaoWuXIan::Parabola() {
  engine::Random& random = gameObject().world().random();
  angleOne_ = float(random.Range(30, 45));
  if (random.Range(0, 100) > 50) angleOne_ = -angleOne_;
  while (move_flag) {
    engine::Transform* target = target_trans.get();
    if (!target) co_return;
    const engine::Vec3 to = target->position() - m_trans->position();
    const float distance = to.Magnitude();
    if (distance > 0) m_trans->SetRight(to);
    const float share = distanceToTarget > 0 ? std::min(distance / distanceToTarget, 1.0f) : 0.0f;
    // The tilt off the direct line fades with the remaining distance, which bends the path in on
    // the target: an angle of 40 gives 40 at launch and 20 halfway.
    m_trans->RotateZ(-std::clamp(share * angleOne_, -42.0f, 42.0f));
    if (distance < min_distance) move_flag = false;
    // Capped at the remaining distance, so a long frame cannot overshoot.
    const float step = std::min(speed * gameObject().world().time().deltaTime, distance);
    m_trans->SetPosition(m_trans->position() + m_trans->right() * step);
    co_await engine::WaitNextFrame{};
  }
  if (engine::Transform* target = target_trans.get()) m_trans->SetPosition(target->position());
  gameObject().world().Destroy(this);
}

void PaoWuXian2::OnStart() {
  transform().SetPosition(pointA);
  const engine::Vec3 d = pointB - pointA;
  // Solves d = v * t + g * t * t / 2 for v. With g = -10, time = 2 and level ends, the upward
  // speed is 10.
  speed = {d.x / time, d.y / time - 0.5f * g * time, d.z / time};
  Gravity = {};
  FlightPhysics::Of(gameObject().world()).Add(*this);
}

void PaoWuXian2::FixedUpdate(float dt) {
  dTime += dt;
  Gravity.y = g * dTime;
  transform().SetPosition(transform().position() + speed * dt);
  transform().SetPosition(transform().position() + Gravity * dt);
}
