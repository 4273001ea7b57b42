#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameWorld;

namespace {

std::vector<std::pair<std::string, int>> Ints(const AnalyticsProperties& props) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [key, value] : props) out.emplace_back(key, std::get<int>(value));
  return out;
}

TEST(AnalyticsProperties, KeepTheOrderTheyWereAddedInAndRefuseAKeyGivenTwice) {
  engine::log::Capture cap;
  AnalyticsProperties props{{"scene", 1}, {"object", std::string("体力")}, {"number", 100}};
  EXPECT_FALSE(props.Add("scene", 2));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "\"scene\" given twice"));
  ASSERT_EQ(props.size(), 3u);
  std::vector<std::string> keys;
  for (const auto& entry : props) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"scene", "object", "number"}));
  EXPECT_EQ(std::get<int>(props.at("scene")), 1);
  EXPECT_EQ(std::get<std::string>(props.at("object")), "体力");
  EXPECT_EQ(props.Find("missing"), nullptr);
  EXPECT_THROW(props.at("missing"), std::out_of_range);
}

TEST(AnalyticsBagSnapshot, LockedThenLineUpThenBenchInThatKeyOrderWithLevelsOrOnes) {
  GameWorld g;
  g.Boot();
  BagData& bag = DataManager::Instance()->bagData;
  bag.unLockTower = std::vector<int>{1011};
  bag.BattleTowerItems_id = std::vector<int>{1022, 0, 1031, 0, 0, 0, 0, 0};
  bag.UnBattleTowers = std::vector<int>{1043};
  auto& sent = TDAnalyticsManager::instance().sent;
  sent.clear();
  g.world.SetApplicationPaused(true);
  g.world.SetApplicationPaused(false);
  ASSERT_EQ(sent.size(), 4u);
  const towersExcelData& cards = DataManager::Instance()->towersData;
  auto des = [&](int id) { return cards.GettowersExcelItem(id)->Des; };
  EXPECT_EQ(sent[2].name, "BagLockTowers");
  EXPECT_EQ(Ints(sent[2].properties),
            (std::vector<std::pair<std::string, int>>{{des(1011), 0}, {des(1022), 1}, {des(1031), 1}, {des(1043), 1}}));
  EXPECT_EQ(sent[3].name, "BagTowersLevel");
  EXPECT_EQ(Ints(sent[3].properties),
            (std::vector<std::pair<std::string, int>>{{des(1011), 0}, {des(1022), 2}, {des(1031), 1}, {des(1043), 3}}));
}

}  // namespace
