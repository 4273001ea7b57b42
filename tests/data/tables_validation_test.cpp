// Cross-table validation: one edit of the clean shipped data, and the problems that edit causes,
// each naming the table, the row id and the column.
#include <gtest/gtest.h>

#include "tables_test_fixture.hpp"

namespace {

using Rows = nlohmann::json;

// The problems are the complete expected list in order, since the tests compare whole vectors: an
// edit that also upsets a second rule must name both messages. The table must be one that
// ProblemsAfter compares below, because any other name leaves the copy as shipped.
struct EditCase {
  const char* table;
  std::function<void(Rows&)> edit;
  std::vector<std::string> problems;
};

// The shipped tables with one of them loaded from an edited asset.
std::vector<std::string> ProblemsAfter(const EditCase& c) {
  // Loaded once. Copying it for each case skips the InitAll of the default constructor, and
  // reloading one table in the copy keeps the edit of one case out of the next.
  static const ShippedTables shipped;
  ShippedTables t = shipped;
  // The asset is parsed afresh on each call, so edits do not add up. An edit that looks for a row
  // id the asset lacks throws std::out_of_range, so a case whose row has gone fails instead of
  // testing nothing.
  std::string text = EditedAsset(c.table, c.edit);
  std::string_view table = c.table;
  // Member names do not follow the table names: BattleSweepExcelData fills battleSweepData and
  // OnLineDailyWeeklyTasksExcelData fills taskData. The edited text replaces the rows through the
  // table's own Init. A case for a further table needs its own line here.
  if (table == "towersExcelData") t.towersData.Init(text);
  if (table == "battleTowersExcelData") t.battleTowersExcelData.Init(text);
  if (table == "BuffExcelData") t.buffExcelData.Init(text);
  if (table == "BuffValueExcelData") t.buffValueExcelData.Init(text);
  if (table == "LevelExcelData") t.levelExcelData.Init(text);
  if (table == "BattleSweepExcelData") t.battleSweepData.Init(text);
  if (table == "itemExcelData") t.itemExcelData.Init(text);
  if (table == "GiftBoxExcelData") t.giftBoxExcelData.Init(text);
  if (table == "SpecialShopExcelData") t.specialShopExcelData.Init(text);
  if (table == "SweepRewardExcelData") t.sweepRewardExcelData.Init(text);
  if (table == "EndlessChallengeExcelData") t.endlessChallengeData.Init(text);
  if (table == "EndlessChallengeRewardExcelData") t.endlessChallengeRewardExcelData.Init(text);
  if (table == "OnLineDailyWeeklyTasksExcelData") t.taskData.Init(text);
  if (table == "DailyAttendanceExcelData") t.dailyAttendanceExcelData.Init(text);
  // All tables are checked together, so an edit in one can surface under another: erasing
  // BuffValueExcelItem 20005 is also reported for row 2005 of BuffExcelData.
  return ValidateTables(t);
}

// Each edit leaves one reference dangling, and the message names the row that refers, not the
// missing one. Moving sweep row 5001 to level 21 breaks two rules at once: level 21 does not
// exist, and level 1 loses its sweep row.
TEST(TableValidationTest, IdsNamedByAnotherTableMustExist) {
  // In nlohmann json a braced {9999} becomes an array of one number, and a braced list of name and
  // value pairs becomes an object. The endless case sets EachRate together with EachSweep, two
  // entries each, so that a length mismatch does not add a second message.
  const EditCase cases[] = {
      {"towersExcelData", [](Rows& r) { RowWithId(r, 1011)["buffs"] = {9999}; },
       {"towersExcelData: row 1011, column buffs: names BuffExcelItem 9999, which does not exist"}},
      {"BuffExcelData", [](Rows& r) { RowWithId(r, 9011)["buffValuesID"] = {99998}; },
       {"BuffExcelData: row 9011, column buffValuesID: names BuffValueExcelItem 99998, which does not exist"}},
      {"BattleSweepExcelData", [](Rows& r) { RowWithId(r, 101)["EachMoster"] = "101,999"; },
       {"BattleSweepExcelData: row 101, column EachMoster: names MonsterExcelItem 999, which does not exist"}},
      {"LevelExcelData", [](Rows& r) { RowWithId(r, 2)["EachSweep"] = "201,202,203,204,205,9999"; },
       {"LevelExcelData: row 2, column EachSweep: names BattleSweepExcelItem 9999, which does not exist"}},
      {"EndlessChallengeExcelData", [](Rows& r) { RowWithId(r, 1)["EachSweep"] = "1,10102"; RowWithId(r, 1)["EachRate"] = "1,1"; },
       {"EndlessChallengeExcelData: row 1, column EachSweep: names BattleSweepExcelItem 1, which does not exist"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 1011)["nextID"] = 1999; },
       {"battleTowersExcelData: row 1011, column nextID: names battleTowersExcelItem 1999, which does not exist"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 2001)["CompositionID"] = {1074, 9999}; },
       {"battleTowersExcelData: row 2001, column CompositionID: names battleTowersExcelItem 9999, which does not exist"}},
      {"itemExcelData", [](Rows& r) { r.push_back({{"id", 3099}, {"Level", 9999}, {"type", 1}, {"Quality", 1}}); },
       {"itemExcelData: row 3099, column Level: names towersExcelItem 9999, which does not exist"}},
      {"GiftBoxExcelData", [](Rows& r) { RowWithId(r, 4001)["Level"] = 9999; },
       {"GiftBoxExcelData: row 4001, column Level: names itemExcelItem 9999, which does not exist"}},
      {"SweepRewardExcelData", [](Rows& r) { RowWithId(r, 5001)["LevelID"] = 21; },
       {"SweepRewardExcelData: row 5001, column LevelID: names LevelExcelItem 21, which does not exist",
        "SweepRewardExcelData: level 1 has no sweep row (id up to 5900)"}},
  };
  for (const EditCase& c : cases) {
    // The loop shares one assertion, so the first expected message tells which case failed. It
    // needs a list that is not empty, as front() on an empty vector is undefined.
    SCOPED_TRACE(c.problems.front());
    // Comparing whole vectors also catches extra messages and a changed order, which a search for
    // the expected text would miss.
    EXPECT_EQ(ProblemsAfter(c), c.problems);
  }
}

