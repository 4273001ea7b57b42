#pragma once
// A fresh world for every test: fake clock, in-memory store, a fixed device id, clean statics.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/datetime.hpp"
#include "engine/player.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"

namespace testing_support {

inline constexpr const char* kDeviceId = "test-device";
// The seed of the world's random source in every test.
inline constexpr uint64_t kTestSeed = 12345;

class GameWorld {
 public:
  explicit GameWorld(std::unique_ptr<engine::SettingsStore> store = nullptr);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Opens the start scene: the whole start-up runs inside this call. Unless `guidedFirstStart` is
  // set, the save counts as one whose player is past the new-player guide's first battle, so the
  // hub stays open instead of starting level 1 by itself.
  void Boot();
  bool guidedFirstStart = false;
  // Only the "DataManager" and "TipCanvas" objects, for tests of the records alone.
  void BuildDataManagerOnly();

  engine::World world;
  engine::Player player{world};
  engine::FakeClock* clock = nullptr;
  engine::SettingsStore& store() { return world.store(); }
};

// The local time every test starts at.
engine::DateTime TestNow();

}  // namespace testing_support
