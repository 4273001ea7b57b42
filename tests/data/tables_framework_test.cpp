// Row lookups, column getters, the id index and comma lists of the configuration tables.
#include <gtest/gtest.h>

#include <cmath>

#include "data/tables/CommaList.hpp"
#include "data/tables/ExcelData.hpp"
#include "engine/log.hpp"

namespace {

// The ids stand in the order 30, 10, 20, so position and sorted order both differ from asset
// order. CompositionID is empty in row 30, filled in row 10 and absent in row 20, which gives the
// array tests their three cases.
constexpr const char* kPieces = R"([
  {"id": 30, "Level": 3, "Name": "甲", "Type": 7, "PrefabPath": "YuMi", "attackType": 2, "Attack": 1, "Num": 99,
   "composition": 1, "seatType": 4, "CompositionID": [], "nextID": 0},
  {"id": 10, "Level": 1, "Name": "乙", "Type": 7, "PrefabPath": "YuMi", "attackType": 3, "Attack": 2, "Num": 0.5,
   "composition": 2, "seatType": 8, "CompositionID": [30, 20], "nextID": 20},
  {"id": 20, "Level": 2, "Name": "丙", "Type": 7, "PrefabPath": "YuMi", "Attack": 1, "Num": 1, "composition": 1}
])";

// An unknown id is no error: the row lookup gives nullptr, numbers give 0, enumerations None, and
// the text and array getters nullopt. Code that must tell a missing row from a cell holding 0 has
// to ask for the row itself.
TEST(ExcelTableTest, LookupAndGettersGiveTheRowOrItsZeroValueForUnknownIds) {
  battleTowersExcelData pieces;
  pieces.Init(kPieces);
  ASSERT_TRUE(pieces.LoadProblems().empty());

  const battleTowersExcelItem* row = pieces.GetbattleTowersExcelItem(10);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Name, "乙");
  EXPECT_EQ(pieces.GetLevel(10), 1);
  EXPECT_EQ(pieces.GetPrefabPath(10), "YuMi");
  // Enumeration columns hold numbers in the asset: attackType 3 reads as Turns, seatType 8 as
  // FourSeat and composition 2 as Hybrid.
  EXPECT_EQ(pieces.GetAttackType(10), AttackType::Turns);
  EXPECT_EQ(pieces.GetSeatType(10), SeatType::FourSeat);
  EXPECT_EQ(pieces.GetComposition(10), Composition::Hybrid);
  EXPECT_FLOAT_EQ(pieces.GetNum(10), 0.5f);
  EXPECT_EQ(pieces.GetNextID(10), 20);
  EXPECT_EQ(pieces.GetCompositionID(10), (std::vector<int32_t>{30, 20}));

  EXPECT_EQ(pieces.GetbattleTowersExcelItem(11), nullptr);
  EXPECT_EQ(pieces.GetLevel(11), 0);
  EXPECT_EQ(pieces.GetNum(11), 0.0f);
  EXPECT_EQ(pieces.GetPrefabPath(11), std::nullopt);
  EXPECT_EQ(pieces.GetAttackType(11), AttackType::None);
  EXPECT_EQ(pieces.GetCompositionID(11), std::nullopt);
  // A column the row leaves out keeps its default.
  EXPECT_EQ(pieces.GetAttackType(20), AttackType::None);
  EXPECT_EQ(pieces.GetBubble(20), "");
}

// The getter with an index folds all its misses into 0, so its result cannot tell a stored 0 from
// a bad index, an absent array or an unknown id. The getter without an index keeps those apart.
TEST(ExcelTableTest, IndexedGettersGiveZeroOutsideTheArray) {
  battleTowersExcelData pieces;
  pieces.Init(kPieces);
  EXPECT_EQ(pieces.GetCompositionID(10, 0), 30);
  EXPECT_EQ(pieces.GetCompositionID(10, 1), 20);
  EXPECT_EQ(pieces.GetCompositionID(10, 2), 0);
  EXPECT_EQ(pieces.GetCompositionID(10, 5), 0);
  EXPECT_EQ(pieces.GetCompositionID(10, -1), 0);
  EXPECT_EQ(pieces.GetCompositionID(30, 0), 0);  // present and empty
  EXPECT_EQ(pieces.GetCompositionID(20, 0), 0);  // absent
  EXPECT_EQ(pieces.GetCompositionID(99, 0), 0);  // unknown id

  LevelExcelData levels;
  // EachRate and EachSweep are filled in because a level row without them is skipped at load, and
  // then the nullopt checks for row 1 would pass for the wrong reason. In text arrays a miss gives
  // nullopt instead of 0.
  levels.Init(R"([{"id": 1, "Name": "01·街", "EachRate": "1", "EachSweep": "101"},
                  {"id": 2, "Name": "02·巷", "EachRate": "1", "EachSweep": "101", "EachMoster": ["a", "b"]}])");
  EXPECT_EQ(levels.GetEachMoster(1, 0), std::nullopt);
  EXPECT_EQ(levels.GetEachMoster(1), std::nullopt);
  EXPECT_EQ(levels.GetEachMoster(2, 1), "b");
  EXPECT_EQ(levels.GetEachMoster(2, 2), std::nullopt);
  EXPECT_EQ(levels.GetTimeMoster(2, 0), std::nullopt);
}

