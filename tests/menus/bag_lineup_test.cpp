// The line-up rules of the bag (the sort, the swap, the deploy), the upgrade's costs at every
// level of a tower, and the texts of the tower detail and its skill rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "data/tables/BuffExcelData.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/json.hpp"
#include "menus/MainToBagPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/TowerBuffItem.hpp"
#include "menus/TowerDetailenInfoPlane.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameWorld;

namespace {

// The table is built on the first call and never deleted, so row pointers taken from it stay valid
// for the whole test run. It is const because all the tests in this file share the one copy.
const towersExcelData& Towers() {
  static towersExcelData* t = [] {
    auto* d = new towersExcelData();
    d->Init();
    return d;
  }();
  return *t;
}

// Init runs first, so a field that is not overwritten here keeps its starting value. A test that
// depends on another field, such as unLockTower or debrisNum, has to set it on the returned bag.
// lockNum is the number of open slots, not the length of lineUp.
BagData Bag(std::vector<int> lineUp, std::vector<int> bench = {}, int lockNum = 6) {
  BagData b;
  b.Init();
  b.BattleTowerItems_id = std::move(lineUp);
  b.UnBattleTowers = std::move(bench);
  b.lockNum = lockNum;
  return b;
}

// ---------------- the sort ----------------

struct SortCase {
  // Used both as the test's name suffix and in failure output, so it must be unique and hold only
  // characters that GoogleTest accepts in a test name.
  const char* name;
  std::vector<int> lineUp, bench, locked;
  std::vector<int> lineUpAfter, benchAfter, lockedAfter;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SortCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }

class LineUpSort : public testing::TestWithParam<SortCase> {};

// Qualities: 1011, 1031, 1051, 1071, 1081 and the fixed 1140 are 1; 1021, 1041, 1101 are 2.
TEST_P(LineUpSort, OrdersByQualityWithEmptyEntriesLastAndKeepsTheStoredOrderOfEqualOnes) {
  const SortCase& c = GetParam();
  BagData bag = Bag(c.lineUp, c.bench);
  bag.unLockTower = c.locked;
  MainToBagPlane::SortTower(bag, Towers());
  EXPECT_EQ(*bag.BattleTowerItems_id, c.lineUpAfter);
  EXPECT_EQ(*bag.UnBattleTowers, c.benchAfter);
  EXPECT_EQ(*bag.unLockTower, c.lockedAfter);
  // The order shown is the one saved: sorting again changes nothing.
  BagData again = bag;
  MainToBagPlane::SortTower(again, Towers());
  EXPECT_EQ(again, bag);
}

// In HolesInTheMiddleGoLast the quality 1 towers 1081, 1140 and 1011 move up in the order they
// were stored, 1021 follows, and the five zeros close the list. Its length stays nine, because
// empty entries are moved and not dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineUpSort,
    testing::Values(
        SortCase{"NewSaveLineUp",
                 {1011, 1021, 1031, 1051, 1071, 1081, 1140, 0, 0}, {}, {1041, 1061, 1091, 1101, 1111, 1121, 1131},
                 {1011, 1031, 1051, 1071, 1081, 1140, 1021, 0, 0}, {}, {1041, 1101, 1061, 1091, 1121, 1111, 1131}},
        SortCase{"HolesInTheMiddleGoLast",
                 {0, 1021, 0, 1081, 1140, 0, 1011, 0, 0}, {}, {},
                 {1081, 1140, 1011, 1021, 0, 0, 0, 0, 0}, {}, {}},
        SortCase{"EqualQualitiesKeepTheirOrder",
                 {1081, 1071, 1011, 0, 0, 0, 0, 0, 0}, {1041, 1081, 1021}, {},
                 {1081, 1071, 1011, 0, 0, 0, 0, 0, 0}, {1081, 1041, 1021}, {}},
        SortCase{"AnIdTheTableLacksSortsAfterKnownOnes",
                 {99999, 1021, 1011, 0, 0, 0, 0, 0, 0}, {99999, 1011}, {},
                 {1011, 1021, 99999, 0, 0, 0, 0, 0, 0}, {1011, 99999}, {}}),
    [](const testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// The standard sort algorithms need a strict ordering, and a comparison that breaks it makes their
// behaviour undefined. 0 and 99999 are in the list because neither is a tower the table knows.
TEST(LineUpSort, TheComparisonIsAStrictOrder) {
  // Irreflexive and asymmetric over every pair, empty entries included.
  const std::vector<int> ids = {0, 1011, 1021, 1031, 1140, 99999};
  for (int x : ids) {
    EXPECT_FALSE(MainToBagPlane::SortWithQuiaty(Towers(), x, x)) << x;
    for (int y : ids)
      EXPECT_FALSE(MainToBagPlane::SortWithQuiaty(Towers(), x, y) && MainToBagPlane::SortWithQuiaty(Towers(), y, x))
          << x << " " << y;
  }
  // A comparison that returned false for every pair would pass the loops above, so these two lines
  // pin the direction: a tower goes before an empty entry.
  EXPECT_TRUE(MainToBagPlane::SortWithQuiaty(Towers(), 1011, 0));
  EXPECT_FALSE(MainToBagPlane::SortWithQuiaty(Towers(), 0, 1011));
}

// ---------------- swap and deploy ----------------

TEST(LineUpSwap, PutsTheNewTowerInTheOldOnesEntryAndTheOldOneAtTheEndOfTheBench) {
  BagData bag = Bag({1011, 1021, 1031, 1140, 0}, {1041, 1101, 1051});
  // The line-up tower comes first in the call and the bench tower second. The swap itself does not
  // sort: 1041, of quality 2, stays ahead of 1051, of quality 1, until SortTower runs.
  EXPECT_TRUE(MainToBagPlane::ChanceToBattle(bag, 1021, 1101));
  EXPECT_EQ(*bag.BattleTowerItems_id, (std::vector<int>{1011, 1101, 1031, 1140, 0}));
  EXPECT_EQ(*bag.UnBattleTowers, (std::vector<int>{1041, 1051, 1021}));
}

TEST(LineUpSwap, ATowerNotInTheLineUpChangesNothing) {
  const BagData before = Bag({1011, 1021, 1140, 0}, {1041, 1051});
  // Three different misses: 1051 is on the bench, 1061 is in neither list, and 0 does match an
  // entry of the line-up but stands for an empty one, so it must be refused too.
  for (int target : {1051, 0, 1061}) {
    BagData bag = before;
    EXPECT_FALSE(MainToBagPlane::ChanceToBattle(bag, target, 1041)) << target;
    // Comparing the whole record also proves that 1041 was not taken off the bench before the
    // target was found missing.
    EXPECT_EQ(bag, before) << target;
  }
}

TEST(LineUpDeploy, FillsTheFirstEmptyEntryUntilTheOpenSlotsAreTaken) {
  BagData bag = Bag({1011, 0, 1140, 0, 0}, {}, 3);
  EXPECT_EQ(TowerDetailenInfoPlane::BattleListAddItem(bag, 1041), TowerDetailenInfoPlane::AddResult::Added);
  EXPECT_EQ(*bag.BattleTowerItems_id, (std::vector<int>{1011, 1041, 1140, 0, 0}));
  // Open slots limit how many towers are deployed, not which entries may be used: with three slots
  // open, the tower still lands at index 3, behind the fixed one.
  EXPECT_EQ(TowerDetailenInfoPlane::BattleListAddItem(bag, 1101), TowerDetailenInfoPlane::AddResult::Added);
  EXPECT_EQ(*bag.BattleTowerItems_id, (std::vector<int>{1011, 1041, 1140, 1101, 0}));
  // The fixed tower never counts: three deployed is full for three open slots.
  EXPECT_EQ(MainToBagPlane::DeployedCount(bag), 3);
  // Index 4 is still empty here, so the refusal comes from the count of deployed towers and not
  // from a lack of room.
  EXPECT_EQ(TowerDetailenInfoPlane::BattleListAddItem(bag, 1051), TowerDetailenInfoPlane::AddResult::Full);
  EXPECT_EQ(*bag.BattleTowerItems_id, (std::vector<int>{1011, 1041, 1140, 1101, 0}));
}

TEST(LineUpDeploy, OpenSlotsWithoutAnEmptyEntryRefuse) {
  BagData bag = Bag({1011, 1021, 1140}, {}, 6);
  // Only two of six slots are taken, but the list holds no 0 to overwrite. The call reports that
  // and does not lengthen the list.
  EXPECT_EQ(TowerDetailenInfoPlane::BattleListAddItem(bag, 1041), TowerDetailenInfoPlane::AddResult::NoEntry);
  EXPECT_EQ(*bag.BattleTowerItems_id, (std::vector<int>{1011, 1021, 1140}));
}

// ---------------- upgrade costs ----------------

struct Records {
  GameWorld g;
  DataManager* dm = nullptr;
  // The order matters: the world must build the manager before Instance() is asked for it, and the
  // records are loaded last. dm is a borrowed pointer that is not deleted here.
  Records() {
    g.BuildDataManagerOnly();
    dm = DataManager::Instance();
    dm->GetAllData();
  }
};

// Every level of the rice dumpling (1011 to 1018): exactly enough pays, one short of either
// refuses with its own tip and changes nothing.
TEST(TowerUpgradeCost, EachLevelTakesExactlyItsCoinsAndFragments) {
  Records r;
  DataManager& dm = *r.dm;
  int levels = 0;
  // Follows nextID from row to row and stops at the one whose nextID is 0, so the body runs for
  // 1011 to 1017 and the top level is handled after the loop.
  for (const towersExcelItem* row = Towers().GettowersExcelItem(1011); row && row->nextID != 0;
       row = Towers().GettowersExcelItem(row->nextID)) {
    SCOPED_TRACE(row->id);
    ++levels;
    struct Try {
      int coinShort, fragmentShort;
      const char* refusal;
    };
    // When both are short the coins are named, which fixes the order of the two checks. For 1011,
    // which costs 200 coins and 10 fragments, the tries hold 199 and 10, 200 and 9, then 199 and
    // 9.
    for (const Try& t : {Try{1, 0, "金币不足"}, Try{0, 1, "碎片不足"}, Try{1, 1, "金币不足"}}) {
      dm.playerData.coin = row->GoldNum - t.coinShort;
      // Fragments are keyed by the tower's Type and not by its id, so all levels of one tower draw
      // on the same stock.
      dm.bagData.debrisNum = engine::IntDict<int>{{row->Type, row->LevelNum - t.fragmentShort}};
      dm.bagData.BattleTowerItems_id = std::vector<int>{row->id, 1140, 0};
      const BagData bagBefore = dm.bagData;
      EXPECT_EQ(TowerDetailenInfoPlane::UpgradeRefusal(dm.playerData, dm.bagData, *row), t.refusal);
      EXPECT_FALSE(TowerDetailenInfoPlane::LevelUpInRecords(dm, *row));
      EXPECT_EQ(dm.playerData.coin, row->GoldNum - t.coinShort);
      EXPECT_EQ(dm.bagData, bagBefore);
    }
    // The same records serve every level, so coins, fragments and both lists are set afresh before
    // the paid upgrade.
    dm.playerData.coin = row->GoldNum;
    dm.bagData.debrisNum = engine::IntDict<int>{{row->Type, row->LevelNum}};
    dm.bagData.BattleTowerItems_id = std::vector<int>{row->id, 1140, 0};
    dm.bagData.UnBattleTowers = std::vector<int>{};
    // An empty text means that nothing stands in the way of the upgrade.
    EXPECT_EQ(TowerDetailenInfoPlane::UpgradeRefusal(dm.playerData, dm.bagData, *row), "");
    ASSERT_TRUE(TowerDetailenInfoPlane::LevelUpInRecords(dm, *row));
    EXPECT_EQ(dm.playerData.coin, 0);
    EXPECT_EQ(dm.bagData.debrisNum->at(row->Type), 0);
    EXPECT_EQ((*dm.bagData.debrisType)[size_t(row->Type)], 0);
    EXPECT_EQ(*dm.bagData.BattleTowerItems_id, (std::vector<int>{row->nextID, 1140, 0}));
    // Saved at once, with the new card and the coins gone.
    auto stored = engine::json::FromJson<PlayerData>(r.g.store().GetString("PlayerData.txt"));
    auto storedBag = engine::json::FromJson<BagData>(r.g.store().GetString("BagData.txt"));
    // The lines below dereference both optionals, so a record that cannot be read has to end the
    // test here.
    ASSERT_TRUE(stored && storedBag);
    EXPECT_EQ(stored->coin, 0);
    EXPECT_EQ((*storedBag->BattleTowerItems_id)[0], row->nextID);
  }
  // Guards against a chain that breaks early, since a loop that ran fewer times would otherwise
  // still pass.
  EXPECT_EQ(levels, 7);
  // The top level has no next one: nothing is paid however much is held.
  const towersExcelItem* top = Towers().GettowersExcelItem(1018);
  ASSERT_NE(top, nullptr);
  dm.playerData.coin = 100000;
  dm.bagData.debrisNum = engine::IntDict<int>{{1, 1000}};
  EXPECT_FALSE(TowerDetailenInfoPlane::LevelUpInRecords(dm, *top));
  EXPECT_EQ(dm.playerData.coin, 100000);
}

TEST(TowerUpgradeCost, TheNewIdReplacesTheOldOneOnTheBenchAsWell) {
  BagData bag = Bag({1021, 1140, 0}, {1011, 1031});
  bag.debrisNum = engine::IntDict<int>{{1, 7}, {3, 2}};
  // ChanceBag swaps the id in place, keeping its position on the bench, and also carries the
  // counts of debrisNum into debrisType, which is indexed by Type: only the former was set above,
  // yet index 1 reads 7.
  TowerDetailenInfoPlane::ChanceBag(bag, 1011, 1012);
  EXPECT_EQ(*bag.BattleTowerItems_id, (std::vector<int>{1021, 1140, 0}));
  EXPECT_EQ(*bag.UnBattleTowers, (std::vector<int>{1012, 1031}));
  EXPECT_EQ((*bag.debrisType)[1], 7);
  EXPECT_EQ((*bag.debrisType)[3], 2);
}

// ---------------- detail texts ----------------

towersExcelItem Row(float skill, int nextId, int attack = 40) {
  towersExcelItem r;
  r.id = 1;
  r.SkillValue = skill;
  r.Attack = attack;
  r.nextID = nextId;
  return r;
}

TEST(TowerDetailTexts, SkillValuesShowTheirUnitOrTheirIncrease) {
  struct Case {
    float value;
    int nextId;
    float next;
    const char* text;
  };
  // The increase loses its fraction: 12 to 15.5 is 3.5 more and shows as 3. Values shown with a
  // unit or as a percentage get no increase even when the next level is higher, and a zero shows a
  // dash whatever follows.
  const Case cases[] = {
      {0, 2, 1, "-"},
      {100, 2, 120, "100码"},
      {200, 0, 0, "200码"},
      {0.15f, 2, 0.2f, "15%"},
      {12, 2, 15.5f, "12+<color=#028a00>3</color>"},
      {12, 2, 12, "12+<color=#028a00>0</color>"},
      {12, 0, 0, "12"},
      {15.5f, 0, 0, "15.5"},
  };
  for (const Case& c : cases) {
    towersExcelItem row = Row(c.value, c.nextId);
    towersExcelItem next = Row(c.next, 0);
    EXPECT_EQ(TowerDetailenInfoPlane::SkillValueText(row, c.nextId ? &next : nullptr), c.text) << c.value;
  }
}

TEST(TowerDetailTexts, AttackShowsTheIncreaseOnlyWhenTheNextLevelHitsHarder) {
  towersExcelItem row = Row(0, 2, 40);
  towersExcelItem next = Row(0, 0, 46);
  EXPECT_EQ(TowerDetailenInfoPlane::AtkText(row, &next), "40+<color=#028a00>6</color>");
  // An equal attack drops the increase altogether, unlike a skill value, which shows a green 0.
  next.Attack = 40;
  EXPECT_EQ(TowerDetailenInfoPlane::AtkText(row, &next), "40");
  row.nextID = 0;
  EXPECT_EQ(TowerDetailenInfoPlane::AtkText(row, nullptr), "40");
  row.Attack = 0;
  EXPECT_EQ(TowerDetailenInfoPlane::AtkText(row, nullptr), "-");
  row.AttackSpeed = 1.18f;
  EXPECT_EQ(TowerDetailenInfoPlane::SpeedText(row), "1.18");
  row.AttackSpeed = 0;
  EXPECT_EQ(TowerDetailenInfoPlane::SpeedText(row), "-");
}

TEST(SkillRowText, NumbersGreenTheFirstCriticalOrangeAndTheUnlockLevelBlueInFront) {
  engine::World world;
  TowerBuffItem& item = world.CreateObject("row").AddComponent<TowerBuffItem>();
  BuffExcelItem buff;
  // The text has 暴击 twice to show that only the first is coloured, and the percent sign belongs
  // inside the green tag with its number.
  buff.Des = "攻击提升20%，暴击率10，暴击伤害";
  buff.UnlockLevelDes = "3级解锁";
  const std::string reached = item.DescriptionText(buff, true);
  EXPECT_EQ(reached,
            "攻击提升<color=#028a00><size=55>20%</size></color>，<color=#FF6400><size=55>暴击</size></color>率"
            "<color=#028a00><size=55>10</size></color>，暴击伤害");
  // The prefix is put on after the highlighting, so the 3 in it is not turned green. The colon is
  // added by the code and is not part of the table's text.
  EXPECT_EQ(item.DescriptionText(buff, false), "<color=#0078CE><size=44>3级解锁:</size></color>" + reached);
}

TEST(SkillRowText, HybridNamesAreCutAndAShortTextWithTheFirstGainsALineBreak) {
  engine::World world;
  TowerBuffItem& item = world.CreateObject("row").AddComponent<TowerBuffItem>();
  BuffExcelItem buff;
  buff.Des = "与包子合成包参帝";
  EXPECT_EQ(item.DescriptionText(buff, true), "与包子合成\n");
  // Long enough that cutting the same name adds no line break.
  buff.Des = std::string(60, 'a') + "包参帝";
  EXPECT_EQ(item.DescriptionText(buff, true), std::string(60, 'a'));
  // The second name is removed at both places, and even this short text gets no line break, which
  // belongs to the first name alone.
  buff.Des = "合成虾兵蟹将和虾兵蟹将";
  EXPECT_EQ(item.DescriptionText(buff, true), "合成和");
}

TEST(UnlockPreviewCells, StandCentredInTheirRow) {
  struct Case {
    int count;
    std::vector<float> xs;
  };
  // With a spacing of 200 the expected place is (i - (count - 1) / 2) * 200, so the first of four
  // stands at -1.5 * 200 = -300. The even counts would expose a half lost to integer division.
  for (const Case& c : {Case{1, {0}}, Case{2, {-100, 100}}, Case{3, {-200, 0, 200}}, Case{4, {-300, -100, 100, 300}}})
    for (int i = 0; i < c.count; ++i) EXPECT_FLOAT_EQ(LevelItem::CellX(200, c.count, i), c.xs[size_t(i)]) << c.count << " " << i;
}

}  // namespace
