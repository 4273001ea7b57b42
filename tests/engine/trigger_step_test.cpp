// The trigger step and the kept world placements against brute force over randomised scenes:
// what every listener has heard (enters less exits) must be the set of circles it overlaps, and
// every placement the one composed afresh from the local values, whatever moved, switched off,
// came back or went in between or in the middle of a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.hpp"
#include "engine/physics2d.hpp"
#include "engine/player.hpp"
#include "engine/random.hpp"
#include "engine/world.hpp"

using namespace engine;

namespace {

// The world placement composed from the root down, without any kept state.
struct Fresh {
  Vec3 position;
  float rotation = 0;
  Vec3 scale = Vec3::one();
};

Fresh Compose(const Transform& t) {
  std::vector<const Transform*> chain;
  for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
  Fresh w;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* c = *it;
    w.position = w.position + RotateZ(Vec3::Scale(w.scale, c->localPosition()), w.rotation);
    w.rotation += c->localEulerAngles().z;
    w.scale = Vec3::Scale(w.scale, c->localScale());
  }
  return w;
}

using Pair = std::pair<ObjectId, ObjectId>;  // (the listener's collider, the other collider)

struct Ledger {
  std::set<Pair> heard;
  std::map<Pair, int> staysThisStep;
  std::set<Pair> enteredThisStep;
  std::vector<std::string> faults;
  std::set<ObjectId> touched;  // objects changed by a handler during this step
};

Ledger* g_ledger = nullptr;

// Keeps what its object's collider heard, and now and then changes the scene from inside the step.
class Listener : public Component, public TriggerHandler2D {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    const Pair p{Own(), other.id()};
    if (!g_ledger->heard.insert(p).second) Fault("a second enter", other);
    g_ledger->enteredThisStep.insert(p);
    if (chaos) chaos(*this, other);
  }
  void OnTriggerStay2D(Collider2D& other) override {
    const Pair p{Own(), other.id()};
    if (!g_ledger->heard.count(p)) Fault("a stay without an enter", other);
    ++g_ledger->staysThisStep[p];
  }
  void OnTriggerExit2D(Collider2D& other) override {
    if (!g_ledger->heard.erase({Own(), other.id()})) Fault("an exit without an enter", other);
  }
  ObjectId Own() const { return GetComponent<CircleCollider2D>()->id(); }
  std::function<void(Listener&, Collider2D&)> chaos;

 private:
  void Fault(const char* what, Collider2D& other) {
    g_ledger->faults.push_back(gameObject().name() + " heard " + what + " from " + other.gameObject().name());
  }
};

class TriggerStepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetConsoleEnabled(false);
    g_ledger = &ledger;
    random.Seed(20261228);
  }
  void TearDown() override { g_ledger = nullptr; }

  float Uniform(float lo, float hi) { return random.Range(lo, hi); }
  bool Chance(float p) { return random.Value() < p; }

  GameObject& Spawn() {
    Transform* parent = nullptr;
    if (!objects.empty() && Chance(0.3f)) parent = &objects[random.Below(uint32_t(objects.size()))].get()->transform();
    GameObject& go = world.CreateObject("o" + std::to_string(serial++), parent);
    go.transform().SetLocalPosition({Uniform(-100, 100), Uniform(-100, 100), 0});
    if (Chance(0.3f)) go.transform().SetLocalEulerAngles({0, 0, Uniform(-180, 180)});
    if (Chance(0.3f)) go.transform().SetLocalScale({Uniform(0.5f, 1.5f), Uniform(0.5f, 1.5f), 1});
    if (Chance(0.6f)) {
      Listener& l = go.AddComponent<Listener>();
      l.chaos = [this](Listener& self, Collider2D& other) { MidStep(self, other); };
    }
    auto& c = go.AddComponent<CircleCollider2D>();
    c.radius = Uniform(5, 30);
    c.isTrigger = Chance(0.5f);
    if (Chance(0.2f)) c.offset = {Uniform(-10, 10), Uniform(-10, 10), 0};
    objects.emplace_back(&go);
    return go;
  }

  // Changes the scene from inside an enter: moves, switches off or destroys one side.
  void MidStep(Listener& self, Collider2D& other) {
    if (!Chance(0.15f)) return;
    GameObject& target = Chance(0.5f) ? other.gameObject() : self.gameObject();
    const float roll = Uniform(0, 1);
    if (roll < 0.3f)
      target.transform().SetPosition({Uniform(-200, 200), Uniform(-200, 200), 0});
    else if (roll < 0.55f)
      target.SetActive(false);
    else if (roll < 0.8f)
      target.GetComponent<CircleCollider2D>()->SetEnabled(false);
    else
      world.Destroy(&target);
    // The handlers see this step's snapshot: the whole subtree is judged at the next step.
    for (Transform* t = &target.transform(); t; t = t->parent()) ledger.touched.insert(t->gameObject().id());
    MarkSubtree(target.transform());
    ledger.touched.insert(self.gameObject().id());
  }
  void MarkSubtree(Transform& t) {
    ledger.touched.insert(t.gameObject().id());
    for (Transform* c : t.children()) MarkSubtree(*c);
  }

  // Between steps: moves, rotations, scales, re-parenting, switching off and on, destroying.
  void Shuffle() {
    for (auto& ref : objects) {
      GameObject* go = ref.get();
      if (!go) continue;
      const float roll = Uniform(0, 1);
      Transform& t = go->transform();
      if (roll < 0.25f) {
        t.SetLocalPosition(t.localPosition() + Vec3{Uniform(-30, 30), Uniform(-30, 30), 0});
      } else if (roll < 0.3f) {
        t.RotateZ(Uniform(-45, 45));
      } else if (roll < 0.33f) {
        t.SetLocalScale({Uniform(0.5f, 1.5f), Uniform(0.5f, 1.5f), 1});
      } else if (roll < 0.36f) {
        GameObject* to = objects[random.Below(uint32_t(objects.size()))].get();
        t.SetParent(to && !to->transform().IsChildOf(t) ? &to->transform() : nullptr, Chance(0.5f));
      } else if (roll < 0.41f) {
        go->SetActive(!go->activeSelf());
      } else if (roll < 0.45f) {
        auto* c = go->GetComponent<CircleCollider2D>();
        c->SetEnabled(!c->enabled());
      } else if (roll < 0.47f) {
        world.DestroyImmediate(go);
      }
    }
    std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
    while (objects.size() < 70) Spawn();
  }

  bool Eligible(const CircleCollider2D& c) const { return c.isActiveAndEnabled(); }

  // The pairs each listening collider overlaps now, by testing every pair.
  std::set<Pair> BruteForce() const {
    std::vector<const CircleCollider2D*> live;
    for (const auto& ref : objects)
      if (const GameObject* go = ref.get())
        if (const auto* c = go->GetComponent<CircleCollider2D>(); c && Eligible(*c)) live.push_back(c);
    std::set<Pair> out;
    for (const auto* a : live)
      for (const auto* b : live) {
        if (a == b || (!a->isTrigger && !b->isTrigger)) continue;
        if (!a->GetComponent<Listener>()) continue;
        const Fresh pa = Compose(a->transform()), pb = Compose(b->transform());
        const Vec3 ca = pa.position + RotateZ(Vec3::Scale(pa.scale, a->offset), pa.rotation);
        const Vec3 cb = pb.position + RotateZ(Vec3::Scale(pb.scale, b->offset), pb.rotation);
        const float ra = a->radius * std::max(std::fabs(pa.scale.x), std::fabs(pa.scale.y));
        const float rb = b->radius * std::max(std::fabs(pb.scale.x), std::fabs(pb.scale.y));
        const float dx = ca.x - cb.x, dy = ca.y - cb.y, rr = ra + rb;
        // Pairs within rounding of touching are left out of the comparison.
        if (std::fabs(std::sqrt(dx * dx + dy * dy) - rr) < 1e-3f) continue;
        if (dx * dx + dy * dy <= rr * rr) out.insert({a->id(), b->id()});
      }
    return out;
  }

  // The live colliders by id.
  std::map<ObjectId, const CircleCollider2D*> Colliders() const {
    std::map<ObjectId, const CircleCollider2D*> out;
    for (const auto& ref : objects)
      if (const GameObject* go = ref.get())
        if (const auto* c = go->GetComponent<CircleCollider2D>()) out[c->id()] = c;
    return out;
  }

  static bool NearTouching(const CircleCollider2D& a, const CircleCollider2D& b) {
    const Vec3 d = a.WorldCenter() - b.WorldCenter();
    return std::fabs(std::sqrt(d.x * d.x + d.y * d.y) - (a.EffectiveRadius() + b.EffectiveRadius())) < 1e-3f;
  }

  World world;
  Player player{world};
  Random random;
  Ledger ledger;
  std::vector<Ref<GameObject>> objects;
  int serial = 0;
};

