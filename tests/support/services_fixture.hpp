#pragma once
// A fresh world with the framework services reset, and a root object built by hand the way the
// editor leaves it (audio sources, GameManager, the child "GameController") with the factories
// and the audio manager made as start-up makes them, without the rest of start-up.
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

class GameManager;
class GameController;

void ResetServiceStatics();

struct ServicesRoot {
  engine::GameObject* root = nullptr;
  GameManager* manager = nullptr;
  GameController* controller = nullptr;
};

// The root stays inactive, so its own start-up never runs.
ServicesRoot BuildServicesRoot(engine::World& world, int audioSources = 3);

class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() {
    engine::log::SetConsoleEnabled(false);
    ResetServiceStatics();
  }
  ~ServicesTest() override { ResetServiceStatics(); }

  engine::World world;
  engine::Player player{world, 0.125f};
};