// These edits keep the rows loadable and break one rule of their content. Some sit right at the
// limit: a Name of 2 characters where 3 are needed, or unlockValue 21 where levels end at 20.
// Pointing 1021 at 1012 gives two messages, because 1012 is not the next level of its Type and is
// already the merge result of 1011.
TEST(TableValidationTest, RowsTheGameReliesOnMustBeWellFormed) {
  // Rows::array() gives a real empty list, whereas a bare {} would assign null. EachRate is a
  // comma list in a text, while buffs and buffValuesID are arrays, so an edit has to keep the form
  // of its column.
  const EditCase cases[] = {
      {"LevelExcelData", [](Rows& r) { RowWithId(r, 3)["EachRate"] = "1,1,1,1,1"; },
       {"LevelExcelData: row 3, column EachRate: 5 health multipliers for 6 waves in EachSweep"}},
      {"LevelExcelData", [](Rows& r) { RowWithId(r, 4)["Name"] = "04"; },
       {"LevelExcelData: row 4, column Name: shorter than 3 characters (the sweep panel cuts the first 3)"}},
      {"BuffExcelData", [](Rows& r) { RowWithId(r, 9031)["buffValuesID"] = {99001}; },
       {"BuffExcelData: row 9031, column buffValuesID: a hybrid recipe must have an empty list"}},
      {"BuffExcelData", [](Rows& r) { RowWithId(r, 9001)["buffValuesID"] = Rows::array(); },
       {"BuffExcelData: row 9001, column buffValuesID: empty, but the buff is no hybrid recipe"}},
      {"BuffExcelData", [](Rows& r) { RowWithId(r, 9122)["buffValuesID"] = {90036, 90028}; },
       {"BuffExcelData: row 9122, column buffValuesID: the first value must be 90028 (the projectile skips the row for it)"}},
      {"BuffExcelData", [](Rows& r) { RowWithId(r, 9001)["IconPath"] = "NewPlanePicture/BuffInstance/big/9001"; },
       {"BuffExcelData: row 9001, column IconPath: does not contain \"small\" (the large icon replaces it)"}},
      {"towersExcelData", [](Rows& r) { RowWithId(r, 1011)["seatType"] = 0; },
       {"towersExcelData: row 1011, column seatType: None (0); the bag and detail panels index seatType - 1"}},
      {"towersExcelData", [](Rows& r) { RowWithId(r, 1011)["nextID"] = 1013; },
       {"towersExcelData: row 1011, column nextID: 1013 is not the next level of the same Type"}},
      {"towersExcelData", [](Rows& r) { RowWithId(r, 1021)["Des"] = RowWithId(r, 1011)["Des"]; },
       {"towersExcelData: row 1021, column Des: same as a card of Type 1; the bag events key by it"}},
      {"towersExcelData", [](Rows& r) { RowWithId(r, 1041)["unlockValue"] = 21; },
       {"towersExcelData: row 1041, column unlockValue: 21 is not a level (1 to 20) or 0"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 2001)["seatType"] = 8; },
       {"battleTowersExcelData: row 2001, column seatType: must be the seat type of one ingredient (the badge merge keeps that "
        "piece)"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 2002)["CompositionID"] = {1064, 1074}; },
       {"battleTowersExcelData: row 2002, column CompositionID: ingredient 1074 already belongs to hybrid 2001"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 2006)["Name"] = "烈日"; },
       {"battleTowersExcelData: row 2006, column Name: must be \"烈日双雄\", the recipe's name"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 2004)["Type"] = 4; },
       {"battleTowersExcelData: row 2004, column Type: a hybrid's Type must not be a card's Type (it would join the draw "
        "pools)"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 1021)["nextID"] = 1012; },
       {"battleTowersExcelData: row 1021, column nextID: 1012 is not the next level of the same Type",
        "battleTowersExcelData: row 1021, column nextID: 1012 is also the merge result of row 1011, so the two different pieces "
        "would merge"}},
      {"battleTowersExcelData", [](Rows& r) { RowWithId(r, 1071)["nextID"] = 0; },
       {"battleTowersExcelData: row 1071, column nextID: the guide merges two 1071 into 1072"}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.problems.front());
    EXPECT_EQ(ProblemsAfter(c), c.problems);
  }
}

