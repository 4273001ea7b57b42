// Bad rows in a table asset: each is reported with table, row id and column, logged as an error,
// and skipped, while the good rows load.
#include <gtest/gtest.h>

#include "data/tables/ExcelData.hpp"
#include "engine/log.hpp"

namespace {

// problem is the complete message and is compared as a whole, so a change of wording in the loader
// has to be repeated here.
struct BadRowCase {
  const char* name;
  const char* asset;  // a MonsterExcelData or LevelExcelData asset, by the first letter of name
  std::string problem;
};

// Loads the asset into a fresh table and gives back two results: the messages as return value and
// the ids of the surviving rows through loadedIds, which is cleared first so that a caller can
// reuse its vector.
std::vector<std::string> LoadProblems(const BadRowCase& c, std::vector<int32_t>& loadedIds) {
  loadedIds.clear();
  // One generic lambda serves both table types. Its deduced return type is a value, so the
  // messages are copied out before the local table is destroyed.
  auto collect = [&](const auto& table) {
    for (const auto& [id, row] : table.itemDic) loadedIds.push_back(id);
    return table.LoadProblems();
  };
  // A name that does not start with L goes to the monster table, so a new level case needs that
  // letter or its columns are checked against the wrong table.
  if (c.name[0] == 'L') {
    LevelExcelData levels;
    levels.Init(c.asset);
    return collect(levels);
  }
  MonsterExcelData monsters;
  monsters.Init(c.asset);
  return collect(monsters);
}

// The assets pair one bad row with a good row of id 2, so finding exactly id 2 afterwards shows
// both that the bad row was dropped and that loading went on behind it.
TEST(ExcelLoadingTest, EachBadRowIsReportedWithItsColumnAndSkipped) {
  // Values are not converted: the text "75" is no number and the text "1" is no id. 3000000000 is
  // an integer but above 2147483647, hence a message that expects a 32-bit integer and found an
  // integer. A row without a usable id is named by its position counted from 1, as in row #1. The
  // good level rows carry both lists because a level row without them would be skipped too.
  const BadRowCase cases[] = {
      {"M wrong-typed int", R"([{"id": 1, "HP": "lots"}, {"id": 2, "HP": 5}])",
       "MonsterExcelData: row 1, column HP: expected a 32-bit integer, found a text; the row is skipped"},
      {"M decimal in an int column", R"([{"id": 1, "Defense": 1.5}, {"id": 2}])",
       "MonsterExcelData: row 1, column Defense: expected a 32-bit integer, found a decimal number; the row is skipped"},
      {"M int out of range", R"([{"id": 1, "EXP": 3000000000}, {"id": 2}])",
       "MonsterExcelData: row 1, column EXP: expected a 32-bit integer, found an integer; the row is skipped"},
      {"M text where a number belongs", R"([{"id": 1, "MoveSpeed": "75"}, {"id": 2}])",
       "MonsterExcelData: row 1, column MoveSpeed: expected a number, found a text; the row is skipped"},
      {"M number where a text belongs", R"([{"id": 1, "IconPath": 7}, {"id": 2}])",
       "MonsterExcelData: row 1, column IconPath: expected a text, found an integer; the row is skipped"},
      {"M id missing", R"([{"HP": 5}, {"id": 2}])",
       "MonsterExcelData: row #1, column id: missing or not a 32-bit integer; the row is skipped"},
      {"M id not an integer", R"([{"id": "1"}, {"id": 2}])",
       "MonsterExcelData: row #1, column id: missing or not a 32-bit integer; the row is skipped"},
      {"M row not an object", R"([[1, 2], {"id": 2}])", "MonsterExcelData: row #1 is an array, not an object; the row is skipped"},
      {"L malformed wave list", R"([{"id": 1, "EachSweep": "101,,102", "EachRate": "1,1,1"}, {"id": 2, "EachSweep": "1", "EachRate": "1"}])",
       "LevelExcelData: row 1, column EachSweep: malformed comma list \"101,,102\" (every piece must be an integer); the row is skipped"},
      {"L trailing comma", R"([{"id": 1, "EachSweep": "101,102", "EachRate": "1,1.2,"}, {"id": 2, "EachSweep": "1", "EachRate": "1"}])",
       "LevelExcelData: row 1, column EachRate: malformed comma list \"1,1.2,\" (every piece must be a number); the row is skipped"},
      {"L empty list", R"([{"id": 1, "EachSweep": "", "EachRate": "1"}, {"id": 2, "EachSweep": "1", "EachRate": "1"}])",
       "LevelExcelData: row 1, column EachSweep: malformed comma list \"\" (every piece must be an integer); the row is skipped"},
      {"L list missing", R"([{"id": 1, "EachRate": "1"}, {"id": 2, "EachSweep": "1", "EachRate": "1"}])",
       "LevelExcelData: row 1, column EachSweep: missing (a comma list is needed); the row is skipped"},
      {"L list not a text", R"([{"id": 1, "EachSweep": [101], "EachRate": "1"}, {"id": 2, "EachSweep": "1", "EachRate": "1"}])",
       "LevelExcelData: row 1, column EachSweep: expected a text, found an array; the row is skipped"},
      {"L text array with a number", R"([{"id": 1, "EachSweep": "1", "EachRate": "1", "TimeMoster": ["a", 2]}, {"id": 2, "EachSweep": "1", "EachRate": "1"}])",
       "LevelExcelData: row 1, column TimeMoster: expected an array of texts, found an element that is an integer; the row is skipped"},
  };
  for (const BadRowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps an error logged by an earlier case from satisfying this
    // one.
    engine::log::Capture cap;
    std::vector<int32_t> ids;
    std::vector<std::string> problems = LoadProblems(c, ids);
    // Comparing with a list of one also fails when the good row causes a message or the bad row
    // causes more than one.
    EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, c.problem));
    EXPECT_EQ(ids, std::vector<int32_t>{2});
  }
}

