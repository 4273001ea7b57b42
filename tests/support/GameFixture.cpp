/*
 * Prepares a world with a settable clock, a chosen store and a fixed seed before the game starts
 * in it. Statics are reset before and after each world, so no test inherits another's state.
 */
#include "support/GameFixture.hpp"

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "boot/GameBoot.hpp"

namespace testing_support {

engine::DateTime TestNow() { return engine::DateTime::FromCivil(2026, 12, 27, 10, 30, 15); }

GameWorld::GameWorld(std::unique_ptr<engine::SettingsStore> store) {
  engine::log::SetConsoleEnabled(false);
  auto c = std::make_unique<engine::FakeClock>(TestNow());
  // The world takes ownership of the clock on the next line; this plain pointer stays valid only
  // as long as the world.
  clock = c.get();
  world.SetClock(std::move(c));
  world.SetStore(store ? std::move(store) : std::make_unique<engine::MemoryStore>());
  world.device().uniqueIdentifier = kDeviceId;
  world.random().Seed(kTestSeed);
  game::ResetStatics();
  DeveloperSwitch::ResetStatics();
}

GameWorld::~GameWorld() {
  // A destructor's body runs before the members are destroyed, so the statics are reset while the
  // world still exists.
  game::ResetStatics();
  DeveloperSwitch::ResetStatics();
}

void GameWorld::Boot() {
  game::Boot(world);
  if (!guidedFirstStart)
    if (DataManager* dm = DataManager::Instance()) dm->playerData.GuiteOver = true;
}

void GameWorld::BuildDataManagerOnly() {
  world.CreateObject("TipCanvas");
  world.CreateObject("DataManager").AddComponent<DataManager>();
}

}  // namespace testing_support
