// The data that ships with the game: clean, and holding every row, id and reference that the
// battle, the board and the menus rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/tables/CommaList.hpp"
#include "tables_test_fixture.hpp"

namespace {

class ShippedTablesTest : public ::testing::Test {
 protected:
  static const ShippedTables& T() {
    static const ShippedTables tables;
    return tables;
  }
  static const towersExcelItem* LevelOneCard(int32_t type) {
    for (const auto& row : T().towersData.items) {
      if (row.Type == type && row.Level == 1) return &row;
    }
    return nullptr;
  }
  // By value: a range-for over ParseIntList(...).value() would outlive its optional.
  static std::vector<int32_t> Ints(const std::string& list) { return ParseIntList(list).value(); }
  static std::vector<int32_t> Waves(const std::string& eachSweep) { return Ints(eachSweep); }
  // Cards of a new save's line-up: the chapter towers that unlock at 0, then 1140.
  static std::vector<int32_t> NewLineUp() {
    std::vector<int32_t> ids;
    for (const auto& row : T().towersData.items) {
      if (row.unlockType == UnlockType::chapterUnlock && row.Level == 1 && row.Type != 104 && row.unlockValue == 0) {
        ids.push_back(row.id);
      }
    }
    ids.push_back(1140);
    return ids;
  }
};

TEST_F(ShippedTablesTest, ValidatesWithoutAnyProblem) {
  std::vector<std::string> problems = ValidateTables(T());
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

TEST_F(ShippedTablesTest, HasAtLeastTwentyLevelsThatGrowHarder) {
  const auto& levels = T().levelExcelData;
  ASSERT_GE(levels.itemDic.size(), 20u);
  double lastHealth = 0;
  std::size_t lastWaves = 0;
  for (int32_t level = 1; level <= static_cast<int32_t>(levels.itemDic.size()); ++level) {
    const LevelExcelItem* row = levels.GetLevelExcelItem(level);
    ASSERT_NE(row, nullptr) << level;
    std::vector<int32_t> waves = Waves(row->EachSweep);
    std::vector<float> rates = ParseFloatList(row->EachRate).value();
    double health = 0;
    for (std::size_t i = 0; i < waves.size(); ++i) {
      for (int32_t monster : Ints(T().battleSweepData.GetBattleSweepExcelItem(waves[i])->EachMoster)) {
        health += rates[i] * T().monsterExcelData.GetHP(monster);
      }
    }
    EXPECT_GT(health, lastHealth) << "level " << level;
    EXPECT_GE(waves.size(), lastWaves) << "level " << level;
    lastHealth = health;
    lastWaves = waves.size();
  }
}

TEST_F(ShippedTablesTest, WavesReleaseNormalEliteAndBossMonsters) {
  std::set<int32_t> qualities;
  for (const auto& wave : T().battleSweepData.items) {
    for (int32_t monster : Ints(wave.EachMoster)) qualities.insert(T().monsterExcelData.GetQuality(monster));
  }
  EXPECT_EQ(qualities, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(ShippedTablesTest, FirstClearanceRewardsCoverEveryWinAndEveryDefeat) {
  // A win passes all n waves; a defeat in wave index i passes i - 1 (nothing for the first wave).
  for (const auto& level : T().levelExcelData.items) {
    std::set<int32_t> waves;
    for (const auto& row : T().firstClearanceRewardExcelData.items) {
      if (row.LevelID == level.id) waves.insert(row.Wave);
    }
    std::set<int32_t> expected;
    int32_t n = static_cast<int32_t>(Waves(level.EachSweep).size());
    for (int32_t w = 0; w <= n - 2; ++w) expected.insert(w);
    expected.insert(n);
    EXPECT_EQ(waves, expected) << "level " << level.id;
  }
}

TEST_F(ShippedTablesTest, NewLineUpFillsSixSlotsAndHoldsTheGuidedPieces) {
  std::vector<int32_t> lineUp = NewLineUp();
  EXPECT_EQ(lineUp.size(), 7u);  // lockNum 6 plus the fixed card
  std::set<int32_t> deployedTypes;
  for (int32_t id : lineUp) deployedTypes.insert(T().towersData.GetType(id));
  // Each guided piece's tower needs a deployed card of its Type for its stats.
  for (int32_t piece : {1021, 1051, 1071, 1072, 1081, 1082, 1991}) {
    EXPECT_TRUE(deployedTypes.count(T().battleTowersExcelData.GetType(piece))) << piece;
  }
  // The guided hybrids take their stats from their first ingredient's card, deployed or still locked.
  for (int32_t hybrid : {2001, 2006}) {
    const towersExcelItem* card = LevelOneCard(T().battleTowersExcelData.GetType(T().battleTowersExcelData.GetCompositionID(hybrid, 0)));
    ASSERT_NE(card, nullptr) << hybrid;
    EXPECT_EQ(card->unlockType, UnlockType::chapterUnlock);
  }
}

TEST_F(ShippedTablesTest, GuidedFirstBattleReachesTheForcedPickAndTheGuidedUpgrade) {
  // Wave 1 of level 1 gives the 115 experience of the first level-up, where the guide forces 9051.
  int32_t firstWave = Waves(T().levelExcelData.GetLevelExcelItem(1)->EachSweep).front();
  int32_t experience = 0;
  for (int32_t monster : Ints(T().battleSweepData.GetBattleSweepExcelItem(firstWave)->EachMoster)) {
    experience += T().monsterExcelData.GetEXP(monster);
  }
  EXPECT_GE(experience, 1 * 15 + 100);
  const BuffExcelItem* forced = T().buffExcelData.GetBuffExcelItem(9051);
  ASSERT_NE(forced, nullptr);
  bool fishListsIt = false;
  for (int32_t id : NewLineUp()) {
    auto buffs = T().towersData.GetBuffs(id).value_or(std::vector<int32_t>{});
    fishListsIt = fishListsIt || std::count(buffs.begin(), buffs.end(), 9051) > 0;
  }
  EXPECT_TRUE(fishListsIt) << "a deployed tower accepts the forced pick";

  // Level 1 pays its green fragments in item 3001; they suffice for that card's first upgrade.
  int32_t green = 0;
  for (const auto& row : T().firstClearanceRewardExcelData.items) {
    if (row.LevelID == 1 && row.Wave == static_cast<int32_t>(Waves(T().levelExcelData.GetLevelExcelItem(1)->EachSweep).size())) {
      green = row.GreenFragments;
    }
  }
  int32_t card = T().itemExcelData.GetLevel(3001);
  EXPECT_GE(green, T().towersData.GetLevelNum(card));
  EXPECT_LE(T().towersData.GetGoldNum(card), 3000);  // a new save's coins
  std::vector<int32_t> lineUp = NewLineUp();
  EXPECT_NE(std::find(lineUp.begin(), lineUp.end(), card), lineUp.end());
}

TEST_F(ShippedTablesTest, UnlockLevelsMatchTheBattleTabsUnlockPreview) {
  const std::map<std::string, int32_t> preview = {{"麻辣小龙虾", 2}, {"红衣大闸蟹", 3}, {"夹心汉堡", 5}, {"飞天烤鸭", 5},
                                                  {"补气之王", 6},  {"香肠忍者", 7},  {"麒麟冰沙瓜", 8}};
  for (const auto& [name, level] : preview) {
    auto it = std::find_if(T().towersData.items.begin(), T().towersData.items.end(),
                           [&](const towersExcelItem& r) { return r.Name == name && r.Level == 1; });
    ASSERT_NE(it, T().towersData.items.end()) << name;
    EXPECT_EQ(it->unlockValue, level) << name;
  }
}

TEST_F(ShippedTablesTest, DamageMeterCodesAreCardTypesAndHybridTypes) {
  for (int32_t code : {4, 5, 8, 9, 10, 11, 12, 13}) EXPECT_NE(LevelOneCard(code), nullptr) << code;
  std::map<int32_t, int32_t> hybridType;
  for (const auto& row : T().battleTowersExcelData.items) {
    if (row.composition == Composition::Hybrid) hybridType[row.id] = row.Type;
  }
  EXPECT_EQ(hybridType[2003], 107);  // laser, meter of BoomKing
  EXPECT_EQ(hybridType[2004], 108);
  EXPECT_EQ(hybridType[2005], 109);
  EXPECT_EQ(hybridType[2006], 110);
}

TEST_F(ShippedTablesTest, EffectNumbersMakeEveryEffectAct) {
  const auto& v = T().buffValueExcelData;
  // A slow acts only when N3 times the count of Type-5 pieces reaches 1.
  for (int32_t slow : {10004, 90020}) EXPECT_GE(v.GetBuffNum3(slow), 1.0f) << slow;
  EXPECT_GT(v.GetBuffNum1(20001), 0);   // cannon growth
  EXPECT_GT(v.GetBuffNum1(20005), 0);   // all-tower crit of the hybrid support tower
  EXPECT_GT(v.GetBuffNum2(20005), 0.0f);  // its instant kill
  EXPECT_GT(v.GetBuffNum1(10010), 0);
  EXPECT_GT(v.GetBuffNum1(99012), 0);
  EXPECT_GE(v.GetBuffNum1(90026) / 100, 1);  // integer division: below 200 the splash radius shrinks or stays
  EXPECT_GT(v.GetBuffNum2(90004), 0.0f);     // ramp steps
  EXPECT_GT(v.GetBuffNum3(90028), 0.0f);     // the freeze burst's factor
}

TEST_F(ShippedTablesTest, TheDumplingHasNoFragmentsAndFragmentTypesFitTheBag) {
  for (const auto& item : T().itemExcelData.items) {
    int32_t type = T().towersData.GetType(item.Level);
    EXPECT_NE(type, 104) << item.id;
    EXPECT_LT(type, 99) << item.id;
  }
}

}  // namespace
