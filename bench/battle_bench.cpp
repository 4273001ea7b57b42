// The battle at peak load through the whole game, each figure beside the flat kernel of the same
// load (bench/flat_frame.hpp) measured in the same run; x_flat is the ratio.
// - Flat/M/S: the flat kernel, 35 towers, M monsters, S shots held in flight besides the towers'.
// - BattleFrame/200/S/D: 35 towers of the real mix (every shooting kind, the six hybrids, the
//   support towers boosting their neighbours and the roast duck's ducks) built by the tower builder
//   from the shipped tables on the 5 x 7 board's cells, firing real projectiles, crabs, shells and
//   rays at 200 monsters of a released wave, with S more projectiles held in flight; D puts three
//   bullet buffs on every tower's shots (some 800 debuffs on the crowd at once, splash, storm and
//   shatter hits).
// - BattleScaling/M/S: the same frame at 50, 200 and 800 monsters (75, 300, 1200 shots); x_step is
//   a frame's cost over the previous step's, nlogn_step what n log n growth would allow.
// - WholeLevel: level 20 played wave after wave from its first to its end on the full board;
//   x_realtime is simulated seconds per CPU second, peak_MB the process's peak resident size (run
//   it alone, --benchmark_filter=WholeLevel, for the run's own peak).
//
// Profile of BattleFrame/200/300/0 (perf record -e cpu-clock, self time), before the engine work:
//   15.5% Physics2D::Report (a hash map of contacts rebuilt and searched per overlap, every stay
//         told through a copied handler list), 10.6% Physics2D::FindOverlaps, 8.4% PlacementOf
//         (world placement recomputed from the transform chain per query), 7.4% HandlersOf,
//   5.2% World::Step (the update loop over every component, UI ones included), 4.4% CollectGarbage
//         (every object and component looked at every frame), 3.0% Tell, 1.8% the sweep's sort.
// After the first round (placements kept until a transform above moves, contacts merged over a
// flat list, empty callbacks and update-less components passed over, the garbage pass only over
// what was destroyed):
//   13.3% FindOverlaps, 7.6% the flat kernel's own measuring, 5.9% Report, 5.0% HandlersOf,
//   2.9% the sweep's sort, 2.9% Transform::SetPosition, 2.3% isActiveAndEnabled, 2.1%
//   InverseTransformPoint, 2.0% SkeletonComponent::Advance; the rest is the battle, spread thin.
// After the second (component lookups, activity and rectangles kept until what they come from
// changes, weak-handle checks inline, handler lists kept from the gather, the sweep sorted from
// the last step's order and testing candidates over flat arrays, skeleton tracks that raise
// nothing only moving their time, the layout pass making no lists):
//   15.1% FindOverlaps (some 6,000 candidates and 2,000 overlaps a frame), 7.2% Report, 4.7% the
//   flat kernel, 4.2% Transform::SetPosition, 3.2% TransformPoint, 2.9% SkeletonComponent::Advance,
//   2.8% isActiveAndEnabled, 2.4% InverseTransformPoint, 2.3% MonsterPic::UpdateMove, 2.2%
//   World::Step; HandlersOf is gone from the top. Counted by callgrind, a frame of
//   BattleFrame/200/300 runs about 950,000 instructions, the flat kernel's 108,000: some 9 times
//   as many, at a third of its instructions per cycle, for objects and components allocated one
//   by one and reached through pointers, and for the 2,000 contacts the trigger rules track.
// Side by side in one run (release, 2026-12-28, 15 shared cores, best of three runs):
//   first round: BattleFrame/200/0 248 -> 172 us (x_flat 31 -> 23), BattleFrame/200/300 916 ->
//   536 us (x_flat 58 -> 34), BattleScaling 50/200/800 x_step 4.3 / 27 -> 4.0 / 12, WholeLevel/20
//   382x -> 996x real time (1,400x on a quieter machine);
//   second round, on a quieter machine: BattleFrame/200/0 160 -> 80-86 us (x_flat 21 -> 12-16),
//   BattleFrame/200/300 370 -> 265-317 us (x_flat 25 -> 21-28), BattleScaling 200 -> 800 x_step
//   7.6 -> 5.4-7.4 (n log n allows 4.6), WholeLevel/20 1,110x -> 2,150-2,530x real time (level 1
//   1,790x -> 4,300-5,700x), peak 17.8 MB run alone, start-up to data ready 7.2 ms of CPU.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/projectiles/Bullect.hpp"
#include "battle/monsters/FinallyPoint.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/AgainLiving.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/Tower.hpp"
#include "board/TowerBuilder.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "board/ZonePool.hpp"
#include "bench/flat_frame.hpp"
#include "data/DataManager.hpp"
#include "engine/datetime.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "framework/GameAction.hpp"
#include "boot/GameBoot.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A booted game in the main scene with the battle screen entered on a level and a full board.
struct Battle {
  engine::World world;
  DesertBattlePlane* plane = nullptr;
  std::vector<TowerPersonalProperty*> towers;