TEST_F(TriggerStepTest, WhatEveryListenerHeardIsTheBruteForceOverlapSetThroughMovesSwitchesAndDestroys) {
  while (objects.size() < 70) Spawn();
  int compared = 0, stays = 0;
  for (int frame = 0; frame < 300; ++frame) {
    Shuffle();
    // A side off at the step hears nothing of what it heard, and what the other side heard of a
    // destroyed collider is handed over to nobody. A side switched off and on hears its exits.
    const auto now = Colliders();
    std::erase_if(ledger.heard, [&](const Pair& p) {
      auto self = now.find(p.first);
      return self == now.end() || !now.count(p.second) || !Eligible(*self->second);
    });
    const std::set<Pair> before = ledger.heard;
    const std::set<Pair> expected = BruteForce();
    ledger.touched.clear();
    ledger.staysThisStep.clear();
    ledger.enteredThisStep.clear();
    player.Frame();
    ASSERT_TRUE(ledger.faults.empty()) << "frame " << frame << ": " << ledger.faults.front();

    const auto after = Colliders();
    auto judged = [&](const Pair& p) {
      auto a = after.find(p.first), b = after.find(p.second);
      return a != after.end() && b != after.end() && !ledger.touched.count(a->second->gameObject().id()) &&
             !ledger.touched.count(b->second->gameObject().id()) && !NearTouching(*a->second, *b->second);
    };
    for (const Pair& p : expected) {
      if (!judged(p)) continue;
      EXPECT_TRUE(ledger.heard.count(p)) << "frame " << frame << ": an overlap was not heard";
      if (before.count(p) && !ledger.enteredThisStep.count(p)) {
        EXPECT_EQ(ledger.staysThisStep[p], 1) << "frame " << frame << ": one stay a step";
        ++stays;
      }
      ++compared;
    }
    for (const Pair& p : ledger.heard)
      if (judged(p)) {
        EXPECT_TRUE(expected.count(p)) << "frame " << frame << ": heard a contact that is not there";
      }
  }
  EXPECT_GT(compared, 1000) << "the scenes must hold enough overlaps to prove anything";
  EXPECT_GT(stays, 500);
}

TEST_F(TriggerStepTest, KeptPlacementsEqualPlacementsComposedAfreshThroughEveryKindOfChange) {
  while (objects.size() < 70) Spawn();
  for (int round = 0; round < 200; ++round) {
    Shuffle();
    // Read some placements between the changes, so that kept ones are there to go stale.
    for (size_t i = 0; i < objects.size(); i += 3)
      if (GameObject* go = objects[i].get()) (void)go->transform().position();
    if (Chance(0.5f))
      if (GameObject* go = objects[random.Below(uint32_t(objects.size()))].get())
        go->transform().SetPosition({Uniform(-100, 100), Uniform(-100, 100), 0});
    if (Chance(0.5f))
      if (GameObject* go = objects[random.Below(uint32_t(objects.size()))].get()) go->transform().SetRotationZ(Uniform(-90, 90));
    for (const auto& ref : objects) {
      const GameObject* go = ref.get();
      if (!go) continue;
      const Transform& t = go->transform();
      const Fresh f = Compose(t);
      const Vec3 p = t.position(), s = t.lossyScale();
      ASSERT_NEAR(p.x, f.position.x, 1e-3f) << go->name() << " in round " << round;
      ASSERT_NEAR(p.y, f.position.y, 1e-3f) << go->name() << " in round " << round;
      ASSERT_NEAR(t.rotationZ(), f.rotation, 1e-3f) << go->name() << " in round " << round;
      ASSERT_NEAR(s.x, f.scale.x, 1e-5f) << go->name() << " in round " << round;
      ASSERT_NEAR(s.y, f.scale.y, 1e-5f) << go->name() << " in round " << round;
    }
  }
}

}  // namespace
