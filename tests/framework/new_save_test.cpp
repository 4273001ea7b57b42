/*
 * Exercises the stored game from start-up to level clears: setting up a new save, migrating an
 * older one, unlocking towers after a level and drawing fragments. Stored text goes into the
 * GameWorld's store before Boot, because start-up is what reads it; edits made after Boot go to
 * the live records in DataManager. Results are then read from those records, from the static lists
 * in GameStatic, from the analytics events sent and from the captured log. Level clears are raised
 * through GameAction, so the handler registered during start-up does the work.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/TipManger.hpp"
#include "menus/TongZhiPlane.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"

using testing_support::GameWorld;

namespace {

std::vector<std::string> EventNames() { return testing_support::SentEventNames(); }

// The shipped chapter towers open from the start, in table order, then the fixed tower.
const std::vector<int> kFreshLineUp = {1011, 1021, 1031, 1051, 1071, 1081, 1140, 0, 0};
// The shipped chapter towers that later levels unlock, in table order.
const std::vector<int> kFreshLocked = {1041, 1061, 1091, 1101, 1111, 1121, 1131};

// Stamps are compared as text, so the expected value has to come from the same ToGeneralString
// format as the stamps themselves.
std::string Yesterday() { return testing_support::TestNow().AddDays(-1).ToGeneralString(); }

// The key ends in the data manager's current time in milliseconds, so it matches the copy written
// during Boot only while that clock has not moved between the write and this call.
std::string BeforeNewSaveKey() {
  return "BagData.txt.beforeNewSave." + std::to_string(DataManager::GetCurrentUnixTimestampMillis());
}

// A save that has been through the set-up and the migration before.
PlayerData OldPlayer() {
  PlayerData p;
  p.playerID = "old-player";
  // This is the version the migration leaves alone. isDebris stays at its default, which start-up
  // takes as not new, so neither the set-up nor the migration touches this record.
  p.Version = "0.1";
  // The dictionaries are made present but empty, which is not the same as absent optionals.
  p.boxRewardLevelRecord.emplace();
  p.boxRewardLevelToId.emplace();
  return p;
}

// The line-up starts with 1041, which a fresh line-up does not contain, so a test can tell from
// the line-up alone whether this bag was kept or replaced.
BagData OldBag() {
  BagData b;
  // Init has to come before the fragment dictionaries are written through, since dereferencing
  // them needs them to hold a value.
  b.Init();
  b.BattleTowerItems_id = std::vector<int>{1041, 1011, 1140, 0, 0, 0, 0, 0, 0};
  b.UnBattleTowers = std::vector<int>{1021};
  b.unLockTower = std::vector<int>{1061};
  b.lockNum = 7;
  (*b.debrisNum)[3] = 12;
  (*b.debrisType)[3] = 12;
  return b;
}

DataManager& Data() { return *DataManager::Instance(); }

// Searches from the newest event back, so a name sent several times gives its latest properties.
// The result points into the manager's own list, so read it before more events are sent; it is
// null when no event has the name.
const AnalyticsEvent* LastEvent(const std::string& name) {
  const auto& sent = TDAnalyticsManager::instance().sent;
  for (auto it = sent.rbegin(); it != sent.rend(); ++it)
    if (it->name == name) return &*it;
  return nullptr;
}

// Copies the queue into a vector, which can be compared with an expected list in one step and does
// not change when later notices arrive.
std::vector<TongZhiItem> Notices() { return {GameStatic::items.begin(), GameStatic::items.end()}; }

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it has to stand outside the anonymous
// namespace, beside TongZhiItem's own. A failed comparison of notice lists then prints the fields
// that differ.
void PrintTo(const TongZhiItem& n, std::ostream* os) {
  *os << "(" << n.iconPath << ", " << n.name << ", " << n.titileIndex << ", " << (n.isPrefabs ? "template" : "picture")
      << ")";
}

// ---- New-save set-up ------------------------------------------------------------------------

TEST(NewSave, AFreshSaveGetsTheShippedLineUpCoinsShopDataLockedTowersAndYesterdayStamps) {
  // Nothing is put into the store before Boot, so start-up finds no player record and takes the
  // new-save path.
  GameWorld g;
  g.Boot();
  const PlayerData& p = Data().playerData;
  const BagData& b = Data().bagData;
  EXPECT_EQ(b.BattleTowerItems_id, kFreshLineUp);
  EXPECT_EQ(b.lockNum, 6);
  // Six open chapter towers and the fixed one take seven of the nine slots, so no open tower is
  // left over for this list.
  EXPECT_EQ(b.UnBattleTowers, std::vector<int>{});
  EXPECT_EQ(b.unLockTower, kFreshLocked);
  EXPECT_EQ(p.coin, 3000);
  EXPECT_EQ(p.allcoin, 3000);
  // The set-up clears the mark that made it run; if the mark stayed, the next start would grant
  // the coins again.
  EXPECT_FALSE(p.isDebris);
  EXPECT_EQ(p.levelState, 0);
  EXPECT_TRUE(p.canGetCoin);
  EXPECT_EQ(p.freeCoinCount, 10);
  EXPECT_TRUE(p.canGetDiamond);
  EXPECT_EQ(p.freeDiamondCount, 10);
  EXPECT_EQ(p.shopExp, 0);
  EXPECT_EQ(p.shopBoxLevel, 1);
  EXPECT_EQ(p.refCount, 20);
  EXPECT_EQ(p.mopUpCount, 3);
  // The endless stamp lives in a record of its own, so it is checked through its own reference
  // along with the five in the player record.
  const EndLessDate& endless = Data().endLessDate;
  for (const std::optional<std::string>* stamp : {&p.time, &p.timeDiamond, &p.timeDiaByPower, &p.specialRefTime,
                                                   &endless.time, &p.refSaoDangTime})
    EXPECT_EQ(*stamp, Yesterday());
  EXPECT_TRUE(GameStatic::items.empty());

  // The coin gain is reported as every coin gain is: the lifetime total, then the amount.
  const std::vector<std::string> names = EventNames();
  auto total = std::find(names.begin(), names.end(), "Total_Coin_Number");
  ASSERT_NE(total, names.end());
  // The total must not be the last event sent, or the next check would read past the end of the
  // list.
  ASSERT_NE(total + 1, names.end());
  EXPECT_EQ(*(total + 1), "One_Coin_Number");
  // std::get<int> also pins the type of the property: a number stored as another alternative
  // throws instead of comparing equal.
  EXPECT_EQ(std::get<int>(LastEvent("Total_Coin_Number")->properties.at("num")), 3000);
  EXPECT_EQ(std::get<int>(LastEvent("One_Coin_Number")->properties.at("num")), 3000);

  // Start-up's save after the set-up is what the next start reads.
  auto stored = engine::json::FromJson<PlayerData>(g.store().GetString("PlayerData.txt"));
  // Has to hold before the fields are read, because unreadable text gives an empty result.
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->coin, 3000);
  EXPECT_FALSE(stored->isDebris);
  auto storedBag = engine::json::FromJson<BagData>(g.store().GetString("BagData.txt"));
  ASSERT_TRUE(storedBag);
  EXPECT_EQ(storedBag->BattleTowerItems_id, kFreshLineUp);
}

TEST(NewSave, AStoredRecordStillMarkedNewAddsItsCoinsToTheLifetimeTotalAndListsItsFragments) {
  GameWorld g;
  PlayerData p;
  p.isDebris = true;
  // A lifetime total that is not zero separates adding from overwriting: 500 + 3000 must give
  // 3500, while the coin balance ends at 3000.
  p.allcoin = 500;
  // With the current version stored, the migration stays out and the results come from the set-up
  // alone.
  p.Version = "0.1";
  BagData b;
  b.Init();
  (*b.debrisType)[5] = 4;
  g.store().SetString("PlayerData.txt", engine::json::ToJson(p));
  g.store().SetString("BagData.txt", engine::json::ToJson(b));
  g.Boot();
  EXPECT_EQ(Data().playerData.coin, 3000);
  EXPECT_EQ(Data().playerData.allcoin, 3500);
  EXPECT_EQ(std::get<int>(LastEvent("Total_Coin_Number")->properties.at("num")), 3500);
  EXPECT_EQ(std::get<int>(LastEvent("One_Coin_Number")->properties.at("num")), 3000);
  // Only debrisType was given an entry, 4 under key 5. After the set-up debrisNum holds the same
  // pair, so fragments known only by type are counted too.
  EXPECT_EQ(Data().bagData.debrisNum, (engine::IntDict<int>{{5, 4}}));
}

// The set-up overwrites the bag, so a readable bag found without a readable player record is first
// copied to a separate key. A readable player means no set-up and therefore no copy, and a bag
// that cannot be parsed is not copied either.
TEST(NewSave, AStoredBagUnderANewPlayerRecordIsKeptAsideBeforeTheSetUpReplacesIt) {
  struct Case {
    const char* name;
    std::optional<std::string> player;  // stored PlayerData text, none for a missing key
    std::optional<std::string> bag;
    bool keptAside;
    std::vector<int> lineUp;
  };
  // Serialised once, so that the copy kept aside can be compared with exactly the text that was
  // stored.
  const std::string oldBag = engine::json::ToJson(OldBag());
  const std::string oldPlayer = engine::json::ToJson(OldPlayer());
  const std::vector<Case> cases = {
      {"fresh save", std::nullopt, std::nullopt, false, kFreshLineUp},
      {"unreadable player", std::string("{\"coin\":12"), oldBag, true, kFreshLineUp},
      {"missing player", std::nullopt, oldBag, true, kFreshLineUp},
      {"readable player", oldPlayer, oldBag, false, *OldBag().BattleTowerItems_id},
      {"unreadable bag", std::nullopt, std::string("[1,2]"), false, kFreshLineUp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case keeps the stored keys and the live records of one case out of the
    // next.
    GameWorld g;
    if (c.player) g.store().SetString("PlayerData.txt", *c.player);
    if (c.bag) g.store().SetString("BagData.txt", *c.bag);
    // The capture has to exist before Boot, since the warning is logged while start-up runs.
    engine::log::Capture cap;
    g.Boot();
    EXPECT_EQ(g.store().HasKey(BeforeNewSaveKey()), c.keptAside);
    // The warning must appear exactly when a copy is made, so the other cases also prove that
    // start-up stays silent about the bag.
    EXPECT_EQ(cap.Contains(engine::log::Level::Warning, "\"BagData.txt\""), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(g.store().GetString(BeforeNewSaveKey()), oldBag);
      EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, BeforeNewSaveKey()));
      // The fragments counted in the stored bag survive the set-up.
      EXPECT_EQ(Data().bagData.debrisNum, (engine::IntDict<int>{{3, 12}}));
    }
    // For the readable player this is the stored line-up beginning with 1041, which shows that the
    // set-up did not run; in the other cases it is the fresh one.
    EXPECT_EQ(Data().bagData.BattleTowerItems_id, c.lineUp);
  }
}

TEST(NewSave, ADayStampThatHoldsADateIsKeptAndAnEmptyOneBecomesYesterday) {
  GameWorld g;
  const std::string date = engine::DateTime::FromCivil(2026, 12, 20, 8, 0, 0).ToGeneralString();
  // The record is neither new nor outdated, so changes to its stamps come from the stamp check and
  // not from the set-up or the migration.
  PlayerData p = OldPlayer();
  p.time = date;
  // An empty string and an absent value are separate cases: this one is stored as empty, while
  // timeDiaByPower is never assigned. Both must end as yesterday.
  p.timeDiamond = "";
  p.specialRefTime = date;
  p.refSaoDangTime = "";
  EndLessDate e;
  e.Init();
  e.time = date;
  g.store().SetString("PlayerData.txt", engine::json::ToJson(p));
  // The endless record is stored under its own key, so its date has to be kept independently of
  // the player's stamps.
  g.store().SetString("EndLessDate.txt", engine::json::ToJson(e));
  g.Boot();
  const PlayerData& now = Data().playerData;
  EXPECT_EQ(now.time, date);
  EXPECT_EQ(now.timeDiamond, Yesterday());
  EXPECT_EQ(now.timeDiaByPower, Yesterday());  // absent
  EXPECT_EQ(now.specialRefTime, date);
  EXPECT_EQ(Data().endLessDate.time, date);
  EXPECT_EQ(now.refSaoDangTime, Yesterday());
  // Not a new save: nothing else is set up.
  EXPECT_EQ(now.coin, 0);
  EXPECT_EQ(now.mopUpCount, 0);
}

TEST(NewSave, RunningTheSetUpAgainChangesNoSetUpSaveAndRegistersTheUnlockHandlerOnce) {
  GameWorld g;
  g.Boot();
  // Taken by value: a reference would compare the live record with itself and could never show a
  // change.
  const PlayerData player = Data().playerData;
  const BagData bag = Data().bagData;
  GameStatic::TestSaveTowersData();
  EXPECT_EQ(Data().playerData, player);
  EXPECT_EQ(Data().bagData, bag);
  // Level 2 queues the sweep notice each time it is raised but unlocks its tower once. A handler
  // registered twice would therefore leave three notices here, not two.
  GameAction::LevelPasslockTower.Raise(2);
  EXPECT_EQ(Notices().size(), 2u);  // the sweep and one tower, each once
}

TEST(NewSave, MoreOpenTowersThanSlotsKeepTheFixedTowerInTheLineUpAndTheRestOffIt) {
  GameWorld g;
  g.Boot();
  // Start-up refuses such a table; the set-up still must not overrun the nine slots.
  std::string rows = "[";
  // The ids follow 1000 + 10 * type + 1, so types 1 to 10 give 1011 to 1101. Unlock type and value
  // 0 make all ten open from the start.
  for (int type = 1; type <= 10; ++type)
    rows += fmt::format("{{\"id\":{},\"Level\":1,\"Type\":{},\"unlockType\":0,\"unlockValue\":0}},",
                        1000 + 10 * type + 1, type);
  // The loop's rows end in a comma, so this last row must follow them to keep the JSON valid. With
  // the fixed tower, eleven towers are open.
  rows += "{\"id\":1140,\"Level\":1,\"Type\":104,\"unlockType\":0,\"unlockValue\":0}]";
  Data().towersData.Init(rows);
  // Boot has already cleared the mark, so it is set again; otherwise the call below would leave
  // the bag as it is and the new table would go unused.
  Data().playerData.isDebris = true;
  engine::log::Capture cap;
  GameStatic::TestSaveTowersData();
  EXPECT_EQ(Data().bagData.BattleTowerItems_id,
            (std::vector<int>{1011, 1021, 1031, 1041, 1051, 1061, 1071, 1081, 1140}));
  // One of the nine slots is kept for 1140, which leaves eight for chapter towers, 1011 to 1081.
  // The remaining two go here in table order.
  EXPECT_EQ(Data().bagData.UnBattleTowers, (std::vector<int>{1091, 1101}));
  EXPECT_TRUE(
      cap.Contains(engine::log::Level::Warning, "11 towers are open on a new save but the line-up has 9 slots"));
}

// ---- Migration ------------------------------------------------------------------------------

TEST(SaveMigration, RunsOnceForAnyVersionButTheCurrentOneAndSavesAtOnce) {
  struct Case {
    std::optional<std::string> version;
    bool migrated;
  };
  // An absent, an empty and an older version all migrate; the test is for difference from the
  // current version, not for a known older one.
  for (const Case& c : {Case{std::nullopt, true}, Case{"", true}, Case{"0.0", true}, Case{"0.1", false}}) {
    SCOPED_TRACE(c.version.value_or("(null)"));
    GameWorld g;
    g.Boot();
    DataManager& dm = Data();
    // Set after Boot, because start-up runs the migration itself and would already have brought
    // the version up to date.
    dm.playerData.Version = c.version;
    // The migration rebuilds this list, so the made-up id 4242 survives only when the migration
    // did not run.
    dm.bagData.unLockTower = std::vector<int>{4242};
    // The 77 coins exist only in the live record at this point. Finding them in the store after
    // the call proves that the migration saved.
    dm.playerData.coin = 77;
    const std::string storedBefore = g.store().GetString("PlayerData.txt");
    GameStatic::VersionUpdateData();
    EXPECT_EQ(dm.playerData.Version, c.migrated ? std::optional<std::string>("0.1") : c.version);
    EXPECT_EQ(dm.bagData.unLockTower, c.migrated ? kFreshLocked : std::vector<int>{4242});
    auto stored = engine::json::FromJson<PlayerData>(g.store().GetString("PlayerData.txt"));
    ASSERT_TRUE(stored);
    if (c.migrated)
      EXPECT_EQ(stored->coin, 77);
    else
      EXPECT_EQ(g.store().GetString("PlayerData.txt"), storedBefore);
    // A second call finds the current version.
    dm.bagData.unLockTower = std::vector<int>{4242};
    GameStatic::VersionUpdateData();
    EXPECT_EQ(dm.bagData.unLockTower, std::vector<int>{4242});
  }
}

TEST(SaveMigration, SortsChapterTowersByProgressAndRebuildsKeyWaveRewardsKeepingOldFlags) {
  GameWorld g;
  PlayerData p = OldPlayer();
  // An empty version makes start-up migrate this record, while the rest of it stays that of an
  // existing player.
  p.Version = "";
  p.levelState = 3;
  p.boxRewardLevelRecord =
      engine::IntDict<std::vector<bool>>{{1, {true, false, true, true}}, {2, {true}}, {99, {true}}};
  p.boxRewardLevelToId = engine::IntDict<std::vector<int>>{{1, {7, 8}}};
  BagData b;
  b.Init();
  // Unlocked towers are spread on purpose: three chapter towers in the line-up, 1031 off it, and
  // the others in neither list, so the migration has to add just the missing ones.
  b.BattleTowerItems_id = std::vector<int>{1011, 1021, 1041, 1140, 0, 0, 0, 0, 0};
  b.UnBattleTowers = std::vector<int>{1031};
  g.store().SetString("PlayerData.txt", engine::json::ToJson(p));
  g.store().SetString("BagData.txt", engine::json::ToJson(b));
  g.Boot();
  const PlayerData& now = Data().playerData;
  const BagData& bag = Data().bagData;
  EXPECT_EQ(now.Version, "0.1");
  // Unlocked at level 3: 1011 ... 1101; those neither in the line-up nor already off it are added.
  EXPECT_EQ(bag.UnBattleTowers, (std::vector<int>{1031, 1051, 1071, 1081, 1101}));
  // Of the seven towers locked on a fresh save, 1041 opens with level 2 and 1101 with level 3. At
  // level state 3 the other five stay locked.
  EXPECT_EQ(bag.unLockTower, (std::vector<int>{1061, 1091, 1111, 1121, 1131}));
  EXPECT_EQ(bag.BattleTowerItems_id, b.BattleTowerItems_id);

  // Both dictionaries are optional and are dereferenced next, so the test has to stop here if
  // either is absent.
  ASSERT_TRUE(now.boxRewardLevelRecord && now.boxRewardLevelToId);
  const auto& flags = *now.boxRewardLevelRecord;
  const auto& ids = *now.boxRewardLevelToId;
  // One entry per level in the table, whatever the old record held: levels it lacked are added and
  // levels the table lacks are gone.
  EXPECT_EQ(flags.size(), Data().levelExcelData.itemDic.size());
  EXPECT_EQ(flags.at(1), (std::vector<bool>{true, false, true}));  // the extra old flag is dropped
  // Level 2 had a single old flag, which keeps its place; the two missing places are filled with
  // false.
  EXPECT_EQ(flags.at(2), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(flags.at(3), (std::vector<bool>{false, false, false}));
  EXPECT_FALSE(flags.contains(99));  // no such level in the table any more
  // Stored ids win over the table's: 7 and 8 stay and only the missing third place becomes 10013.
  // Level 2 had no stored list, so all of its ids are new.
  EXPECT_EQ(ids.at(1), (std::vector<int>{7, 8, 10013}));
  EXPECT_EQ(ids.at(2), (std::vector<int>{10021, 10022, 10023}));
}

// ---- Level-clear unlocks --------------------------------------------------------------------

TEST(LevelClear, QueuesTheLevelsNoticesThenOneNoticeAndTipPerTowerItUnlocks) {
  const TongZhiItem sweep("UIPrefabs/扫荡", "扫荡", 3, true);
  const TongZhiItem slot("NewPlanePicture/SaoDang/组 26@1x", "新上阵位", 0, false);
  const TongZhiItem daily("NewPlanePicture/SaoDang/转盘@1x", "每日挑战", 1, false);
  const TongZhiItem crayfish("NewPlanePicture/TowerIcon360px/x1_360", "麻辣小龙虾", 2, false);
  const TongZhiItem crab("NewPlanePicture/TowerIcon360px/px1_360", "红衣大闸蟹", 2, false);
  const TongZhiItem duck("NewPlanePicture/TowerIcon360px/j1_360", "飞天烤鸭", 2, false);
  const TongZhiItem burger("NewPlanePicture/TowerIcon360px/h1_360", "夹心汉堡", 2, false);
  struct Case {
    const char* name;
    int level;
    int lockNum;
    bool alreadyUnlocked;  // the level's towers were unlocked before
    std::vector<TongZhiItem> notices;
    // The slot count only ever rises: level 3 brings it to at least 7 and level 4 to 8. Going from
    // 6 straight to 8 still queues a single slot notice, and a count already reached queues none.
    int lockNumAfter;
    std::vector<std::string> tips;
    std::vector<int> unlocked;
    int guiteIndex;
  };
  const std::vector<Case> cases = {
      {"level 1 moves the guide on", 1, 6, false, {}, 6, {}, {}, 11},
      {"level 2 opens the sweep", 2, 6, false, {sweep, crayfish}, 6, {"麻辣小龙虾已解锁"}, {1041}, 0},
      {"level 2 again", 2, 6, true, {sweep}, 6, {}, {}, 0},
      {"level 3 opens a slot", 3, 6, false, {slot, crab}, 7, {"红衣大闸蟹已解锁"}, {1101}, 0},
      {"level 3 with the slot open", 3, 7, false, {crab}, 7, {"红衣大闸蟹已解锁"}, {1101}, 0},
      {"level 4 opens a slot from 7", 4, 7, false, {daily, slot}, 8, {}, {}, 0},
      {"level 4 from 6", 4, 6, false, {daily, slot}, 8, {}, {}, 0},
      {"level 4 with 8 slots", 4, 8, false, {daily}, 8, {}, {}, 0},
      {"level 5 unlocks two towers", 5, 8, false, {duck, burger}, 8, {"飞天烤鸭已解锁", "夹心汉堡已解锁"},
       {1061, 1091}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld g;
    g.Boot();
    BagData& bag = Data().bagData;
    bag.lockNum = c.lockNum;
    // The first clear unlocks the towers; its notices and tips are then emptied so that the checks
    // see only what the second clear adds.
    if (c.alreadyUnlocked) {
      GameAction::LevelPasslockTower.Raise(c.level);
      GameStatic::items.clear();
      TipManger::instance->queue.clear();
    }
    // Both expected lists are worked out before the raise, because the handler changes the live
    // ones. Filtering in the original order also checks that the towers still locked keep their
    // order.
    std::vector<int> stillLocked;
    for (int id : *bag.unLockTower)
      if (std::find(c.unlocked.begin(), c.unlocked.end(), id) == c.unlocked.end()) stillLocked.push_back(id);
    const std::vector<int> offLineUp = *bag.UnBattleTowers;

    GameAction::LevelPasslockTower.Raise(c.level);

    EXPECT_EQ(std::get<int>(LastEvent("Max_Chapter")->properties.at("level")), c.level);
    EXPECT_EQ(Notices(), c.notices);
    EXPECT_EQ(bag.lockNum, c.lockNumAfter);
    EXPECT_EQ(std::vector<std::string>(TipManger::instance->queue.begin(), TipManger::instance->queue.end()), c.tips);
    EXPECT_EQ(*bag.unLockTower, stillLocked);
    std::vector<int> expectedOff = offLineUp;
    // Newly unlocked towers go to the end of the off-line-up list in the order they unlock, and
    // none enters the line-up by itself.
    expectedOff.insert(expectedOff.end(), c.unlocked.begin(), c.unlocked.end());
    EXPECT_EQ(*bag.UnBattleTowers, expectedOff);
    EXPECT_EQ(Data().playerData.guiteIndex, c.guiteIndex);
  }
}

// ---- Fragments ------------------------------------------------------------------------------

TEST(Fragments, SetDebrisLevelListsEachQualityInTableOrderOnceARun) {
  GameWorld g;
  g.Boot();
  // Reads the ids through the stored item pointers. at() throws for a missing quality, so a list
  // that was never filled cannot pass as an empty one.
  auto ids = [](int quality) {
    std::vector<int> out;
    for (const itemExcelItem* item : GameStatic::itemDebris.at(quality)) out.push_back(item->id);
    return out;
  };
  const std::map<int, std::vector<int>> shipped = {
      {1, {3001, 3003, 3005, 3007, 3008}}, {2, {3002, 3004, 3006, 3009, 3010}}, {3, {3011, 3012, 3013}}};
  for (const auto& [quality, list] : shipped) EXPECT_EQ(ids(quality), list) << quality;
  engine::log::Capture cap;
  // Boot has already filled the lists. Without the check for that, this second call would append
  // each item again and level 2 drops, for example, would list 3002 twice.
  GameStatic::SetDebrisLevel();
  EXPECT_EQ(GameStatic::itemDebris.size(), 3u);
  for (const auto& [quality, list] : shipped) EXPECT_EQ(ids(quality), list) << quality;
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "fragment lists are already filled"));
}

TEST(Fragments, RangDebrisDrawsEachColourFromItsQualityAndPaysLevelOneGreensAsItem3001) {
  struct Case {
    const char* name;
    int level, green, blue, purple;
    bool allGreensAre3001;
  };
  const std::vector<Case> cases = {
      {"level 1 greens", 1, 5, 0, 0, true},
      {"level 2 greens", 2, 5, 0, 0, false},
      {"blue and purple", 2, 0, 2, 1, false},
      {"level 1 all colours", 1, 3, 2, 2, true},
      {"nothing asked", 2, 0, 0, 0, false},
      {"negative counts", 1, -3, -1, -2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld g;
    g.Boot();
    // The draw takes only counts as arguments and reads the level from the manager, so the level
    // has to be set before the call.
    GameManager::Instance->nowLevel = c.level;
    // A fixed seed makes the draw the same on each run; the checks themselves hold for whatever
    // items come out.
    g.world.random().Seed(7);
    const GameStatic::DebrisDraws draws = GameStatic::RangDebris(c.green, c.blue, c.purple);
    std::map<int, int> byQuality;
    std::vector<int> seen;
    for (const auto& [item, count] : draws) {
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->type, 1);
      EXPECT_GT(count, 0);
      // An item drawn several times must be one entry with a higher count, not several entries.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), item->id), 0) << "listed twice: " << item->id;
      seen.push_back(item->id);
      byQuality[item->Quality] += count;
    }
    // Negative requests count as zero, and operator[] gives 0 for a quality that never came up, so
    // both cases compare without special handling.
    EXPECT_EQ(byQuality[1], std::max(c.green, 0));
    EXPECT_EQ(byQuality[2], std::max(c.blue, 0));
    EXPECT_EQ(byQuality[3], std::max(c.purple, 0));
    if (c.allGreensAre3001) {
      ASSERT_FALSE(draws.empty());
      // Greens lead the list even when other colours are asked for. With 3, 2 and 2 at level 1,
      // the first entry is 3001 with a count of 3.
      EXPECT_EQ(draws.front().first->id, 3001);
      EXPECT_EQ(draws.front().second, c.green);
    }
  }
}

TEST(Fragments, RangDebrisListsItemsInOrderOfFirstDrawWithTheirCountsMerged) {
  GameWorld g;
  g.Boot();
  GameManager::Instance->nowLevel = 2;
  // Each single draw takes index r(n) of its quality's list from the world's generator.
  const size_t blues = GameStatic::itemDebris.at(2).size();
  const size_t purples = GameStatic::itemDebris.at(3).size();
  uint64_t seed = 1;
  std::vector<size_t> picks;
  // Tries seeds until one gives the wanted pattern. With five blues that is 2/5 * 1/5, about one
  // seed in twelve, so the loop ends soon.
  for (;; ++seed) {
    // A separate generator with the same seed foretells the picks. This holds only while the draw
    // takes one number per fragment, blues before purples.
    engine::Random r(seed);
    picks.clear();
    for (size_t n : {blues, blues, blues, purples}) picks.push_back(size_t(r.Range(0, int(n))));
    // Wanted: a later blue first drawn before an earlier one, and one blue drawn twice.
    if (picks[0] > picks[1] && picks[2] == picks[0]) break;
  }
  // Seeded right before the draw, since numbers taken in between would shift the picks.
  g.world.random().Seed(seed);
  const GameStatic::DebrisDraws draws = GameStatic::RangDebris(0, 3, 1);
  const auto& blue = GameStatic::itemDebris.at(2);
  const auto& purple = GameStatic::itemDebris.at(3);
  // The first and third draws hit the same blue, giving it a count of 2 and the first place; the
  // second draw follows, though it stands earlier in the table.
  EXPECT_EQ(draws, (GameStatic::DebrisDraws{{blue[picks[0]], 2}, {blue[picks[1]], 1}, {purple[picks[3]], 1}}));
}

TEST(Fragments, RangDebrisWithoutItemsOfAQualityDrawsNothingThere) {
  GameWorld g;
  g.Boot();
  // Level 1 pays item 3001 only; without it its greens give nothing.
  auto& greens = GameStatic::itemDebris.at(1);
  // Item 3001 heads the quality 1 list, so erasing the first element removes it and leaves four
  // other greens, which level 1 must not use instead.
  greens.erase(greens.begin());
  ASSERT_NE(greens.front()->id, 3001);
  GameManager::Instance->nowLevel = 1;
  EXPECT_TRUE(GameStatic::RangDebris(5, 0, 0).empty());

  // Removes the whole quality, not just its items. The blue must still be drawn while the two
  // purples are dropped with an error.
  GameStatic::itemDebris.erase(3);
  engine::log::Capture cap;
  const GameStatic::DebrisDraws draws = GameStatic::RangDebris(0, 1, 2);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws.front().first->Quality, 2);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "no fragment item of quality 3"));
}