// The first row wins: HP of id 5 stays 100 and the 900 is dropped, leaving two ids from three
// rows. The repeated id is not next to the first one, so comparing neighbouring rows would not
// find it.
TEST(ExcelLoadingTest, DuplicateIdKeepsTheFirstRowAndReportsTheSecond) {
  engine::log::Capture cap;
  MonsterExcelData monsters;
  monsters.Init(R"([{"id": 5, "HP": 100}, {"id": 6, "HP": 1}, {"id": 5, "HP": 900}])");
  const std::string problem = "MonsterExcelData: row 5, column id: duplicate id; the later row is skipped";
  EXPECT_EQ(monsters.LoadProblems(), std::vector<std::string>{problem});
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, problem));
  EXPECT_EQ(monsters.GetHP(5), 100);
  EXPECT_EQ(monsters.itemDic.size(), 2u);
}

// The limits in the message belong to the column's own enumeration: 0 to 8 for seatType, 0 to 3
// for attackType. The upper limit is itself valid, so 8 loads and 9 does not. A member's name is
// no substitute for its number, so the text "Hybrid" is refused.
TEST(ExcelLoadingTest, EnumerationValueOutsideItsMembersSkipsTheRow) {
  battleTowersExcelData pieces;
  pieces.Init(R"([{"id": 1, "seatType": 9}, {"id": 2, "attackType": -1}, {"id": 3, "composition": "Hybrid"}, {"id": 4, "seatType": 8}])");
  // The messages are compared as a list, so they have to come in the order of the rows in the
  // asset.
  EXPECT_EQ(pieces.LoadProblems(),
            (std::vector<std::string>{
                "battleTowersExcelData: row 1, column seatType: 9 is not a value of the enumeration (0 to 8); the row is skipped",
                "battleTowersExcelData: row 2, column attackType: -1 is not a value of the enumeration (0 to 3); the row is skipped",
                "battleTowersExcelData: row 3, column composition: expected an enumeration value (an integer), found a text; the "
                "row is skipped"}));
  EXPECT_EQ(pieces.itemDic.size(), 1u);
  EXPECT_EQ(pieces.GetSeatType(4), SeatType::FourSeat);

  SpecialShopExcelData shop;  // BoxType has no member 0
  // The lower limit is not fixed at 0: here the same 0 that seatType would accept costs the row
  // its place, and 2, the upper limit, loads.
  shop.Init(R"([{"id": 1, "boxType": 0}, {"id": 2, "boxType": 2}])");
  EXPECT_EQ(shop.LoadProblems(),
            std::vector<std::string>{
                "SpecialShopExcelData: row 1, column boxType: 0 is not a value of the enumeration (1 to 2); the row is skipped"});
  EXPECT_EQ(shop.GetBoxType(2), BoxType::PremiumBox);
}

// An unknown column is the milder problem: it is listed with the others, but its message has no
// skip clause and the row loads. Typ is not taken for Type, which keeps its own value 1.
TEST(ExcelLoadingTest, UnknownColumnIsReportedButTheRowStays) {
  towersExcelData cards;
  cards.Init(R"([{"id": 1011, "Typ": 3, "Type": 1}])");
  EXPECT_EQ(cards.LoadProblems(), std::vector<std::string>{"towersExcelData: row 1011, column Typ: unknown column"});
  EXPECT_EQ(cards.GetType(1011), 1);
}

// With no usable array there is no row to name, so the message gives only the table and the
// reason. Init still returns normally, and a caller learns of the failure through LoadProblems or
// the log.
TEST(ExcelLoadingTest, AssetThatIsNoArrayOfRowsGivesAnEmptyTable) {
  // The first asset is valid JSON of the wrong shape. The second breaks off inside a row, and the
  // part that could be read yields no row either.
  const std::pair<const char*, const char*> cases[] = {
      {"{\"rows\": []}", "itemExcelData: the asset is an object, not an array of rows; the table is empty"},
      {"[{\"id\": 1,", "itemExcelData: the asset is not valid JSON; the table is empty"},
  };
  for (const auto& [asset, problem] : cases) {
    SCOPED_TRACE(asset);
    engine::log::Capture cap;
    itemExcelData items;
    items.Init(asset);
    EXPECT_EQ(items.LoadProblems(), std::vector<std::string>{problem});
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, problem));
    EXPECT_TRUE(items.itemDic.empty());
  }
}

// LoadProblems speaks for the latest Init alone. Both loads use id 1, so state left over from the
// first would show up as an old message or a duplicate id.
TEST(ExcelLoadingTest, ReInitForgetsTheProblemsOfTheLastLoad) {
  itemExcelData items;
  items.Init(R"([{"id": 1, "Level": "x"}])");
  ASSERT_EQ(items.LoadProblems().size(), 1u);
  // Level now holds an integer where the first asset had a text, so the row refused before is
  // loaded and its value can be read.
  items.Init(R"([{"id": 1, "Level": 1011}])");
  EXPECT_TRUE(items.LoadProblems().empty());
  EXPECT_EQ(items.GetLevel(1), 1011);
}

}  // namespace