// Rows are erased, or changed so that they no longer count. Online reward 3006 becomes 4000, just
// outside 3001 to 3999, which leaves 5 rewards for 6 flags. Clearing OriginalGold on all goods but
// 4001 leaves one where the shelf needs two.
TEST(TableValidationTest, MissingRowsThatTheGameNamesOrCountsOnAreReported) {
  const EditCase cases[] = {
      {"BuffExcelData", [](Rows& r) { EraseRow(r, 9912); },
       {"BuffExcelData: BuffExcelItem 9912, which the game names, does not exist"}},
      {"BuffValueExcelData", [](Rows& r) { EraseRow(r, 20005); },
       {"BuffExcelData: row 2005, column buffValuesID: names BuffValueExcelItem 20005, which does not exist",
        "BuffValueExcelData: BuffValueExcelItem 20005, which an effect reads, does not exist"}},
      {"itemExcelData", [](Rows& r) { RowWithId(r, 3001)["Quality"] = 2; },
       {"itemExcelData: item 3001 (the green fragment that level 1 pays) is missing or not a green fragment"}},
      {"GiftBoxExcelData", [](Rows& r) { for (auto& g : r) if (g["id"] != 4001) g["OriginalGold"] = 0; },
       {"GiftBoxExcelData: needs two goods with OriginalGold and three more with GoodsShelf 1, or the shelf roll never ends"}},
      {"SpecialShopExcelData", [](Rows& r) { EraseRow(r, 7210); },
       {"SpecialShopExcelData: no blind box of boxType 2 at BoxLevel 10"}},
      {"EndlessChallengeExcelData", [](Rows& r) { EraseRow(r, 9); },
       {"EndlessChallengeExcelData: stage 9 is missing (reached with 20 levels)"}},
      {"EndlessChallengeRewardExcelData", [](Rows& r) { EraseRow(r, 8011); },
       {"EndlessChallengeRewardExcelData: no reward for box 1 with 0 levels cleared"}},
      {"DailyAttendanceExcelData", [](Rows& r) { EraseRow(r, 7); }, {"DailyAttendanceExcelData: day 7 is missing"}},
      {"OnLineDailyWeeklyTasksExcelData", [](Rows& r) { RowWithId(r, 3006)["id"] = 4000; },
       {"OnLineDailyWeeklyTasksExcelData: 5 online rewards (ids 3001 to 3999); the record keeps 6 flags"}},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.problems.front());
    EXPECT_EQ(ProblemsAfter(c), c.problems);
  }
}

