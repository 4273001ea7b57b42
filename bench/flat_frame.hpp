#pragma once
// The least work a frame of the battle's load can do: towers, monsters on a path and homing
// shots in flat arrays, every search brute force, no engine, no objects. The battle benchmarks
// are measured against it in the same run, so the ratio holds on whatever machine runs them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <utility>
#include <vector>

namespace bench {

class FlatFrame {
 public:
  static constexpr int kTowers = 35;
  static constexpr float kDt = 1.0f / 60.0f;

  // heldShots: shots kept in flight besides the towers' own, sent from far off at the monsters
  // in turn, as the battle benchmark's volley does.
  FlatFrame(int monsters, int heldShots) : held_(heldShots) {
    for (int i = 0; i < 12; ++i) path_.push_back({float(i % 2 ? 1100 : 100), float(200 + i * 180)});
    for (int i = 0; i < kTowers; ++i) {
      towers_.push_back({{float(200 + (i % 5) * 220), float(400 + (i / 5) * 220)}, 0, 0.4f + 0.05f * float(i % 7)});
    }
    monsters_.resize(size_t(monsters));
    for (int m = 0; m < monsters; ++m) {
      Spawn(monsters_[size_t(m)]);
      monsters_[size_t(m)].pos.y -= float(m) * 7.0f;
    }
  }

  void Step() {
    for (Monster& m : monsters_) {
      const V goal = path_[size_t(m.segment + 1)];
      const float d = Dist(m.pos, goal), step = 90 * kDt;
      if (d <= step) {
        m.pos = goal;
        if (++m.segment + 1 >= int(path_.size())) Spawn(m);
      } else {
        m.pos.x += (goal.x - m.pos.x) / d * step;
        m.pos.y += (goal.y - m.pos.y) / d * step;
      }
    }
    for (Tower& t : towers_) {
      if ((t.cooldown -= kDt) > 0) continue;
      int best = -1;
      float bestDist = 600;
      for (size_t m = 0; m < monsters_.size(); ++m) {
        const float d = Dist(t.pos, monsters_[m].pos);
        if (d < bestDist) bestDist = d, best = int(m);
      }
      if (best < 0) continue;
      Fire(t.pos, best, 900, false);
      t.cooldown = t.reload;
    }
    for (int missing = held_ - heldInFlight_; missing > 0 && !monsters_.empty(); --missing) {
      const int target = int(next_++ % monsters_.size());
      Fire({monsters_[size_t(target)].pos.x + 1500, monsters_[size_t(target)].pos.y}, target, 1200, true);
    }
    for (Shot& s : shots_) {
      if (s.target < 0) continue;
      Monster& m = monsters_[size_t(s.target)];
      const float d = Dist(s.pos, m.pos), step = s.speed * kDt;
      if (d <= step + 20) {
        ++hits_;
        if ((m.hp -= 60) <= 0) ++kills_, Spawn(m);
        s.target = -1;
        if (s.held) --heldInFlight_;
      } else {
        s.pos.x += (m.pos.x - s.pos.x) / d * step;
        s.pos.y += (m.pos.y - s.pos.y) / d * step;
      }
    }
  }

  uint64_t hits() const { return hits_; }

  // CPU seconds a frame at this load, the best of a few runs, measured once per load a process.
  static double SecondsPerFrame(int monsters, int heldShots) {
    static std::map<std::pair<int, int>, double> measured;
    auto [it, fresh] = measured.try_emplace({monsters, heldShots}, 0.0);
    if (!fresh) return it->second;
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
      FlatFrame f(monsters, heldShots);
      for (int i = 0; i < 120; ++i) f.Step();
      const int frames = 4000;
      const double start = CpuSeconds();
      for (int i = 0; i < frames; ++i) f.Step();
      best = std::min(best, (CpuSeconds() - start) / frames);
      benchmark::DoNotOptimize(f.hits());
    }
    return it->second = best;
  }

 private:
  struct V {
    float x, y;
  };
  struct Tower {
    V pos;
    float cooldown, reload;
  };
  struct Monster {
    V pos;
    int segment;
    float hp;
  };
  struct Shot {
    V pos;
    int target;
    float speed;
    bool held;
  };

  static float Dist(V a, V b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
  }
  static double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
  }

  void Spawn(Monster& m) const { m = {path_[0], 0, 500}; }

  // Reuses a free slot, as a pool would.
  void Fire(V from, int target, float speed, bool held) {
    if (held) ++heldInFlight_;
    for (Shot& s : shots_)
      if (s.target < 0) {
        s = {from, target, speed, held};
        return;
      }
    shots_.push_back({from, target, speed, held});
  }

  std::vector<V> path_;
  std::vector<Tower> towers_;
  std::vector<Monster> monsters_;
  std::vector<Shot> shots_;
  int held_;
  int heldInFlight_ = 0;
  size_t next_ = 0;
  uint64_t hits_ = 0, kills_ = 0;
};

}  // namespace bench