  explicit Battle(int level, int pieceLevel = 4) {
    engine::log::SetConsoleEnabled(false);
    world.SetClock(std::make_unique<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 27, 10, 30, 15)));
    world.SetStore(std::make_unique<engine::MemoryStore>());
    world.random().Seed(12345);
    game::Boot(world);
    // Past the new-player guide, so the new save does not start level 1 by itself.
    if (DataManager* data = DataManager::Instance()) data->playerData.GuiteOver = true;
    for (int i = 0; i < 600 && !DesertBattlePlane::Registered(); ++i) world.Step(kDt);
    plane = DesertBattlePlane::Registered();
    // More cards than the line-up's eight slots hold, so that every kind on the board, and every
    // hybrid's first piece, has its card; 1140 is the fixed line-up card.
    DataManager::Instance()->bagData.BattleTowerItems_id =
        std::vector<int>{1011, 1031, 1041, 1051, 1071, 1081, 1091, 1131, 1101, 1111, 1061, 1121, 1021, 1140};
    GameManager::Instance->nowLevel = level;
    plane->EnterPanel();
    // The real mix on the board's five columns by seven rows, so the bun's neighbours and the
    // pepper's picks are the board's: the shooting kinds and the support towers at pieceLevel
    // (kind numbers), the six hybrids and the boiled dumpling (piece ids).
    const std::vector<int> mix = {101, 102, 103, 2001, 104, 105, 106, 2002, 107, 108,
                                  112, 2003, 109, 113, 2004, 110, 111, 2005, 2006, 1994};
    engine::GameObject& board = world.CreateObject("Board");
    TowerBuilder& builder = *GameController::Instance->towerBuilder;
    GameStatic::zoneTtemDic.clear();
    for (int i = 0; i < 35; ++i) {
      const ZonePool::ItemPos pos{i % 5, -(i / 5)};
      engine::GameObject& cellGo = world.CreateObject("Cell", &board.transform());
      cellGo.transform().SetPosition({float(300 + (i % 5) * 170), float(700 + (i / 5) * 200), 0});
      ZoneItem& cell = cellGo.AddComponent<ZoneItem>();
      cell.pos = pos;
      engine::GameObject& pieceGo = world.CreateObject("Piece", &cellGo.transform());
      TowersItem& piece = pieceGo.AddComponent<TowersItem>();
      engine::GameObject& image = world.CreateObject("Image", &pieceGo.transform());
      const int m = mix[size_t(i) % mix.size()];
      builder.CreateId = m < 1000 ? m * 10 + pieceLevel : m;
      engine::GameObject* go = builder.GetProduct(&image.transform());
      if (!go) continue;
      piece.tower = go;
      piece.enterMainZone = &cell;
      cell.towersItem = &piece;
      GameStatic::zoneTtemDic[pos] = &cell;
      if (Tower* t = go->GetComponent<Tower>()) t->pos = pos;
      towers.push_back(go->GetComponent<TowerPersonalProperty>());
    }
    // No level-up pick holds the waves here.
    plane->playerLevel = 1000000;
  }

  void StartWave() {
    plane->AddRound();
    GameController::Instance->isBuilding = false;
    // A booted game that never entered a battle counts as over, and its towers hold fire.
    GameController::Instance->SetGameover(false);
    GameAction::BeginToBattle.Raise();
    // The two-second countdown is no part of the battle being measured.
    GameController::Instance->SetIsPause(false);
  }

  void ArmWithDebuffs() {
    static const std::vector<std::vector<int>> kSets = {
        {1004, 1008, 1007}, {9082, 1009, 9075}, {9121, 9042, 1012}, {9053, 2002, 1011},
        {9122, 1012, 2003}, {1006, 9083, 2004}, {9041, 9051, 9063}, {1012, 9122, 1004},
    };
    for (size_t i = 0; i < towers.size(); ++i)
      if (towers[i]) towers[i]->chanceBuffIDs = kSets[i % kSets.size()];
    // The ice-qilin pieces on the board: every fourth cell holds one.
    const int qilins = int(towers.size() + 4) / 8;
    SpeedLower::GetBinJiLinCount = [qilins] { return qilins; };
  }

  static size_t DebuffsHeld(const MonsterQueue& wave) {
    size_t n = 0;
    for (const auto& r : wave.monsters)
      if (MonsterPic* m = r.get()) n += m->ibuffs.size();
    return n;
  }
};

