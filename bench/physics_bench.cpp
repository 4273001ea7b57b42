// The trigger step at peak battle load: 200 monsters walking a winding path, 300 shots closing in
// on them, every frame of it stepped through the world. As in battle, the monsters carry trigger
// circles and the shots hear the contacts.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/log.hpp"
#include "engine/physics2d.hpp"
#include "engine/world.hpp"

namespace {

using engine::Vec3;

// A point at distance s along a path of horizontal lanes 1800 wide and 150 apart, turning at the ends.
Vec3 PathPoint(float s) {
  const float lane = 1800, gap = 150;
  int row = int(s / lane) % 6;
  float along = s - float(int(s / lane)) * lane;
  float x = row % 2 == 0 ? along : lane - along;
  return {x, float(row) * gap};
}

class Hits : public engine::Component, public engine::TriggerHandler2D {
 public:
  void OnTriggerEnter2D(engine::Collider2D&) override { ++enters; }
  void OnTriggerStay2D(engine::Collider2D&) override { ++stays; }
  int enters = 0, stays = 0;
};

class Walker : public engine::Component {
 public:
  float s = 0;
  void OnUpdate() override {
    s += 100 * gameObject().world().time().deltaTime;
    transform().SetPosition(PathPoint(s));
  }
};

// Circles round its target at a radius that swings in and out of contact.
class Shot : public engine::Component {
 public:
  Walker* target = nullptr;
  float phase = 0;
  void OnUpdate() override {
    phase += 3 * gameObject().world().time().deltaTime;
    float reach = 40 + 40 * std::sin(phase);
    transform().SetPosition(target->transform().position() + Vec3{reach * std::cos(phase), reach * std::sin(phase), 0});
  }
};

struct Battle {
  engine::World world;
  std::vector<Walker*> monsters;
  // parked: monsters of the next release waiting, all on one spot, as a wave keeps them.
  Battle(int monsterCount, int shotCount, int parked = 0) {
    engine::log::SetConsoleEnabled(false);
    for (int i = 0; i < parked; ++i) {
      auto& go = world.CreateObject("MonsterPic");
      go.transform().SetPosition({5555, 5555, 5555});
      auto& c = go.AddComponent<engine::CircleCollider2D>();
      c.radius = 40;
      c.isTrigger = true;
    }
    for (int i = 0; i < monsterCount; ++i) {
      auto& go = world.CreateObject("MonsterPic");
      go.SetTag("Monster");
      auto& c = go.AddComponent<engine::CircleCollider2D>();
      c.radius = 40;
      c.isTrigger = true;
      auto& w = go.AddComponent<Walker>();
      w.s = float(i) * 30;
      monsters.push_back(&w);
    }
    for (int i = 0; i < shotCount; ++i) {
      auto& go = world.CreateObject("Bullect");
      go.AddComponent<Hits>();
      go.AddComponent<engine::CircleCollider2D>().radius = 20;
      auto& s = go.AddComponent<Shot>();
      s.target = monsters[size_t(world.random().Below(uint32_t(monsterCount)))];
      s.phase = world.random().Range(0.0f, 6.28f);
    }
    for (int i = 0; i < 10; ++i) world.Step(1.0f / 60);
  }
};

void BM_BattleFrame_200Monsters300Shots(benchmark::State& state) {
  Battle b(200, 300);
  for (auto _ : state) b.world.Step(1.0f / 60);
  state.counters["contacts"] = double(b.world.Service<engine::Physics2D>().contactCount());
}
BENCHMARK(BM_BattleFrame_200Monsters300Shots)->Unit(benchmark::kMicrosecond);

void BM_BattleFrame_200Monsters300ShotsAnd200Parked(benchmark::State& state) {
  Battle b(200, 300, 200);
  for (auto _ : state) b.world.Step(1.0f / 60);
  state.counters["contacts"] = double(b.world.Service<engine::Physics2D>().contactCount());
}
BENCHMARK(BM_BattleFrame_200Monsters300ShotsAnd200Parked)->Unit(benchmark::kMicrosecond);

// The same frame without colliders: what the walking and aiming alone cost.
void BM_BattleFrame_NoColliders(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  std::vector<Walker*> monsters;
  for (int i = 0; i < 200; ++i) {
    auto& w = world.CreateObject("MonsterPic").AddComponent<Walker>();
    w.s = float(i) * 30;
    monsters.push_back(&w);
  }
  for (int i = 0; i < 300; ++i) {
    auto& s = world.CreateObject("Bullect").AddComponent<Shot>();
    s.target = monsters[size_t(i % 200)];
  }
  for (auto _ : state) world.Step(1.0f / 60);
}
BENCHMARK(BM_BattleFrame_NoColliders)->Unit(benchmark::kMicrosecond);

// What testing every pair would cost for the same 500 circles, for comparison with the sweep.
void BM_AllPairsBaseline_500Circles(benchmark::State& state) {
  Battle b(200, 300);
  struct C {
    float x, y, r;
  };
  std::vector<C> circles;
  for (auto* c : b.world.FindObjectsOfType<engine::CircleCollider2D>()) {
    Vec3 p = c->WorldCenter();
    circles.push_back({p.x, p.y, c->EffectiveRadius()});
  }
  for (auto _ : state) {
    int n = 0;
    for (size_t i = 0; i < circles.size(); ++i)
      for (size_t j = i + 1; j < circles.size(); ++j) {
        float dx = circles[i].x - circles[j].x, dy = circles[i].y - circles[j].y, rr = circles[i].r + circles[j].r;
        n += dx * dx + dy * dy <= rr * rr;
      }
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_AllPairsBaseline_500Circles)->Unit(benchmark::kMicrosecond);

}  // namespace
