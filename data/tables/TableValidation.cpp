/*
 * Cross-checks the loaded game tables and returns the broken rules as lines of text, or an empty
 * list when none is found. ValidateTables first copies the problems met while loading, then runs
 * the Check functions over one shared Context, which carries the tables, the problem list and
 * facts gathered on the way. Order matters: CheckLevels sets levelCount, against which cards,
 * rewards and endless stages are measured, and CheckCards fills cardTypes, which CheckPieces
 * needs. A broken rule does not stop the run; it is recorded and the checks go on, so one run can
 * report many problems.
 */
#include "data/tables/TableValidation.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "data/tables/CommaList.hpp"

namespace {

// This card sits in the line-up beside the chapter towers, so it takes one of the kLineUpSlots
// places.
constexpr int32_t kFixedLineUpCard = 1140;
constexpr int32_t kSteamedBunCard = 1021;
constexpr int32_t kSteamedBunType = 2;
constexpr int32_t kDumplingType = 104;
constexpr int32_t kSlowCountType = 5;        // the pieces the slow debuffs count
constexpr int32_t kFragmentTypeLimit = 99;   // the bag's fragment array has 99 entries
constexpr int32_t kLineUpSlots = 9;
// CheckCards uses this as the upper limit, but has a plain 4 where it searches a chain for a level
// with four skills; change both together.
constexpr int32_t kMostBuffsPerCard = 4;
constexpr int32_t kGreenLevelOneItem = 3001;
// The limit itself is still a sweep id: 5900 is a sweep row, 5901 an idle row.
constexpr int32_t kSweepIdLimit = 5900;
constexpr int32_t kEndlessBoxPoints = 1500;
constexpr int32_t kEndlessBoxes = 4;
constexpr int32_t kShopBoxLevels = 10;
constexpr int32_t kAttendanceDays = 7;
constexpr int32_t kOnlineSlots = 6;

// The two ids belong to different tables: buff is a row of buffExcelData and hybrid a row of
// battleTowersExcelData. The name must equal the Name of the hybrid piece byte for byte.
struct Recipe {
  int32_t buff;
  int32_t hybrid;
  const char* name;
};
// The hybrid recipes that the merge rules know by their buff id.
constexpr Recipe kRecipes[] = {
    {9031, 2001, "糖衣大炮"}, {9062, 2004, "虾兵蟹将"}, {9072, 2003, "双肠汉堡王"},
    {9103, 2002, "烤界双骄"}, {9113, 2005, "包参帝"},   {9124, 2006, "烈日双雄"},
};

// Pieces the new-player guide puts on the tray; below level 3 so the tray never locks them.
constexpr int32_t kGuidePieces[] = {1021, 1051, 1071, 1072, 1081, 1082, 1991};

// Buff rows that the game names by id.
constexpr int32_t kNamedBuffs[] = {9910, 9911, 9912, 9051, 9041, 9063, 9081, 9111, 9112, 9114, 9122,
                                   1004, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 2002, 2003, 2004, 2005, 2006};

// Buff-value rows that the effect classes read by their own id, and the fixed rows read by code.
constexpr int32_t kNamedValues[] = {
    1051,  90011, 90009, 90010, 90012, 1021,  90002, 90014, 90004, 90030, 90024, 99001, 99002,
    99003, 99004, 99005, 99006, 99012, 99011, 1031,  90033, 90035, 9051,  10010, 90032, 90001,
    90016, 90017, 90018, 1041,  90008, 90003, 90007, 90013, 90015, 90019, 20001, 20005, 90028};

// Collects the problems in the order they are found. Row is for a fault in one row and column,
// Table for something that concerns the table as a whole, such as a missing row. The list is
// public because AddLoadProblems appends to it directly.
class Problems {
 public:
  void Row(std::string_view table, int32_t id, std::string_view column, std::string_view detail) {
    list.push_back(ExcelProblem(table, id, column, detail));
  }
  void Table(std::string_view table, std::string_view detail) { list.push_back(fmt::format("{}: {}", table, detail)); }
  std::vector<std::string> list;
};

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. A name of two
// Chinese characters has 6 bytes but counts as 2. The cast to unsigned char keeps the bit test
// independent of whether char is signed.
std::size_t CodePoints(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

bool IsRecipeBuff(int32_t id) {
  return std::any_of(std::begin(kRecipes), std::end(kRecipes), [id](const Recipe& r) { return r.buff == id; });
}

// Two slashes make the three parts folder, sheet and picture: "a/b/c" passes and "a/b" does not.
// More slashes pass too.
bool IsSheetPath(std::string_view path) { return std::count(path.begin(), path.end(), '/') >= 2; }

// The state shared by one validation run. It keeps references, so the tables and the Problems
// object must outlive it.
struct Context {
  Context(const ExcelTableRefs& tables, Problems& problems) : t(tables), p(problems) {}
  const ExcelTableRefs& t;
  Problems& p;
  // Stays 0 when level 1 is missing; the loops from level 1 to levelCount then do nothing.
  int32_t levelCount = 0;                    // levels 1..levelCount exist without gaps
  // Filled by CheckCards from the card rows, whatever their level; it is empty before that.
  std::set<int32_t> cardTypes;               // Types that have a tower card
  std::map<int32_t, std::size_t> waveCount;  // level id to its number of waves
};

// Checks a level-style pair of comma lists (waves and health multipliers).
void CheckWaveLists(Context& c, std::string_view table, int32_t id, const std::string& sweeps,
                    const std::string& rates, std::size_t* waves) {
  // An empty optional means the text could not be parsed. Leaving here keeps *waves as the caller
  // set it, which is 0 for the levels.
  auto ids = ParseIntList(sweeps);
  auto multipliers = ParseFloatList(rates);
  if (!ids || !multipliers) return;  // already reported when the row was loaded
  if (ids->size() != multipliers->size()) {
    c.p.Row(table, id, "EachRate",
            fmt::format("{} health multipliers for {} waves in EachSweep", multipliers->size(), ids->size()));
  }
  // A wave may be named more than once; each mention is looked up and counts as a wave of its own.
  for (int32_t wave : *ids) {
    if (!c.t.battleSweepData.itemDic.contains(wave)) {
      c.p.Row(table, id, "EachSweep", fmt::format("names BattleSweepExcelItem {}, which does not exist", wave));
    }
  }
  for (float m : *multipliers) {
    if (m <= 0) c.p.Row(table, id, "EachRate", fmt::format("health multiplier {} is not above 0", m));
  }
  // The endless stages pass null because nothing there needs the count.
  if (waves) *waves = ids->size();
}

// Must run before the checks that read levelCount. The count climbs from 1 to the first gap: with
// levels 1, 2, 3 and 5 it stops at 3, and level 5 is then reported as out of sequence.
void CheckLevels(Context& c) {
  const auto& levels = c.t.levelExcelData;
  for (const auto& [id, row] : levels.itemDic) {
    if (CodePoints(row->Name) < 3) {
      c.p.Row(levels.TableName(), id, "Name", "shorter than 3 characters (the sweep panel cuts the first 3)");
    }
    if (row->IconPath.empty()) c.p.Row(levels.TableName(), id, "IconPath", "empty");
    std::size_t waves = 0;
    CheckWaveLists(c, levels.TableName(), id, row->EachSweep, row->EachRate, &waves);
    c.waveCount[id] = waves;
  }
  while (levels.itemDic.contains(c.levelCount + 1)) ++c.levelCount;
  if (c.levelCount == 0) c.p.Table(levels.TableName(), "level 1 is missing");
  // A second pass is needed because levelCount is known only after the numbering has been followed
  // from 1.
  for (const auto& [id, row] : levels.itemDic) {
    if (id < 1 || id > c.levelCount) {
      c.p.Row(levels.TableName(), id, "id",
              fmt::format("levels must be numbered from 1 without gaps, but only 1 to {} are", c.levelCount));
    }
  }
  // The levelCount test comes first, so a missing level 1 is reported once as missing and not
  // again for its waves. A level 1 whose lists failed to parse has 0 waves here and is reported.
  if (c.levelCount >= 1 && c.waveCount[1] < 3) {
    c.p.Row(levels.TableName(), 1, "EachSweep", "level 1 needs at least 3 waves for the guided pieces");
  }
}

void CheckWavesAndMonsters(Context& c) {
  const auto& waves = c.t.battleSweepData;
  for (const auto& [id, row] : waves.itemDic) {
    // A list that cannot be parsed is skipped here, so the ids or waits in it are not looked at. A
    // wait of 0 is accepted below; a monster must exist.
    if (auto ids = ParseIntList(row->EachMoster)) {
      for (int32_t m : *ids) {
        if (!c.t.monsterExcelData.itemDic.contains(m)) {
          c.p.Row(waves.TableName(), id, "EachMoster", fmt::format("names MonsterExcelItem {}, which does not exist", m));
        }
      }
    }
    if (auto times = ParseFloatList(row->TimeMoster)) {
      for (float s : *times) {
        if (s < 0) c.p.Row(waves.TableName(), id, "TimeMoster", fmt::format("negative wait {}", s));
      }
    }
  }
  const auto& monsters = c.t.monsterExcelData;
  for (const auto& [id, row] : monsters.itemDic) {
    if (row->Quality < 1 || row->Quality > 3) {
      c.p.Row(monsters.TableName(), id, "Quality", fmt::format("{} is not 1 (normal), 2 (boss) or 3 (elite)", row->Quality));
    }
    if (row->MoveSpeed <= 0) c.p.Row(monsters.TableName(), id, "MoveSpeed", "not above 0");
    if (row->HP <= 0) c.p.Row(monsters.TableName(), id, "HP", "not above 0");
    if (row->Defense < 0) c.p.Row(monsters.TableName(), id, "Defense", "negative");
    if (row->IconPath.empty()) c.p.Row(monsters.TableName(), id, "IconPath", "empty (it names the monster's look)");
  }
}

// Checks the buff rows one by one, then what must exist across the table: General buffs for the
// offer pool, the ids named in code, and the recipes. Recipes and other buffs follow opposite
// rules: a recipe has an empty value list, while any other buff needs values that exist.
void CheckBuffs(Context& c) {
  const auto& buffs = c.t.buffExcelData;
  // Indexed by Quality 1 to 3; entry 0 is not used. The range test before the increment keeps a
  // bad Quality from indexing outside the array.
  int generalByQuality[4] = {0, 0, 0, 0};
  for (const auto& [id, row] : buffs.itemDic) {
    if (row->IconPath.find("small") == std::string::npos) {
      c.p.Row(buffs.TableName(), id, "IconPath", "does not contain \"small\" (the large icon replaces it)");
    }
    // Absent and empty are different cases: an absent list is wrong for any buff, an empty one is
    // right for a recipe. The null test must come first because the later branches look inside the
    // list.
    if (!row->buffValuesID) {
      c.p.Row(buffs.TableName(), id, "buffValuesID", "absent (a recipe has an empty list, any other buff values)");
    } else if (row->buffValuesID->empty()) {
      if (!IsRecipeBuff(id)) c.p.Row(buffs.TableName(), id, "buffValuesID", "empty, but the buff is no hybrid recipe");
    } else {
      if (IsRecipeBuff(id)) c.p.Row(buffs.TableName(), id, "buffValuesID", "a hybrid recipe must have an empty list");
      for (int32_t v : *row->buffValuesID) {
        if (!c.t.buffValueExcelData.itemDic.contains(v)) {
          c.p.Row(buffs.TableName(), id, "buffValuesID", fmt::format("names BuffValueExcelItem {}, which does not exist", v));
        }
      }
    }
    // These three are left out of the count, so they cannot satisfy the offer pool's need for a
    // General buff of their quality.
    bool pooled = id != 9910 && id != 9911 && id != 9912;
    if (row->buffMainType == BuffMainType::General && pooled && row->Quality >= 1 && row->Quality <= 3) {
      ++generalByQuality[row->Quality];
    }
  }
  for (int q = 1; q <= 3; ++q) {
    if (generalByQuality[q] == 0) {
      c.p.Table(buffs.TableName(), fmt::format("no General buff of quality {} for the offer pool", q));
    }
  }
  // None of these ids is a recipe, so asking for values here does not clash with the empty list a
  // recipe must have.
  for (int32_t id : kNamedBuffs) {
    const BuffExcelItem* row = buffs.GetBuffExcelItem(id);
    if (!row) {
      c.p.Table(buffs.TableName(), fmt::format("BuffExcelItem {}, which the game names, does not exist", id));
    } else if (!row->buffValuesID || row->buffValuesID->empty()) {
      c.p.Row(buffs.TableName(), id, "buffValuesID", "the game names this buff, so it needs values");
    }
  }
  // The position matters here, so the first value alone is compared. The empty test guards
  // front(). A missing row or list is left to the loop above, which reports it for this id.
  if (const BuffExcelItem* row = buffs.GetBuffExcelItem(9122); row && row->buffValuesID && !row->buffValuesID->empty() &&
                                                               row->buffValuesID->front() != 90028) {
    c.p.Row(buffs.TableName(), 9122, "buffValuesID", "the first value must be 90028 (the projectile skips the row for it)");
  }
  // Here 90035 may stand anywhere in the list. An empty list lacks it too, so it is reported both
  // here and in the loop above.
  if (const BuffExcelItem* row = buffs.GetBuffExcelItem(9112);
      row && row->buffValuesID &&
      std::find(row->buffValuesID->begin(), row->buffValuesID->end(), 90035) == row->buffValuesID->end()) {
    c.p.Row(buffs.TableName(), 9112, "buffValuesID", "must carry 90035 (the extra hit of boosted towers)");
  }
  for (const Recipe& r : kRecipes) {
    if (!buffs.itemDic.contains(r.buff)) {
      c.p.Table(buffs.TableName(), fmt::format("hybrid recipe BuffExcelItem {} does not exist", r.buff));
    }
  }
  const auto& values = c.t.buffValueExcelData;
  for (int32_t id : kNamedValues) {
    if (!values.itemDic.contains(id)) {
      c.p.Table(values.TableName(), fmt::format("BuffValueExcelItem {}, which an effect reads, does not exist", id));
    }
  }
}

// Checks the upgrade chains, unlocks and skills of the cards, and records their Types for
// CheckPieces. It needs levelCount from CheckLevels to judge chapter unlocks. The first pass
// gathers counts and sets, because rules such as one level-1 card per Type can be judged only once
// the rows have been seen.
void CheckCards(Context& c) {
  const auto& cards = c.t.towersData;
  std::map<int32_t, int> levelOneCards;
  std::map<std::string, int32_t> desType;
  std::set<int32_t> recipesOnCards;
  int startingChapterTowers = 0;
  for (const auto& [id, row] : cards.itemDic) {
    c.cardTypes.insert(row->Type);
    if (row->Level == 1) ++levelOneCards[row->Type];
    if (row->Quality < 1 || row->Quality > 3) c.p.Row(cards.TableName(), id, "Quality", "not 1 to 3");
    if (row->seatType == SeatType::None) {
      c.p.Row(cards.TableName(), id, "seatType", "None (0); the bag and detail panels index seatType - 1");
    }
    if (row->IconPath.find("TowerIcon360px") == std::string::npos || !IsSheetPath(row->IconPath)) {
      c.p.Row(cards.TableName(), id, "IconPath", "must be a sheet path \"folder/sheet/picture\" containing TowerIcon360px");
    }
    // A nextID of 0 ends the chain, so the last level needs no upgrade cost. Otherwise the target
    // must have the same Type and be exactly one level higher: a level 2 card may point to level
    // 3, but not to level 4.
    if (row->nextID != 0) {
      const towersExcelItem* next = cards.GettowersExcelItem(row->nextID);
      if (!next) {
        c.p.Row(cards.TableName(), id, "nextID", fmt::format("names towersExcelItem {}, which does not exist", row->nextID));
      } else if (next->Type != row->Type || next->Level != row->Level + 1) {
        c.p.Row(cards.TableName(), id, "nextID", fmt::format("{} is not the next level of the same Type", row->nextID));
      }
      if (row->LevelNum <= 0) c.p.Row(cards.TableName(), id, "LevelNum", "an upgrade needs fragments above 0");
      if (row->GoldNum <= 0) c.p.Row(cards.TableName(), id, "GoldNum", "an upgrade needs coins above 0");
    }
    if (!row->buffs) {
      c.p.Row(cards.TableName(), id, "buffs", "absent");
    } else {
      if (static_cast<int32_t>(row->buffs->size()) > kMostBuffsPerCard) {
        c.p.Row(cards.TableName(), id, "buffs", fmt::format("{} entries; the detail panel has 4 skill rows", row->buffs->size()));
      }
      for (int32_t b : *row->buffs) {
        if (!c.t.buffExcelData.itemDic.contains(b)) {
          c.p.Row(cards.TableName(), id, "buffs", fmt::format("names BuffExcelItem {}, which does not exist", b));
        }
        // Remembers which recipes are carried by some card; a recipe that no card carries is
        // reported after the loop.
        if (IsRecipeBuff(b)) recipesOnCards.insert(b);
      }
    }
    // The first card visited with a description claims it for its Type. Later levels of the same
    // Type may repeat the text, while a card of another Type may not, since the events could not
    // tell the two apart.
    auto [it, fresh] = desType.emplace(row->Des, row->Type);
    if (!fresh && it->second != row->Type) {
      c.p.Row(cards.TableName(), id, "Des", fmt::format("same as a card of Type {}; the bag events key by it", it->second));
    }
    // Limited to level 1, so that the upgrades of a tower are not counted as further towers. An
    // unlockValue of 0 means available from the start, and other values must name one of the
    // levels counted by CheckLevels.
    bool chapterTower = row->unlockType == UnlockType::chapterUnlock && row->Level == 1 && row->Type != kDumplingType;
    if (chapterTower) {
      if (row->unlockValue == 0) ++startingChapterTowers;
      if (row->unlockValue < 0 || row->unlockValue > c.levelCount) {
        c.p.Row(cards.TableName(), id, "unlockValue", fmt::format("{} is not a level (1 to {}) or 0", row->unlockValue, c.levelCount));
      }
    }
  }
  for (const auto& [type, n] : levelOneCards) {
    if (n > 1) c.p.Table(cards.TableName(), fmt::format("{} level-1 cards of Type {} (one per Type)", n, type));
  }
  // The loop above sees Types with at least one level-1 card, so Types with none need this
  // separate pass.
  for (int32_t type : c.cardTypes) {
    if (!levelOneCards.count(type)) c.p.Table(cards.TableName(), fmt::format("Type {} has no level-1 card", type));
  }
  // The added 1 is card 1140. Eight starting towers make 9 and fit; nine make 10 and are reported.
  if (startingChapterTowers + 1 > kLineUpSlots) {
    c.p.Table(cards.TableName(), fmt::format("{} chapter towers unlock at 0, but the line-up holds 8 besides card 1140",
                                             startingChapterTowers));
  }
  // The detail panel greys the skills a level lacks from the first later level with four.
  for (const auto& [id, row] : cards.itemDic) {
    // Follows nextID from a card with fewer than four skills until a level has four. Cards without
    // a list were reported earlier and are skipped.
    if (row->Type == kDumplingType || !row->buffs || row->buffs->size() >= 4) continue;
    const towersExcelItem* r = row;
    // The step limit ends the walk if the nextID links form a loop. Such a walk stops on a card
    // still short of four skills, which the test below then reports, just as it does when the
    // chain runs out.
    for (std::size_t steps = 0; r && (!r->buffs || r->buffs->size() < 4) && steps <= cards.items.size(); ++steps) {
      r = r->nextID ? cards.GettowersExcelItem(r->nextID) : nullptr;
    }
    if (!r || !r->buffs || r->buffs->size() < 4) {
      c.p.Row(cards.TableName(), id, "buffs", "fewer than 4 and no later level of the chain has 4");
    }
  }
  const towersExcelItem* fixed = cards.GettowersExcelItem(kFixedLineUpCard);
  if (!fixed || fixed->Type != kDumplingType || fixed->Level != 1) {
    c.p.Table(cards.TableName(), "card 1140 (the fixed line-up card, boiled dumpling of Type 104, level 1) is missing");
  }
  // The level is not tested here, unlike for card 1140; the Type is what counts.
  const towersExcelItem* bun = cards.GettowersExcelItem(kSteamedBunCard);
  if (!bun || bun->Type != kSteamedBunType) {
    c.p.Table(cards.TableName(), "card 1021 (the steamed bun of Type 2 that the guide shows) is missing");
  }
  if (!c.cardTypes.count(kSlowCountType)) c.p.Table(cards.TableName(), "no card of Type 5 (the pieces the slows count)");
  for (const Recipe& r : kRecipes) {
    if (!recipesOnCards.count(r.buff)) {
      c.p.Table(cards.TableName(), fmt::format("no card carries hybrid recipe {} in its buffs", r.buff));
    }
  }
  // A blind offer roll draws from the special pool of the starting line-up.
  bool startingOffer = false;
  // Rebuilds the line-up of a new player: card 1140 plus the level-1 chapter towers that unlock at
  // 0. One buff with values is enough. Recipe buffs do not help, since their value list is meant
  // to be empty.
  for (const auto& [id, row] : cards.itemDic) {
    bool inNewLineUp = id == kFixedLineUpCard || (row->unlockType == UnlockType::chapterUnlock && row->Level == 1 &&
                                                  row->Type != kDumplingType && row->unlockValue == 0);
    if (!inNewLineUp || !row->buffs) continue;
    for (int32_t b : *row->buffs) {
      const BuffExcelItem* buff = c.t.buffExcelData.GetBuffExcelItem(b);
      if (buff && buff->buffValuesID && !buff->buffValuesID->empty()) startingOffer = true;
    }
  }
  if (!startingOffer) c.p.Table(cards.TableName(), "the new line-up brings no buff with values for the offer pool");
}

// Checks the merge chains, then splits the pieces into normal ones and hybrids, which follow
// different rules. It reads cardTypes, so it must run after CheckCards; with an empty set each
// normal piece would be reported as having no card. The ids used by recipes and by the guide are
// checked at the end.
void CheckPieces(Context& c) {
  const auto& pieces = c.t.battleTowersExcelData;
  std::string_view table = pieces.TableName();
  std::map<int32_t, std::set<int>> levelsByType;
  std::map<int32_t, int32_t> ingredientOf;
  std::map<int32_t, const battleTowersExcelItem*> mergeTarget;  // nextID to the first row naming it
  for (const auto& [id, row] : pieces.itemDic) {
    if (row->PrefabPath.empty()) c.p.Row(table, id, "PrefabPath", "empty (it names the tower's resource folder)");
    // The ingredient list decides what counts as a hybrid, and the composition column must agree
    // with it. A row with one ingredient is treated as normal and is reported below for having
    // any.
    bool hybrid = row->CompositionID && row->CompositionID->size() > 1;
    if (row->composition == Composition::None) c.p.Row(table, id, "composition", "None (0)");
    if (hybrid != (row->composition == Composition::Hybrid)) {
      c.p.Row(table, id, "composition", hybrid ? "two ingredients but not Hybrid (2)" : "Hybrid (2) without two ingredients");
    }
    if (row->nextID != 0) {
      const battleTowersExcelItem* next = pieces.GetbattleTowersExcelItem(row->nextID);
      if (!next) {
        c.p.Row(table, id, "nextID", fmt::format("names battleTowersExcelItem {}, which does not exist", row->nextID));
      } else if (next->Type != row->Type || next->Level != row->Level + 1) {
        c.p.Row(table, id, "nextID", fmt::format("{} is not the next level of the same Type", row->nextID));
      }
      // Rows may share a merge result when both Type and Level match. If a level 1 and a level 2
      // piece both named the same nextID, the row visited second would be reported.
      auto [it, fresh] = mergeTarget.emplace(row->nextID, row);
      if (!fresh && (it->second->Type != row->Type || it->second->Level != row->Level)) {
        c.p.Row(table, id, "nextID",
                fmt::format("{} is also the merge result of row {}, so the two different pieces would merge", row->nextID,
                            it->second->id));
      }
    }
    if (!hybrid) {
      // Hybrids are kept out of this map, so they cannot fill a gap in the levels the draw pools
      // need.
      levelsByType[row->Type].insert(row->Level);
      if (row->Level < 1 || row->Level > 4) c.p.Row(table, id, "Level", "pieces have levels 1 to 4");
      if (row->Attack < 0 || row->Attack > 3) c.p.Row(table, id, "Attack", "0 to 3 on a normal piece (4 is for hybrids)");
      if (!c.cardTypes.count(row->Type)) {
        c.p.Row(table, id, "Type", fmt::format("no tower card of Type {}, so the tower gets no stats", row->Type));
      }
      if (row->CompositionID && !row->CompositionID->empty()) {
        c.p.Row(table, id, "CompositionID", "a normal piece has no ingredients");
      }
      // Below this point the row is a hybrid, so CompositionID is present with at least two
      // entries and can be read without another null test.
      continue;
    }
    if (row->Level != 5) c.p.Row(table, id, "Level", "a hybrid is level 5");
    if (row->Attack < 0 || row->Attack > 4) c.p.Row(table, id, "Attack", "0 to 4 on a hybrid");
    if (c.cardTypes.count(row->Type)) {
      c.p.Row(table, id, "Type", "a hybrid's Type must not be a card's Type (it would join the draw pools)");
    }
    if (row->CompositionID->size() != 2) c.p.Row(table, id, "CompositionID", "a hybrid has exactly two ingredients");
    // One matching ingredient is enough. Ingredients that do not exist are skipped and cannot
    // match, so a hybrid with none left is reported for its seat as well.
    bool seatMatches = false;
    for (std::size_t i = 0; i < row->CompositionID->size(); ++i) {
      int32_t part = (*row->CompositionID)[i];
      const battleTowersExcelItem* ingredient = pieces.GetbattleTowersExcelItem(part);
      if (!ingredient) {
        c.p.Row(table, id, "CompositionID", fmt::format("names battleTowersExcelItem {}, which does not exist", part));
        continue;
      }
      if (ingredient->composition != Composition::Normal) {
        c.p.Row(table, id, "CompositionID", fmt::format("ingredient {} is not a normal piece", part));
      }
      if (ingredient->seatType == row->seatType) seatMatches = true;
      // A piece may belong to one hybrid. The same piece listed twice in one hybrid is not
      // reported, because the stored id is then the current row's own.
      auto [it, fresh] = ingredientOf.emplace(part, id);
      if (!fresh && it->second != id) {
        c.p.Row(table, id, "CompositionID", fmt::format("ingredient {} already belongs to hybrid {}", part, it->second));
      }
    }
    if (!seatMatches) {
      c.p.Row(table, id, "seatType", "must be the seat type of one ingredient (the badge merge keeps that piece)");
    }
  }
  // A Type with a card must offer levels 1 to 4. The index operator creates an empty set for a
  // Type without normal pieces, so each of its four levels is reported.
  for (int32_t type : c.cardTypes) {
    for (int level = 1; level <= 4; ++level) {
      if (!levelsByType[type].count(level)) {
        c.p.Table(table, fmt::format("Type {} has no piece of level {} for the draw pools", type, level));
      }
    }
  }
  for (const Recipe& r : kRecipes) {
    const battleTowersExcelItem* hybrid = pieces.GetbattleTowersExcelItem(r.hybrid);
    if (!hybrid) {
      c.p.Table(table, fmt::format("hybrid {} of recipe {} does not exist", r.hybrid, r.buff));
    } else if (hybrid->Name != r.name) {
      c.p.Row(table, r.hybrid, "Name", fmt::format("must be \"{}\", the recipe's name", r.name));
    }
  }
  for (int32_t id : kGuidePieces) {
    const battleTowersExcelItem* row = pieces.GetbattleTowersExcelItem(id);
    if (!row) {
      c.p.Table(table, fmt::format("guide piece {} does not exist", id));
    } else if (row->Level >= 3) {
      c.p.Row(table, id, "Level", "a guide piece must be below level 3 (the tray locks those)");
    }
  }
  // Stays silent when the first piece is missing, because the guide loop above has reported that
  // already.
  auto expectMerge = [&](int32_t from, int32_t to) {
    if (pieces.GetbattleTowersExcelItem(from) && pieces.GetNextID(from) != to) {
      c.p.Row(table, from, "nextID", fmt::format("the guide merges two {} into {}", from, to));
    }
  };
  expectMerge(1071, 1072);
  expectMerge(1081, 1082);
  if (pieces.GetbattleTowersExcelItem(1021) && pieces.GetType(1021) != kSteamedBunType) {
    c.p.Row(table, 1021, "Type", "the guide's steamed bun must be Type 2");
  }
  if (pieces.GetbattleTowersExcelItem(1991) && pieces.GetType(1991) != kDumplingType) {
    c.p.Row(table, 1991, "Type", "the guide's boiled dumpling must be Type 104");
  }
}

// Looks at fragment items alone, those with type 1. In such a row Level is not a level but the id
// of the card the fragments belong to.
void CheckItems(Context& c) {
  const auto& items = c.t.itemExcelData;
  bool quality[4] = {false, false, false, false};
  for (const auto& [id, row] : items.itemDic) {
    if (row->type != 1) continue;
    if (row->Quality < 1 || row->Quality > 3) {
      c.p.Row(items.TableName(), id, "Quality", "a fragment is 1 (green), 2 (blue) or 3 (purple)");
    } else {
      quality[row->Quality] = true;
    }
    // The card's Type, not its id, indexes the bag's fragment array, so 0 to 98 are allowed. A
    // fragment for a card of Type 104 is therefore reported.
    const towersExcelItem* card = c.t.towersData.GettowersExcelItem(row->Level);
    if (!card) {
      c.p.Row(items.TableName(), id, "Level", fmt::format("names towersExcelItem {}, which does not exist", row->Level));
    } else if (card->Type < 0 || card->Type >= kFragmentTypeLimit) {
      c.p.Row(items.TableName(), id, "Level", fmt::format("fragments for Type {}, but the bag keeps Types below 99", card->Type));
    }
  }
  for (int q = 1; q <= 3; ++q) {
    if (!quality[q]) c.p.Table(items.TableName(), fmt::format("no fragment item of quality {} for the fragment draws", q));
  }
  const itemExcelItem* green = items.GetitemExcelItem(kGreenLevelOneItem);
  if (!green || green->type != 1 || green->Quality != 1) {
    c.p.Table(items.TableName(), "item 3001 (the green fragment that level 1 pays) is missing or not a green fragment");
  }
}

void CheckLevelIdColumn(Context& c, std::string_view table, int32_t id, int32_t level) {
  if (level < 1 || level > c.levelCount) {
    c.p.Row(table, id, "LevelID", fmt::format("names LevelExcelItem {}, which does not exist", level));
  }
}

// Checks the level rewards, the gift shelf and the blind boxes. It relies on levelCount from
// CheckLevels, both to judge LevelID and to know for which levels rewards must exist.
void CheckRewards(Context& c) {
  for (const auto& [id, row] : c.t.firstClearanceRewardExcelData.itemDic) {
    CheckLevelIdColumn(c, c.t.firstClearanceRewardExcelData.TableName(), id, row->LevelID);
  }
  std::map<int32_t, int> boxes;
  for (const auto& [id, row] : c.t.keyWaveRewardExcelData.itemDic) {
    CheckLevelIdColumn(c, c.t.keyWaveRewardExcelData.TableName(), id, row->LevelID);
    ++boxes[row->LevelID];
  }
  for (int32_t level = 1; level <= c.levelCount; ++level) {
    // Reading a level without rows creates a count of 0, so such a level is reported too. Extra
    // boxes are accepted; too few are the problem.
    if (boxes[level] < kKeyWaveBoxesPerLevel) {
      c.p.Table(c.t.keyWaveRewardExcelData.TableName(),
                fmt::format("level {} has {} reward boxes; the battle tab shows {}", level, boxes[level], kKeyWaveBoxesPerLevel));
    }
  }
  const auto& sweep = c.t.sweepRewardExcelData;
  std::set<int32_t> sweepLevels, idleLevels;
  for (const auto& [id, row] : sweep.itemDic) {
    CheckLevelIdColumn(c, sweep.TableName(), id, row->LevelID);
    // Idle rows leave the loop here, so their Towers column is not checked.
    if (id > kSweepIdLimit) {
      idleLevels.insert(row->LevelID);
      continue;
    }
    sweepLevels.insert(row->LevelID);
    const int32_t towers = row->Towers;
    // The id in Towers is a card id, so an item matches through its Level column and not through
    // its own id.
    bool hasItem = std::any_of(c.t.itemExcelData.items.begin(), c.t.itemExcelData.items.end(),
                               [&](const itemExcelItem& i) { return i.Level == towers; });
    if (!c.t.towersData.itemDic.contains(row->Towers) || !hasItem) {
      c.p.Row(sweep.TableName(), id, "Towers", fmt::format("{} is not a card with a fragment item", row->Towers));
    }
  }
  for (int32_t level = 1; level <= c.levelCount; ++level) {
    if (!sweepLevels.count(level)) c.p.Table(sweep.TableName(), fmt::format("level {} has no sweep row (id up to 5900)", level));
    if (!idleLevels.count(level)) c.p.Table(sweep.TableName(), fmt::format("level {} has no idle row (id above 5900)", level));
  }
  const auto& gifts = c.t.giftBoxExcelData;
  int coinGoods = 0, shelfGoods = 0, both = 0;
  for (const auto& [id, row] : gifts.itemDic) {
    if (!c.t.itemExcelData.itemDic.contains(row->Level)) {
      c.p.Row(gifts.TableName(), id, "Level", fmt::format("names itemExcelItem {}, which does not exist", row->Level));
    }
    // A good can be in both groups at once, and both counts the overlap. The flags add 1 or 0 to
    // the counters.
    bool coin = row->OriginalGold != 0, shelf = row->GoodsShelf == 1;
    coinGoods += coin;
    shelfGoods += shelf;
    both += coin && shelf;
  }
  // The shelf draws two coin goods and then three more distinct goods without repeats.
  if (coinGoods < 2 || shelfGoods - std::min(both, 2) < 3) {
    c.p.Table(gifts.TableName(), "needs two goods with OriginalGold and three more with GoodsShelf 1, or the shelf roll never ends");
  }
  const auto& shop = c.t.specialShopExcelData;
  // Keyed by the pair, so both box types must each cover levels 1 to 10, which makes 20
  // combinations. Duplicate rows for one pair collapse into one entry.
  std::set<std::pair<int32_t, int32_t>> boxLevels;
  for (const auto& [id, row] : shop.itemDic) {
    boxLevels.emplace(static_cast<int32_t>(row->boxType), row->BoxLevel);
    if (row->BoxUpgradeExperience <= 0) c.p.Row(shop.TableName(), id, "BoxUpgradeExperience", "not above 0");
  }
  for (int32_t type = 1; type <= 2; ++type) {
    for (int32_t level = 1; level <= kShopBoxLevels; ++level) {
      if (!boxLevels.count({type, level})) {
        c.p.Table(shop.TableName(), fmt::format("no blind box of boxType {} at BoxLevel {}", type, level));
      }
    }
  }
}

// Checks the stages and the score boxes for each progress a player can reach, from no level
// cleared to all of levelCount.
void CheckEndless(Context& c) {
  const auto& stages = c.t.endlessChallengeData;
  for (const auto& [id, row] : stages.itemDic) {
    CheckWaveLists(c, stages.TableName(), id, row->EachSweep, row->EachRate, nullptr);
  }
  // The stage id is (levelState - 2) / 2, or 1 below 4, for every reachable levelState.
  int32_t lastStage = std::max<int32_t>(1, (c.levelCount - 2) / 2);
  for (int32_t stage = 1; stage <= lastStage; ++stage) {
    if (!stages.itemDic.contains(stage)) {
      c.p.Table(stages.TableName(), fmt::format("stage {} is missing (reached with {} levels)", stage, c.levelCount));
    }
  }
  const auto& rewards = c.t.endlessChallengeRewardExcelData;
  // Starts at 0 for a player who has cleared nothing; a row for level 0 or level 1 then serves.
  for (int32_t levelState = 0; levelState <= c.levelCount; ++levelState) {
    for (int32_t box = 1; box <= kEndlessBoxes; ++box) {
      // Integer division turns the score into a box number: 1500 to 2999 is box 1, 3000 to 4499 is
      // box 2. A score below 1500 gives 0 and matches no box. Rows of the current level or of the
      // next one count.
      bool found = std::any_of(rewards.items.begin(), rewards.items.end(), [&](const EndlessChallengeRewardExcelItem& r) {
        return (r.LevelID == levelState || r.LevelID == levelState + 1) && r.IntegrationUnlock / kEndlessBoxPoints == box;
      });
      if (!found) {
        c.p.Table(rewards.TableName(), fmt::format("no reward for box {} with {} levels cleared", box, levelState));
      }
    }
  }
}

// Attendance rows must cover days 1 to 7, and further days are accepted. Online rewards must
// number exactly 6, so an extra row is reported just like a missing one.
void CheckDailyTables(Context& c) {
  for (int32_t day = 1; day <= kAttendanceDays; ++day) {
    if (!c.t.dailyAttendanceExcelData.itemDic.contains(day)) {
      c.p.Table(c.t.dailyAttendanceExcelData.TableName(), fmt::format("day {} is missing", day));
    }
  }
  int online = 0;
  for (const auto& [id, row] : c.t.taskData.itemDic) online += id >= 3001 && id <= 3999;
  if (online != kOnlineSlots) {
    c.p.Table(c.t.taskData.TableName(), fmt::format("{} online rewards (ids 3001 to 3999); the record keeps 6 flags", online));
  }
}

// A template because the tables have different row types. It copies the entries, so the table
// keeps its own list. Both iterators must come from the same container, so LoadProblems has to
// return a reference.
template <class Table>
void AddLoadProblems(const Table& table, std::vector<std::string>& out) {
  out.insert(out.end(), table.LoadProblems().begin(), table.LoadProblems().end());
}

}  // namespace

// Load problems come first in the result, followed by the cross-checks in call order. A new check
// must be placed after those that fill the Context fields it reads, and a new table needs its own
// AddLoadProblems line for its load problems to appear.
std::vector<std::string> ValidateTables(const ExcelTableRefs& t) {
  Problems p;
  AddLoadProblems(t.towersData, p.list);
  AddLoadProblems(t.buffExcelData, p.list);
  AddLoadProblems(t.levelExcelData, p.list);
  AddLoadProblems(t.monsterExcelData, p.list);
  AddLoadProblems(t.itemExcelData, p.list);
  AddLoadProblems(t.battleTowersExcelData, p.list);
  AddLoadProblems(t.buffValueExcelData, p.list);
  AddLoadProblems(t.firstClearanceRewardExcelData, p.list);
  AddLoadProblems(t.giftBoxExcelData, p.list);
  AddLoadProblems(t.keyWaveRewardExcelData, p.list);
  AddLoadProblems(t.specialShopExcelData, p.list);
  AddLoadProblems(t.sweepRewardExcelData, p.list);
  AddLoadProblems(t.endlessChallengeData, p.list);
  AddLoadProblems(t.endlessChallengeRewardExcelData, p.list);
  AddLoadProblems(t.battleSweepData, p.list);
  AddLoadProblems(t.dailyAttendanceExcelData, p.list);
  AddLoadProblems(t.taskData, p.list);
  Context c(t, p);
  CheckLevels(c);
  CheckWavesAndMonsters(c);
  CheckBuffs(c);
  CheckCards(c);
  CheckPieces(c);
  CheckItems(c);
  CheckRewards(c);
  CheckEndless(c);
  CheckDailyTables(c);
  // The list is a member of a local object, so without std::move it would be copied into the
  // result.
  return std::move(p.list);
}