// Keeps this many projectiles in flight: those the towers fire, and more sent from far off at
// the monsters in turn, so every frame has its share of arrivals, contacts and new shots.
struct Volley {
  int inFlight;
  size_t next = 0;
  // The pool's objects never change kind, so each is looked up once.
  std::unordered_map<engine::ObjectId, bool> isShot;

  int Flying(engine::Transform& pool) {
    int n = 0;
    for (engine::Transform* t : pool.children()) {
      engine::GameObject& go = t->gameObject();
      if (!go.activeSelf()) continue;
      auto [it, fresh] = isShot.try_emplace(go.id(), false);
      if (fresh) it->second = go.GetComponent<Bullect>() != nullptr;
      n += it->second;
    }
    return n;
  }

  void TopUp(MonsterQueue& wave) {
    GameController& gc = *GameController::Instance;
    engine::Transform& pool = *gc.EffectPool;
    if (wave.monsters.empty()) return;
    for (int missing = inFlight - Flying(pool); missing > 0; --missing) {
      MonsterPic* target = wave.monsters[next++ % wave.monsters.size()].get();
      if (!target) continue;
      engine::GameObject* go = gc.GetGameObjectResource("Tower/ZongZi/Bullect/4", &pool);
      if (!go) return;
      go->transform().SetPosition(target->transform().position() + engine::Vec3{1500, 0, 0});
      Bullect* p = go->GetComponent<Bullect>();
      p->moveSpeed = 1200;
      p->towerType = 1;
      p->targetTrans = &target->transform();
      p->attackValue = 1;
      p->SetTuoWei(1);
      p->towerLevel = 4;
      p->path = "Tower/ZongZi/";
    }
  }
};

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double PeakResidentMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

// The flat kernel of the same load, for the ratios.
void Flat(benchmark::State& state) {
  const int monsters = int(state.range(0)), held = int(state.range(1));
  bench::FlatFrame f(monsters, held);
  for (int i = 0; i < 120; ++i) f.Step();
  for (auto _ : state) f.Step();
  benchmark::DoNotOptimize(f.hits());
  state.counters["best_us"] = bench::FlatFrame::SecondsPerFrame(monsters, held) * 1e6;
}
BENCHMARK(Flat)
    ->Args({200, 0})
    ->Args({200, 300})
    ->Args({50, 75})
    ->Args({800, 1200})
    ->Unit(benchmark::kMicrosecond);

// CPU seconds a frame of each battle load measured so far in this run, by monsters.
std::map<int, double>& FrameSeconds() {
  static std::map<int, double> seconds;
  return seconds;
}

void RunBattleFrame(benchmark::State& state, bool scaling) {
  const int monsters = int(state.range(0));
  Volley volley{int(state.range(1)), 0, {}};
  const bool debuffs = state.range(2) != 0;
  Battle b(1);
  // One wave of sturdy elites released a frame apart, so the field stays full.
  std::string ids;
  for (int i = 0; i < monsters; ++i) ids += (i ? "," : "") + std::string("203");
  b.plane->queues = {std::make_shared<MonsterQueue>(ids, b.plane->monsterPath, b.plane->monsterPar.get(), b.plane,
                                                    "0", 1000.0f, 1.0f)};
  b.plane->nowMonserQueue = -1;
  b.StartWave();
  if (debuffs) b.ArmWithDebuffs();
  for (int i = 0; i < monsters + 120; ++i) b.world.Step(kDt);
  MonsterQueue* wave = b.plane->CurrentQueue();
  // Back to the start of the path, spread over its first segments before any arrives: three for
  // 200 monsters, more for more, so the crowd keeps its density as it grows (up to the whole path
  // but its last segment).
  const int segments = std::clamp(3 * monsters / 200, 1, std::max(int(b.plane->monsterPath.size()) - 2, 1));
  auto rewind = [&] {
    int k = 0;
    for (auto& r : wave->monsters)
      if (MonsterPic* m = r.get()) {
        m->nowPosIndex = k % segments;
        m->time1 = float(k / segments % 50) / 50.0f;
        ++k;
      }
  };
  rewind();
  int frames = 0;
  if (volley.inFlight > 0)
    for (int i = 0; i < 120; ++i) {
      volley.TopUp(*wave);
      b.world.Step(kDt);
    }
  const double start = CpuSeconds();
  for (auto _ : state) {
    if (volley.inFlight > 0) volley.TopUp(*wave);
    b.world.Step(kDt);
    if (++frames % 1200 == 0) {
      state.PauseTiming();
      rewind();
      state.ResumeTiming();
    }
  }
  const double perFrame = (CpuSeconds() - start) / std::max(frames, 1);
  state.counters["x_flat"] = perFrame / bench::FlatFrame::SecondsPerFrame(monsters, volley.inFlight);
  if (scaling) {
    auto& seen = FrameSeconds();
    auto previous = seen.lower_bound(monsters);
    if (previous != seen.begin()) {
      --previous;
      // Objects in the frame: towers, monsters and shots held.
      auto n = [](int m) { return 35.0 + 2.5 * m; };
      state.counters["x_step"] = perFrame / previous->second;
      state.counters["nlogn_step"] = n(monsters) * std::log(n(monsters)) / (n(previous->first) * std::log(n(previous->first)));
    }
    seen[monsters] = perFrame;
  }
  state.counters["monsters"] = double(wave->monsters.size());
  state.counters["towers"] = double(b.towers.size());
  state.counters["projectiles"] = double(volley.Flying(*GameController::Instance->EffectPool));
  state.counters["debuffs"] = double(Battle::DebuffsHeld(*wave));
  SpeedLower::GetBinJiLinCount = nullptr;
}

