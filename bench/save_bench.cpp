// Saving all six records, and start-up up to the data-ready callback.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "data/DataManager.hpp"
#include "data/records.hpp"
#include "engine/datetime.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "boot/GameBoot.hpp"

namespace {

// Leaves the loading to the caller, so a benchmark can choose whether GetAllData falls inside its
// timed loop. Statics are reset before the DataManager is added and again before the world goes,
// so worlds made one after another do not share them.
struct BenchWorld {
  engine::World world;
  explicit BenchWorld(std::unique_ptr<engine::SettingsStore> store) {
    engine::log::SetConsoleEnabled(false);
    world.SetClock(std::make_unique<engine::FakeClock>(engine::DateTime::FromCivil(2026, 12, 27, 10, 0, 0)));
    world.SetStore(std::move(store));
    game::ResetStatics();
    world.CreateObject("TipCanvas");
    world.CreateObject("DataManager").AddComponent<DataManager>();
  }
  ~BenchWorld() { game::ResetStatics(); }
};

// The pid in the directory name keeps parallel runs apart, and removing an earlier file makes the
// benchmark begin without a database.
std::string TempDb(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto path = dir / name;
  std::filesystem::remove(path);
  return path.string();
}

void BM_SaveData_Sqlite(benchmark::State& state) {
  BenchWorld b(engine::SqliteStore::Open(TempDb("save.db")));
  DataManager* dm = DataManager::Instance();
  dm->GetAllData();
  int i = 0;
  for (auto _ : state) {
    // A new coin value every pass gives each save a changed player record.
    dm->playerData.coin = ++i;
    dm->SaveData(true);
  }
}
BENCHMARK(BM_SaveData_Sqlite);

// Runs the save against a store in memory, to show how much of the time is not SQLite's.
void BM_SaveData_Memory(benchmark::State& state) {
  BenchWorld b(std::make_unique<engine::MemoryStore>());
  DataManager* dm = DataManager::Instance();
  dm->GetAllData();
  for (auto _ : state) dm->SaveData(true);
}
BENCHMARK(BM_SaveData_Memory);

// Reading a record whose id-keyed dictionary holds 100,000 entries (a tampered or very old save).
void BM_ReadLargeIdKeyedRecord(benchmark::State& state) {
  OtherGameData big;
  for (int k = 0; k < state.range(0); ++k) (*big.LookVedioToUnlock)[k] = k % 7;
  // Built once outside the loop, so only the parsing is timed.
  const std::string text = engine::json::ToJson(big);
  for (auto _ : state) benchmark::DoNotOptimize(engine::json::FromJson<OtherGameData>(text));
  state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_ReadLargeIdKeyedRecord)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// From the first use of the data manager (tables indexed) to the data-ready callback.
void BM_StartUpToDataReady(benchmark::State& state) {
  // This first world fills the store and is closed before timing starts, so the loop loads
  // existing records and not defaults.
  const std::string db = TempDb("startup.db");
  {
    BenchWorld first(engine::SqliteStore::Open(db));
    DataManager::Instance()->GetAllData();
    DataManager::Instance()->SaveData(true);
  }
  for (auto _ : state) {
    // Opening the store and building and tearing down the world are inside the loop and count
    // towards the time.
    BenchWorld b(engine::SqliteStore::Open(db));
    bool ready = false;
    DataManager* dm = DataManager::Instance();
    // Set before GetAllData, which is the call that leads to it.
    dm->getDataSuccess = [&] { ready = true; };
    dm->GetAllData();
    benchmark::DoNotOptimize(ready);
  }
}
BENCHMARK(BM_StartUpToDataReady)->Unit(benchmark::kMillisecond);

}  // namespace