// Without row 10 the unbroken run from 1 ends at 9, so row 11 is the first one named.
TEST(TableValidationTest, LevelGapIsReportedAndLaterLevelsCountAsUnreachable) {
  std::vector<std::string> problems = ProblemsAfter({"LevelExcelData", [](Rows& r) { EraseRow(r, 10); }, {}});
  ASSERT_FALSE(problems.empty());
  // Only the first message is fixed here. The rows after the gap no longer count as levels, so
  // whatever depends on them may add more.
  EXPECT_EQ(problems.front(), "LevelExcelData: row 11, column id: levels must be numbered from 1 without gaps, but only 1 to 9 are");
}

// Cards with fewer than 4 buffs pass as long as a later level of their chain has 4. Cutting 1017
// and 1018 to three takes that away from the whole chain, so rows that were not edited, such as
// 1011, are reported too, 8 in all.
TEST(TableValidationTest, CardChainWithoutFourSkillsIsReportedForEachLevel) {
  std::vector<std::string> problems = ProblemsAfter({"towersExcelData", [](Rows& r) {
                                                       for (int id = 1017; id <= 1018; ++id) RowWithId(r, id)["buffs"] = {9011, 9012, 9013};
                                                     }, {}});
  EXPECT_EQ(problems.size(), 8u);
  EXPECT_EQ(problems.front(), "towersExcelData: row 1011, column buffs: fewer than 4 and no later level of the chain has 4");
}

// The text in HP makes the loader skip monster 303, and that leaves wave 1510 naming a monster
// that is no longer there. The loading message has to come first, as it is the cause of the
// second.
TEST(TableValidationTest, RowsSkippedWhileLoadingComeFirst) {
  // ProblemsAfter has no line for MonsterExcelData, so this test loads its own tables and
  // validates them directly.
  ShippedTables t;
  t.monsterExcelData.Init(EditedAsset("MonsterExcelData", [](Rows& r) { RowWithId(r, 303)["HP"] = "many"; }));
  std::vector<std::string> problems = ValidateTables(t);
  // At least 2, not exactly 2, as other rows may name monster 303 as well. The assertion also
  // guards the two index accesses below.
  ASSERT_GE(problems.size(), 2u);
  EXPECT_EQ(problems[0], "MonsterExcelData: row 303, column HP: expected a 32-bit integer, found a text; the row is skipped");
  EXPECT_EQ(problems[1], "BattleSweepExcelData: row 1510, column EachMoster: names MonsterExcelItem 303, which does not exist");
}

}  // namespace