void BattleFrame(benchmark::State& state) { RunBattleFrame(state, false); }
// Monsters, projectiles held in flight (0: only what the towers fire), debuffs on the shots.
BENCHMARK(BattleFrame)
    ->Args({200, 0, 0})
    ->Args({200, 300, 0})
    ->Args({200, 0, 1})
    ->Args({200, 300, 1})
    ->Unit(benchmark::kMicrosecond);

void BattleScaling(benchmark::State& state) { RunBattleFrame(state, true); }
BENCHMARK(BattleScaling)->Args({50, 75, 0})->Args({200, 300, 0})->Args({800, 1200, 0})->Unit(benchmark::kMicrosecond);

// Plays the battle until the wave ends (the game pauses) or ten minutes of game time pass.
int PlayWave(Battle& b) {
  int frames = 0;
  while (!GameController::Instance->isPause() && frames < 60 * 600) {
    b.world.Step(kDt);
    ++frames;
  }
  return frames;
}

void WholeWave(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<Battle>(20);
    b->plane->nowMonserQueue = 3;  // the next start plays the level's last wave
    b->StartWave();
    if (state.range(0) != 0) b->ArmWithDebuffs();
    state.ResumeTiming();
    simulated += PlayWave(*b) * double(kDt);
    state.PauseTiming();
    b.reset();  // the world's teardown is not measured
    state.ResumeTiming();
  }
  state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  SpeedLower::GetBinJiLinCount = nullptr;
}
// Without and with debuffs on the shots.
BENCHMARK(WholeWave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// Level 20 from its first wave to its end, each wave started as the player starts it.
void WholeLevel(benchmark::State& state) {
  double simulated = 0, waves = 0, cleared = 0, lost = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<Battle>(int(state.range(0)), 8);
    const int count = int(b->plane->queues.size());
    state.ResumeTiming();
    for (int tries = 0; tries < count + 3 && !b->plane->islevelClearance; ++tries) {
      b->StartWave();
      simulated += PlayWave(*b) * double(kDt);
      // The build phase comes in a moment after the wave's end; the next wave starts from it once
      // it has settled.
      for (int i = 0, settled = 0; i < 600 && settled < 60 && !b->plane->islevelClearance; ++i) {
        b->world.Step(kDt);
        simulated += kDt;
        if (GameController::Instance->isBuilding) ++settled;
      }
      if (b->plane->GetFinHp() == 0) {
        // Lost: the player revives and plays the wave again, as a bot sweeping levels would.
        b->plane->SetHp(FinallyPoint::kHearts);
        if (AgainLiving* offer = b->plane->againLiving.get()) offer->gameObject().SetActive(false);
        lost += 1;
      }
      waves += 1;
    }
    cleared += b->plane->islevelClearance;
    state.PauseTiming();
    b.reset();
    state.ResumeTiming();
  }
  state.counters["x_realtime"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  state.counters["waves"] = benchmark::Counter(waves, benchmark::Counter::kAvgIterations);
  state.counters["cleared"] = benchmark::Counter(cleared, benchmark::Counter::kAvgIterations);
  state.counters["lost"] = benchmark::Counter(lost, benchmark::Counter::kAvgIterations);
  state.counters["peak_MB"] = PeakResidentMb();
}
BENCHMARK(WholeLevel)->Arg(20)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