// A null cell is read like a missing column and causes no load problem. Only [] gives an array
// that is present, with no elements.
TEST(ExcelTableTest, ArrayAbsentDiffersFromArrayEmpty) {
  BuffExcelData buffs;
  buffs.Init(R"([{"id": 1, "buffValuesID": []}, {"id": 2}, {"id": 3, "buffValuesID": null}])");
  ASSERT_TRUE(buffs.LoadProblems().empty());
  ASSERT_TRUE(buffs.GetBuffExcelItem(1)->buffValuesID.has_value());
  EXPECT_TRUE(buffs.GetBuffExcelItem(1)->buffValuesID->empty());
  EXPECT_FALSE(buffs.GetBuffExcelItem(2)->buffValuesID.has_value());
  EXPECT_FALSE(buffs.GetBuffExcelItem(3)->buffValuesID.has_value());
}

// The index follows the asset, 30, 10, 20, not the size of the ids. A second Init has to drop the
// old rows first; if it appended, items would hold six rows instead of three.
TEST(ExcelTableTest, IndexWalksRowsInAssetOrderAndInitTwiceGivesTheSameIndex) {
  battleTowersExcelData pieces;
  pieces.Init(kPieces);
  auto ids = [&] {
    std::vector<int32_t> out;
    for (const auto& [id, row] : pieces.itemDic) {
      EXPECT_EQ(row->id, id);
      out.push_back(id);
    }
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<int32_t>{30, 10, 20}));
  pieces.Init(kPieces);
  EXPECT_EQ(ids(), (std::vector<int32_t>{30, 10, 20}));
  EXPECT_EQ(pieces.items.size(), 3u);
}

// An empty array is a valid table, so nothing is reported or logged, and the getters answer as
// they do for an unknown id.
TEST(ExcelTableTest, EmptyAssetIndexesToAnEmptyDictionary) {
  engine::log::Capture cap;
  MonsterExcelData monsters;
  monsters.Init("[]");
  EXPECT_TRUE(monsters.itemDic.empty());
  EXPECT_TRUE(monsters.LoadProblems().empty());
  EXPECT_EQ(monsters.GetHP(1), 0);
  EXPECT_EQ(monsters.GetName(1), std::nullopt);
  EXPECT_TRUE(cap.Lines().empty());
}

// The index points at rows inside the table's own items, so copying the pointers alone would leave
// the copy looking into source. Loading source again after the copy brings that out: the copy must
// still give the old name.
TEST(ExcelTableTest, CopiesAndMovesKeepAWorkingIndexOfTheirOwnRows) {
  battleTowersExcelData source;
  source.Init(kPieces);
  battleTowersExcelData copy = source;
  source.Init(R"([{"id": 10, "Name": "新"}])");
  EXPECT_EQ(copy.GetName(10), "乙");
  // Row 10 is second in the asset, hence items[1]. Comparing addresses catches an index that finds
  // an equal row in another table.
  EXPECT_EQ(copy.GetbattleTowersExcelItem(10), &copy.items[1]);

  battleTowersExcelData moved = std::move(copy);
  EXPECT_EQ(moved.GetName(30), "甲");
  EXPECT_EQ(moved.GetbattleTowersExcelItem(30), &moved.items[0]);
  EXPECT_EQ(source.GetName(10), "新");
}

// nullopt means the whole list is refused; one bad piece leaves no partial result.
struct ListCase {
  const char* text;
  std::optional<std::vector<int32_t>> ints;
  std::optional<std::vector<float>> floats;
};

TEST(CommaListTest, SplitsAtEveryCommaAndRejectsEmptyOrNonNumericPieces) {
  using I = std::vector<int32_t>;
  using F = std::vector<float>;
  // The integer parser is the stricter one: 1,1.5,2.25 is a list of floats only, and 99999999999
  // is above the 32-bit limit of 2147483647 but fits a float. Spaces around a piece and a single
  // leading plus are accepted, while +-1 and inf are refused by both.
  const ListCase cases[] = {
      {"101,102,103", I{101, 102, 103}, F{101, 102, 103}},
      {"7", I{7}, F{7}},
      {"1,1.5,2.25", std::nullopt, F{1, 1.5f, 2.25f}},
      {"-3,+4", I{-3, 4}, F{-3, 4}},
      {" 5, 6 ", I{5, 6}, F{5, 6}},
      {"1,2,", std::nullopt, std::nullopt},  // trailing comma: an empty piece
      {"1,,2", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"1,a", std::nullopt, std::nullopt},
      {"1;2", std::nullopt, std::nullopt},
      {"1.5x", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"99999999999", std::nullopt, F{99999999999.0f}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseIntList(c.text), c.ints);
    EXPECT_EQ(ParseFloatList(c.text), c.floats);
  }
  // The splitter itself keeps empty pieces, so three commas give four pieces here. Refusing them
  // is left to the two parsers.
  EXPECT_EQ(SplitCommaList("a,,b,"), (std::vector<std::string_view>{"a", "", "b", ""}));
}

}  // namespace
