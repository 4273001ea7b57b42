// The battle's draw pools from the line-up on the shipped tables, and the single tray draw's
// thresholds: a seed is picked whose first draws fall where the case needs them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "framework/GameStatic.hpp"
#include "support/GameFixture.hpp"

namespace {

using Pool = std::vector<const battleTowersExcelItem*>;

std::vector<int> Ids(const Pool& pool) {
  std::vector<int> ids;
  for (const auto* row : pool) ids.push_back(row ? row->id : -1);
  return ids;
}

struct PoolWorld {
  testing_support::GameWorld game;
  PoolWorld() { game.BuildDataManagerOnly(); }
  void LineUp(std::vector<int> cards) {
    DataManager::Instance()->bagData.BattleTowerItems_id = std::move(cards);
    GameStatic::SetBattlPool();
  }
  // Seeds the world so that its first two draws from 0 to 99 are a and b.
  void SeedDraws(int a, int b) {
    for (uint64_t seed = 1; seed < 3000000; ++seed) {
      engine::Random r(seed);
      if (r.Range(0, 100) == a && r.Range(0, 100) == b) {
        game.world.random().Seed(seed);
        return;
      }
    }
    FAIL() << "no seed draws " << a << " then " << b;
  }
  // The third draw of the seeded sequence: the index into a regular pool.
  int ThirdDraw(int bound) {
    engine::Random copy = game.world.random();
    copy.Range(0, 100);
    copy.Range(0, 100);
    return copy.Range(0, bound);
  }
};

TEST(BattleDrawPools, RowsComeInLineUpOrderThenTableOrderAndATypeInTwoSlotsComesTwice) {
  PoolWorld w;
  // Corn, an empty slot, a card without a row, rice dumpling, bun, the dumpling tower, corn again.
  engine::log::Capture cap;
  w.LineUp({1071, 0, 4242, 1011, 1021, 1140, 1072});
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "4242"));
  EXPECT_EQ(Ids(GameStatic::BattleTowerPool_OneLevel), (std::vector<int>{1071, 1011, 1071}));
  EXPECT_EQ(Ids(GameStatic::BattleTowerPool_TwoLevel), (std::vector<int>{1072, 1012, 1072}));
  EXPECT_EQ(Ids(GameStatic::BattleTowerPool_ThreeLevel), (std::vector<int>{1073, 1013, 1073}));
  EXPECT_EQ(Ids(GameStatic::BattleTowerPool_FourLevel), (std::vector<int>{1074, 1014, 1074}));
  EXPECT_EQ(Ids(GameStatic::BaoZi), (std::vector<int>{1021, 1022, 1023, 1024}));
  EXPECT_EQ(Ids(GameStatic::ShuiJiao), (std::vector<int>{1991, 1992, 1993, 1994}));

  // A second build starts from empty pools; a line-up without buns or dumplings has neither.
  w.LineUp({1031});
  EXPECT_EQ(Ids(GameStatic::BattleTowerPool_OneLevel), (std::vector<int>{1031}));
  EXPECT_TRUE(GameStatic::BaoZi.empty());
  EXPECT_TRUE(GameStatic::ShuiJiao.empty());
}

struct TrayDrawCase {
  const char* name;
  bool withBuns;
  int a, b;
  enum { Regular, Bun, Dumpling } from;
  int level;
};

TEST(BattleDrawPools, TheTrayDrawsThresholdsPickTheListAndTheLevel) {
  EXPECT_EQ(GameStatic::towLevelTowerProbability, 90);
  EXPECT_EQ(GameStatic::ThreeLevelTowerProbability, 97);
  const TrayDrawCase cases[] = {
      {"no buns: 94 is regular", false, 94, 0, TrayDrawCase::Regular, 1},
      {"no buns: 95 is a dumpling", false, 95, 0, TrayDrawCase::Dumpling, 1},
      {"no buns: 99 is a dumpling", false, 99, 96, TrayDrawCase::Dumpling, 2},
      {"buns: 89 is regular", true, 89, 0, TrayDrawCase::Regular, 1},
      {"buns: 90 is a bun", true, 90, 0, TrayDrawCase::Bun, 1},
      {"buns: 94 is a bun", true, 94, 97, TrayDrawCase::Bun, 3},
      {"buns: 95 is a dumpling", true, 95, 90, TrayDrawCase::Dumpling, 2},
      {"b 89 is level 1", true, 0, 89, TrayDrawCase::Regular, 1},
      {"b 90 is level 2", true, 0, 90, TrayDrawCase::Regular, 2},
      {"b 96 is level 2", false, 50, 96, TrayDrawCase::Regular, 2},
      {"b 97 is level 3", false, 50, 97, TrayDrawCase::Regular, 3},
      {"b 99 is level 3", true, 10, 99, TrayDrawCase::Regular, 3},
  };
  for (const TrayDrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    PoolWorld w;
    w.LineUp(c.withBuns ? std::vector<int>{1011, 1031, 1021, 1140} : std::vector<int>{1011, 1031, 1140});
    w.SeedDraws(c.a, c.b);
    const Pool& regular = c.level == 1   ? GameStatic::BattleTowerPool_OneLevel
                          : c.level == 2 ? GameStatic::BattleTowerPool_TwoLevel
                                         : GameStatic::BattleTowerPool_ThreeLevel;
    const int index = w.ThirdDraw(int(regular.size()));
    const battleTowersExcelItem* row = GameStatic::GetBattleTower();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Level, c.level);
    if (c.from == TrayDrawCase::Regular) {
      EXPECT_EQ(row, regular[size_t(index)]);
    } else {
      // A special draw returns the first row of the wanted level of its list.
      EXPECT_EQ(row->Type, c.from == TrayDrawCase::Bun ? 2 : 104);
      EXPECT_EQ(row->id, (c.from == TrayDrawCase::Bun ? 1020 : 1990) + c.level);
    }
  }
}

TEST(BattleDrawPools, ASpecialDrawWithoutItsLevelFallsBackOnAUniformLevelOneRow) {
  PoolWorld w;
  w.LineUp({1011, 1031, 1041, 1140});
  // The dumplings keep only their level-1 and level-2 rows.
  GameStatic::ShuiJiao.resize(2);
  w.SeedDraws(97, 98);
  const int index = w.ThirdDraw(int(GameStatic::BattleTowerPool_OneLevel.size()));
  engine::log::Capture cap;
  const battleTowersExcelItem* row = GameStatic::GetBattleTower();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "没有随机到其他东西"));
  EXPECT_EQ(row, GameStatic::BattleTowerPool_OneLevel[size_t(index)]);
}

}  // namespace
