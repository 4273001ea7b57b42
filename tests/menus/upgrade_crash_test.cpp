// A process killed while it upgrades towers must leave every tower either at its old level
// with its coins and fragments, or at the new one without them: never one without the other.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/json.hpp"
#include "engine/store.hpp"
#include "menus/TowerDetailenInfoPlane.hpp"
#include "support/GameFixture.hpp"
#include "support/kill_loop.hpp"

using testing_support::GameWorld;

namespace {

constexpr int kCoins = 100'000'000;
constexpr int kFragments = 100'000;

// Every chapter tower's first level: the first six deployed, the others benched.
std::vector<int> FirstLevels(const towersExcelData& towers) {
  std::vector<int> ids;
  for (const towersExcelItem& row : towers.items)
    if (row.Level == 1 && row.Type != 104) ids.push_back(row.id);
  return ids;
}

// Runs in the process that gets killed. ready is called once the records are loaded, so that a
// kill falls among the upgrades and not in the set-up. The loop ends when a full pass over the
// towers raises none.
void UpgradeForever(const std::string& db, const std::function<void()>& ready) {
  GameWorld g(engine::SqliteStore::Open(db));
  g.BuildDataManagerOnly();
  DataManager& dm = *DataManager::Instance();
  dm.GetAllData();
  ready();
  for (bool any = true; any;) {
    any = false;
    // Each upgrade puts the next level's id in place of the old one, so a pass walks a copy and
    // the next pass reads the lists afresh.
    std::vector<int> ids = *dm.bagData.BattleTowerItems_id;
    ids.insert(ids.end(), dm.bagData.UnBattleTowers->begin(), dm.bagData.UnBattleTowers->end());
    // The call stands left of the or, so every tower with a card is tried even after one has
    // succeeded.
    for (int id : ids)
      if (const towersExcelItem* row = dm.towersData.GettowersExcelItem(id))
        any = TowerDetailenInfoPlane::LevelUpInRecords(dm, *row) || any;
  }
}

TEST(UpgradeCrash, KilledWhileUpgradingTheStoreHoldsEachTowerWithItsPaymentOrWithout) {
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-upgrade-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string db = (dir / "settings.db").string();
  towersExcelData towers;
  towers.Init();
  const std::vector<int> first = FirstLevels(towers);
  ASSERT_GT(first.size(), 6u);
  {
    GameWorld g(engine::SqliteStore::Open(db));
    g.BuildDataManagerOnly();
    DataManager& dm = *DataManager::Instance();
    dm.GetAllData();
    dm.playerData.coin = kCoins;
    std::vector<int> lineUp(first.begin(), first.begin() + 6);
    lineUp.push_back(1140);
    dm.bagData.BattleTowerItems_id = lineUp;
    dm.bagData.UnBattleTowers = std::vector<int>(first.begin() + 6, first.end());
    dm.bagData.debrisNum.emplace();
    for (int id : first) (*dm.bagData.debrisNum)[towers.GettowersExcelItem(id)->Type] = kFragments;
    dm.SaveData(true);
  }

  // All rounds work on the same database, so the stored levels can stay or grow; a smaller number
  // would mean that a finished upgrade was lost.
  int levelsSoFar = 0;
  testing_support::KillAtRandomMoments(
      20, 2028, [&](const std::function<void()>& ready) { UpgradeForever(db, ready); },
      [&](int round) {
        // The store is opened again for each check, so the figures are those that survived the
        // kill, not ones held in memory.
        auto store = engine::SqliteStore::Open(db);
        auto player = store ? engine::json::FromJson<PlayerData>(store->GetString("PlayerData.txt")) : std::nullopt;
        auto bag = store ? engine::json::FromJson<BagData>(store->GetString("BagData.txt")) : std::nullopt;
        if (!player || !bag || !bag->BattleTowerItems_id || !bag->UnBattleTowers || !bag->debrisNum) {
          ADD_FAILURE() << "round " << round << ": the records are unreadable";
          return false;
        }
        std::vector<int> held = *bag->BattleTowerItems_id;
        held.insert(held.end(), bag->UnBattleTowers->begin(), bag->UnBattleTowers->end());
        // What the stored levels cost, walked up each tower's chain from its first level.
        int coins = 0, levels = 0;
        std::map<int, int> fragments;
        for (int start : first) {
          const towersExcelItem* row = towers.GettowersExcelItem(start);
          const int type = row->Type;
          // A tower whose id is not held has left that level, so the level's price is added. One
          // found at its third row has paid for the first two and counts as two levels. If the
          // chain ends without a match, row is null and the tower is lost.
          while (row && std::find(held.begin(), held.end(), row->id) == held.end()) {
            coins += row->GoldNum;
            fragments[type] += row->LevelNum;
            ++levels;
            row = towers.GettowersExcelItem(row->nextID);
          }
          EXPECT_NE(row, nullptr) << "round " << round << ": tower type " << type << " is gone";
          EXPECT_EQ(bag->debrisNum->at(type), kFragments - fragments[type]) << "round " << round << ", type " << type;
        }
        // Each upgrade's save copies every count into the older array as well.
        if (levels > 0) {
          for (const auto& [type, count] : *bag->debrisNum)
            EXPECT_EQ((*bag->debrisType)[size_t(type)], count) << "round " << round << ", type " << type;
        }
        // Coins are one balance for all towers, so they are compared after the whole walk, while
        // fragments are compared by type.
        EXPECT_EQ(player->coin, kCoins - coins) << "round " << round;
        EXPECT_GE(levels, levelsSoFar) << "round " << round;
        levelsSoFar = levels;
        return !testing::Test::HasFailure();
      });
  // Kills that all came before the first upgrade would pass every check above with zero levels, so
  // at least one must have landed.
  EXPECT_GT(levelsSoFar, 0) << "no upgrade ever landed";
  std::filesystem::remove_all(dir);
}

}  // namespace
