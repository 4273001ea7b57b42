// The battle at peak load through the whole game: 35 towers of every shooting kind and hybrid
// built by the tower builder from the shipped tables on a 5 x 7 board, firing real projectiles,
// crabs, shells and rays at 200 monsters of a released wave, with or without 300 projectiles
// held in flight; and a whole shipped wave stepped headless from its start to its end. The last argument puts three bullet buffs on every tower's shots, so
// the crowd holds some 800 debuffs at once (poisons, bleeds, burns, slows, freezes, clouds, marks)
// and takes splash, storm and shatter hits.
//
// The reference is /work/shared/bench/bare_td_kernel.cpp (flat arrays, brute force, no engine):
// the least work a frame of a like load can do. Side by side on one machine (release builds,
// g++ 12 -O2, a 2.6 GHz Xeon):
//   bare kernel, 35 towers / 200 monsters / 300 shots     7.6 us a frame, 2200x real time at 60 Hz
//   BattleFrame/200/0 (35 towers, 200 monsters and the
//     10 to 20 projectiles the towers keep in flight)   ~130 us a frame,  ~130x real time at 60 Hz
//   BattleFrame/200/300 (the same, 300 in flight)       ~800 us a frame,   ~20x real time at 60 Hz
//   WholeWave (level 20's last wave, 35 towers)          ~630 simulated seconds per wall second
// The gap is the object model: every shot is an object made from its template with its sound
// object, trail, hit effect and damage number, and handed back; every contact goes through the
// trigger step; every position is a transform in a tree under the battle screen. With 300 shots
// in flight most of a frame is the trigger step (each shot is a listening trigger crossing the
// crowd) and transforms, not the battle itself.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/projectiles/Bullect.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/TowerBuilder.hpp"
#include "data/DataManager.hpp"
#include "engine/datetime.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "framework/GameAction.hpp"
#include "boot/GameBoot.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A booted game in the main scene with the battle screen entered on a level and a full board.
struct Battle {
  engine::World world;
  DesertBattlePlane* plane = nullptr;
  std::vector<TowerPersonalProperty*> towers;

  explicit Battle(int level) {
    engine::log::SetConsoleEnabled(false);
    world.SetClock(std::make_unique<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 27, 10, 30, 15)));
    world.SetStore(std::make_unique<engine::MemoryStore>());
    world.random().Seed(12345);
    game::Boot(world);
    for (int i = 0; i < 600 && !DesertBattlePlane::Registered(); ++i) world.Step(kDt);
    plane = DesertBattlePlane::Registered();
    // More cards than the line-up's eight slots hold, so that every kind on the board, and every
    // hybrid's first piece, has its card.
    DataManager::Instance()->bagData.BattleTowerItems_id =
        std::vector<int>{1011, 1031, 1041, 1051, 1071, 1081, 1091, 1131, 1101, 1111, 1061, 1121, 1021};
    GameManager::Instance->nowLevel = level;
    plane->EnterPanel();
    // Level-4 pieces of the shooting kinds and the hybrids, five columns by seven rows.
    const std::vector<int> pieces = {1014, 1034, 1044, 1054, 1074, 1084, 1094, 1134, 1104, 1114,
                                     2001, 2002, 2003, 2004, 2005, 2006};
    engine::GameObject& board = world.CreateObject("Board");
    TowerBuilder& builder = *GameController::Instance->towerBuilder;
    for (int i = 0; i < 35; ++i) {
      engine::GameObject& cell = world.CreateObject("Cell", &board.transform());
      cell.transform().SetPosition({float(300 + (i % 5) * 170), float(700 + (i / 5) * 200), 0});
      builder.CreateId = pieces[size_t(i) % pieces.size()];
      if (engine::GameObject* go = builder.GetProduct(&cell.transform()))
        towers.push_back(go->GetComponent<TowerPersonalProperty>());
    }
    // No level-up pick holds the waves here.
    plane->playerLevel = 1000000;
  }

  void StartWave() {
    plane->AddRound();
    GameController::Instance->isBuilding = false;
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

  static int Flying(engine::Transform& pool) {
    int n = 0;
    for (engine::Transform* t : pool.children())
      if (t->gameObject().activeSelf() && t->gameObject().GetComponent<Bullect>()) ++n;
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

void BattleFrame(benchmark::State& state) {
  const int monsters = int(state.range(0));
  Volley volley{int(state.range(1))};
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
  auto rewind = [&] {
    // Back to the start of the path, spread over its first segments, before any arrives.
    int k = 0;
    for (auto& r : wave->monsters)
      if (MonsterPic* m = r.get()) {
        m->nowPosIndex = k % 3;
        m->time1 = float(k % 50) / 50.0f;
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
  for (auto _ : state) {
    if (volley.inFlight > 0) volley.TopUp(*wave);
    b.world.Step(kDt);
    if (++frames % 1200 == 0) {
      state.PauseTiming();
      rewind();
      state.ResumeTiming();
    }
  }
  state.counters["monsters"] = double(wave->monsters.size());
  state.counters["towers"] = double(b.towers.size());
  state.counters["projectiles"] = double(Volley::Flying(*GameController::Instance->EffectPool));
  state.counters["debuffs"] = double(Battle::DebuffsHeld(*wave));
  SpeedLower::GetBinJiLinCount = nullptr;
}
// Monsters, projectiles held in flight (0: only what the towers fire), debuffs on the shots.
BENCHMARK(BattleFrame)
    ->Args({200, 0, 0})
    ->Args({200, 300, 0})
    ->Args({200, 0, 1})
    ->Args({200, 300, 1})
    ->Unit(benchmark::kMicrosecond);

void WholeWave(benchmark::State& state) {
  double simulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto b = std::make_unique<Battle>(20);
    b->plane->nowMonserQueue = 3;  // the next start plays the level's last wave
    b->StartWave();
    if (state.range(0) != 0) b->ArmWithDebuffs();
    state.ResumeTiming();
    int frames = 0;
    while (!GameController::Instance->isPause() && frames < 60 * 600) {
      b->world.Step(kDt);
      ++frames;
    }
    simulated += frames * double(kDt);
    state.PauseTiming();
    b.reset();  // the world's teardown is not measured
    state.ResumeTiming();
  }
  state.counters["sim_seconds"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
  SpeedLower::GetBinJiLinCount = nullptr;
}
// Without and with debuffs on the shots.
BENCHMARK(WholeWave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
