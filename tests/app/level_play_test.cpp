// A level played end to end by a player's hands, from the hub to the result and back.
#include <gtest/gtest.h>

#include <string>

#include "app/demo_player.hpp"
#include "data/DataManager.hpp"
#include "engine/automation.hpp"
#include "support/GameFixture.hpp"

namespace {

bool HubOpen(engine::World& world) {
  engine::GameObject* hub = engine::automation::FindPath(world, "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)").object;
  engine::GameObject* mask = engine::automation::FindPath(world, "Canvas/Img_Mask(Clone)").object;
  return hub && hub->activeInHierarchy() && mask && !mask->activeInHierarchy();
}

TEST(LevelPlay, LevelOneIsPlayedFromTheHubToTheResultAndItsClearIsSavedWithItsRewards) {
  testing_support::GameWorld g;
  g.Boot();
  ASSERT_TRUE(g.player.RunUntil([&] { return HubOpen(g.world); }, 1200));
  app::ReachLevel(1);
  g.player.Frame();
  DataManager& data = *DataManager::Instance();
  const int power = data.playerData.power, coin = data.playerData.coin;
  // The battle draws from the test seed, whatever the hub's panels drew at start-up.
  g.world.random().Seed(testing_support::kTestSeed);
  const app::LevelPlay play = app::PlayShownLevel(g.player);
  ASSERT_EQ(play.problem, "");
  EXPECT_TRUE(play.cleared);
  EXPECT_GE(play.waves, 2);
  EXPECT_GT(play.drags, 0);
  EXPECT_TRUE(play.backAtHub);
  // The start paid its power; the clear moved the frontier on and paid coins; all of it saved.
  EXPECT_EQ(data.playerData.levelState, 1);
  EXPECT_LT(data.playerData.power, power);
  EXPECT_GT(data.playerData.coin, coin);
  EXPECT_NE(g.store().GetString("PlayerData.txt").find("\"levelState\":1,"), std::string::npos);
  // The battle tab now offers level 2.
  engine::GameObject* title = engine::automation::FindPath(
      g.world, "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)/Titlebg/Text (Legacy)").object;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(engine::automation::Dump(*title)["text"], "02·豆浆街口");
}

}  // namespace
