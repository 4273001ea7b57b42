// Levels played end to end by a player's hands, from the hub to the result and back: the clear
// saved with its rewards, no picture missing on the way, and a later level won by a player who
// merges, refreshes, grows the board and keeps a piece in the slot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/demo_player.hpp"
#include "data/DataManager.hpp"
#include "engine/automation.hpp"
#include "engine/log.hpp"
#include "support/GameFixture.hpp"

namespace {

bool HubOpen(engine::World& world) {
  engine::GameObject* hub = engine::automation::FindPath(world, "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)").object;
  engine::GameObject* mask = engine::automation::FindPath(world, "Canvas/Img_Mask(Clone)").object;
  return hub && hub->activeInHierarchy() && mask && !mask->activeInHierarchy();
}

// A booted game at the hub whose save has cleared the levels before `level`.
struct AtLevel {
  testing_support::GameWorld g;
  explicit AtLevel(int level) {
    g.Boot();
    EXPECT_TRUE(g.player.RunUntil([&] { return HubOpen(g.world); }, 1200));
    app::ReachLevel(level);
    g.player.Frame();
    // The battle draws from the test seed, whatever the hub's panels drew at start-up.
    g.world.random().Seed(testing_support::kTestSeed);
  }
};

TEST(LevelPlay, LevelOneIsPlayedFromTheHubToTheResultAndItsClearIsSavedWithItsRewards) {
  AtLevel at(1);
  DataManager& data = *DataManager::Instance();
  const int power = data.playerData.power, coin = data.playerData.coin;
  const app::LevelPlay play = app::PlayShownLevel(at.g.player);
  ASSERT_EQ(play.problem, "");
  EXPECT_TRUE(play.cleared);
  EXPECT_GE(play.waves, 2);
  EXPECT_GT(play.drags, 0);
  EXPECT_TRUE(play.backAtHub);
  // The start paid its power; the clear moved the frontier on and paid coins; all of it saved.
  EXPECT_EQ(data.playerData.levelState, 1);
  EXPECT_LT(data.playerData.power, power);
  EXPECT_GT(data.playerData.coin, coin);
  EXPECT_NE(at.g.store().GetString("PlayerData.txt").find("\"levelState\":1,"), std::string::npos);
  // The battle tab now offers level 2.
  engine::GameObject* title = engine::automation::FindPath(
      at.g.world, "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)/Titlebg/Text (Legacy)").object;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(engine::automation::Dump(*title)["text"], "02·豆浆街口");
}

// Level 3 shows its unlocks on the battle tab, its clear brings the new line-up slot's notice
// and the tab then shows level 4's unlocks.
TEST(LevelPlay, PlayingLevelThreeUpToItsClearsNoticeAsksForNoMissingPicture) {
  engine::log::Capture log;
  AtLevel at(3);
  const app::LevelPlay play = app::PlayShownLevel(at.g.player);
  ASSERT_EQ(play.problem, "");
  ASSERT_TRUE(play.cleared);
  at.g.player.Seconds(1);
  engine::GameObject* notice = engine::automation::FindPath(at.g.world, "Canvas/TongZhiPlane").object;
  ASSERT_TRUE(notice && notice->activeInHierarchy()) << "the clear's notice is up";
  std::vector<std::string> missing;
  for (const engine::log::Line& line : log.Lines())
    for (const char* mark : {"Sprite加载失败", "图集中未查找到名为", "TexturePacker加载失败"})
      if (line.text.find(mark) != std::string::npos) missing.push_back(line.text);
  EXPECT_EQ(missing, std::vector<std::string>{});
}

// Level 10's first wave holds armoured monsters that a tray of first-level pieces cannot stop.
TEST(LevelPlay, ACarefulPlayerClearsLevelTenByMergingRefreshingGrowingTheBoardAndUsingTheSlot) {
  AtLevel at(10);
  const app::LevelPlay play = app::PlayShownLevel(at.g.player);
  ASSERT_EQ(play.problem, "");
  EXPECT_TRUE(play.cleared) << play.lines.back();
  EXPECT_GT(play.merges, 0);
  EXPECT_GT(play.refreshes, 0);
  EXPECT_GT(play.cellPieces, 0);
  EXPECT_GT(play.stored, 0);
  EXPECT_EQ(DataManager::Instance()->playerData.levelState, 10);
}

}  // namespace
