// A process killed in the middle of saving must leave the store with six readable records that
// all come from one save.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/store.hpp"
#include "support/GameFixture.hpp"
#include "support/kill_loop.hpp"

using testing_support::GameWorld;

namespace {

// One number goes into a field of each of the six records, so a store that mixes two saves shows
// different numbers. LookVedioToUnlock must not be null here.
void Mark(DataManager& dm, int i) {
  dm.playerData.coin = i;
  dm.bagData.lockNum = i;
  dm.endLessDate.exp = i;
  dm.continueToChallengeDate.coin = i;
  dm.buryingPointDate.loginCount = i;
  (*dm.otherGameData.LookVedioToUnlock)[1] = i;
}

// Reads the six records back and returns the one marker they share, or -1 when they differ.
int SharedMark(const std::string& db) {
  // -2 means the store did not open and -3 an unreadable record or a null dictionary. A missing
  // key 1 sets other to -4, which no mark written here equals, so it ends as -1.
  auto store = engine::SqliteStore::Open(db);
  if (!store) return -2;
  auto p = engine::json::FromJson<PlayerData>(store->GetString("PlayerData.txt"));
  auto b = engine::json::FromJson<BagData>(store->GetString("BagData.txt"));
  auto e = engine::json::FromJson<EndLessDate>(store->GetString("EndLessDate.txt"));
  auto c = engine::json::FromJson<ContinueToChallengeDate>(store->GetString("ContinueToChallengeDate.txt"));
  auto bp = engine::json::FromJson<BuryingPointDate>(store->GetString("BuryingPointDate.txt"));
  auto o = engine::json::FromJson<OtherGameData>(store->GetString("OtherGameData.txt"));
  if (!p || !b || !e || !c || !bp || !o || !o->LookVedioToUnlock) return -3;
  int m = p->coin;
  auto it = o->LookVedioToUnlock->find(1);
  int other = it == o->LookVedioToUnlock->end() ? -4 : it->second;
  bool same = b->lockNum == m && e->exp == m && c->coin == m && bp->loginCount == m && other == m;
  return same ? m : -1;
}

// Counting goes on from the coin of the last stored save, so marks keep rising from round to
// round. ready is called only after loading, just before the first new save.
void SaveForever(const std::string& db, const std::function<void()>& ready) {
  GameWorld g(engine::SqliteStore::Open(db));
  g.BuildDataManagerOnly();
  DataManager* dm = DataManager::Instance();
  dm->GetAllData();
  int i = dm->playerData.coin;
  ready();
  for (int n = 0; n < 1000000; ++n) {
    Mark(*dm, ++i);
    dm->SaveData(true);
  }
}

TEST(SaveCrash, KilledWhileSavingTheStoreReopensWithSixRecordsFromOneSave) {
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-crash-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "settings.db").string();
  {
    // This first save stores mark 0, so a round killed before any save of its own still finds six
    // records.
    GameWorld g(engine::SqliteStore::Open(db));
    g.BuildDataManagerOnly();
    DataManager* dm = DataManager::Instance();
    dm->GetAllData();
    Mark(*dm, 0);
    dm->SaveData(true);
  }
  ASSERT_EQ(SharedMark(db), 0);

  int last = 0;
  testing_support::KillAtRandomMoments(
      20, 2026, [&](const std::function<void()>& ready) { SaveForever(db, ready); },
      [&](int round) {
        int mark = SharedMark(db);
        // An equal mark is fine, as the kill may come before a new save lands; a smaller one would
        // mean a finished save was lost.
        EXPECT_GE(mark, last) << "round " << round;  // -1 would mean records from different saves
        last = mark;
        return mark >= 0;
      });
  EXPECT_GT(last, 0) << "no save ever landed";
  std::filesystem::remove_all(dir);
}

}  // namespace
