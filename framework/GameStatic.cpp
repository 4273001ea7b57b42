/*
 * Sets up, repairs and migrates the save at start-up, opens towers as levels are cleared, and
 * makes the random draws for fragments and battle towers. GameManager::OnCreate runs
 * TestSaveTowersData, which also registers the level-cleared handler, and then VersionUpdateData;
 * both work on the PlayerData and BagData held by DataManager. From then on a tower id moves from
 * the locked list to the bench when its level is cleared. Two draws depend on an earlier fill:
 * RangDebris needs the lists made by SetDebrisLevel, and GetBattleTower needs the pools that
 * SetBattlPool builds from the line-up.
 */
#include "framework/GameStatic.hpp"

#include <algorithm>
#include <cmath>

#include "battle/buffs/BuffInstanceCS.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/log.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/TipManger.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/TongZhiPlane.hpp"
#include "platform/TDAnalyticsManager.hpp"

std::deque<TongZhiItem> GameStatic::items;

namespace {

constexpr const char* kSaveVersion = "0.1";
constexpr int kFixedLineUpTower = 1140;  // the deploy limit does not count it
// The largest lockNum set in this file is 8, so eight counted towers and the fixed one just fill
// the nine slots.
constexpr int kLineUpSlots = 9;
constexpr int kNewSaveCoins = 3000;
constexpr int kGreenLevelOneItem = 3001;

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// The filter shared by the set-up, rebuild and migration of the tower lists: chapter-unlocked rows
// of level 1 outside Type 104. It keeps higher-level rows from entering those lists as separate
// ids.
bool IsChapterTower(const towersExcelItem& row) {
  return row.Type != 104 && row.unlockType == UnlockType::chapterUnlock && row.Level == 1;
}

// A fresh PlayerData over a bag that was read from the store would replace the stored line-up
// and unlock lists; the stored text is kept aside first so that nothing saved is lost.
void KeepStoredBagData(DataManager& dm) {
  if (!dm.WasLoadedFromStore("BagData")) return;
  const std::string key = "BagData.txt";
  // The time in the name gives each backup its own key, so an earlier backup is not overwritten.
  const std::string backup =
      fmt::format("{}.beforeNewSave.{}", key, engine::World::Current().clock().UnixMillis());
  const std::string stored = dm.LoadData<std::string>(key);
  try {
    dm.SaveData(backup, stored);
  } catch (const engine::StoreError& e) {
    // Rethrown as StartUpWriteRefused because GameManager::OnCreate catches that type, takes the
    // root down and stops the start.
    throw StartUpWriteRefused(fmt::format("a new save is to replace the stored \"{}\", and its copy {}; nothing is changed",
                                          key, DataManager::RefusedWrite(backup, stored.size(), e)));
  }
  engine::log::Warning(
      "a new save is set up over the stored \"{}\": its line-up and unlock lists are replaced; the stored text is "
      "kept under \"{}\"",
      key, backup);
}

void AddNotice(const char* iconPath, const char* name, int titileIndex, bool isPrefabs) {
  TongZhiPlane::AddTongZhiItem(TongZhiItem(iconPath, name, titileIndex, isPrefabs));
}

void AddLineUpSlotNotice() { AddNotice("NewPlanePicture/SaoDang/组 26@1x", "新上阵位", 0, false); }

// Adds to an item's existing entry, so each item appears once and the list keeps the order of
// first draw: 2 of A, 1 of B, then 1 of A gives A 3, B 1.
void AddDraws(GameStatic::DebrisDraws& draws, const itemExcelItem* item, int count) {
  for (auto& [drawn, n] : draws) {
    if (drawn == item) {
      n += count;
      return;
    }
  }
  draws.emplace_back(item, count);
}

void DrawSingles(GameStatic::DebrisDraws& draws, int32_t quality, int count) {
  if (count <= 0) return;
  auto it = GameStatic::itemDebris.find(quality);
  if (it == GameStatic::itemDebris.end() || it->second.empty()) {
    engine::log::Error("no fragment item of quality {}; {} fragment draws give nothing", quality, count);
    return;
  }
  const std::vector<const itemExcelItem*>& pool = it->second;
  engine::Random& random = engine::World::Current().random();
  // Each fragment is a separate draw with equal odds, and an item can come up again. The range's
  // upper end must be exclusive: a pool of 5 needs an index from 0 to 4.
  for (int i = 0; i < count; ++i) AddDraws(draws, pool[size_t(random.Range(0, int(pool.size())))], 1);
}

}  // namespace

void GameStatic::TestSaveTowersData() {
  GameTrace::Note("GameStatic::TestSaveTowersData");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& player = dm->playerData;
  BagData& bag = dm->bagData;
  // isDebris marks a save that has not been set up. It is cleared inside the block, so later
  // starts skip it and keep the player's coins and line-up.
  if (player.isDebris) {
    // Comes before the first change to the bag: a refused write throws here, while the records are
    // still as they were loaded.
    KeepStoredBagData(*dm);
    const std::vector<int> ids = GetItem();
    bag.BattleTowerItems_id = std::vector<int>(kLineUpSlots, 0);
    bag.lockNum = 6;
    bag.UnBattleTowers = std::vector<int>{};
    std::vector<int>& lineUp = *bag.BattleTowerItems_id;
    if (ids.size() <= lineUp.size()) {
      std::copy(ids.begin(), ids.end(), lineUp.begin());
    } else {
      // The fixed tower keeps its slot; chapter towers that do not fit wait off the line-up.
      engine::log::Warning("{} towers are open on a new save but the line-up has {} slots; the rest wait off it",
                           ids.size(), lineUp.size());
      // With 11 ids, the first 8 fill slots 0 to 7, the fixed tower takes slot 8, and the ids at 8
      // and 9 go to the bench. The fixed tower is last in GetItem's list, so ending at ids.end() -
      // 1 keeps it off the bench.
      std::copy(ids.begin(), ids.begin() + std::ptrdiff_t(lineUp.size() - 1), lineUp.begin());
      lineUp.back() = kFixedLineUpTower;
      bag.UnBattleTowers->assign(ids.begin() + std::ptrdiff_t(lineUp.size() - 1), ids.end() - 1);
    }
    player.coin = kNewSaveCoins;
    player.allcoin += kNewSaveCoins;
    TDAnalyticsManager::instance().Total_Coin_Number(player.allcoin);
    TDAnalyticsManager::instance().One_Coin_Number(kNewSaveCoins);
    player.isDebris = false;
    SetLevelDate();
    SetShopData();
    if (bag.debrisType) {
      if (!bag.debrisNum) bag.debrisNum.emplace();
      // debrisNum holds the true counts; a type it already has keeps its count.
      for (int k = 0; k < int(bag.debrisType->size()); ++k) {
        // The position in debrisType is the key: {0, 5} adds only key 1 with count 5, unless key 1
        // is already present. Zero counts are not stored.
        const int count = (*bag.debrisType)[size_t(k)];
        if (count != 0 && !bag.debrisNum->contains(k)) (*bag.debrisNum)[k] = count;
      }
    }
    bag.unLockTower = std::vector<int>{};
    // The opposite of GetItem's test. SetLevelDate has already put levelState at 0, so every
    // chapter tower with an unlockValue above 0 starts locked.
    for (const auto& [id, row] : dm->towersData.itemDic)
      if (IsChapterTower(*row) && row->unlockValue > player.levelState) bag.unLockTower->push_back(id);
  } else if (!dm->WasLoadedFromStore("BagData") && dm->WasLoadedFromStore("PlayerData")) {
    RebuildBagFromProgress();
  }
  SetLevelPassAction();
  // Empty day stamps read as yesterday, so the first start of a save counts as a new day.
  const std::string yesterday = engine::World::Current().clock().LocalNow().AddDays(-1).ToGeneralString();
  for (std::optional<std::string>* stamp : {&player.time, &player.timeDiamond, &player.timeDiaByPower,
                                             &player.specialRefTime, &dm->endLessDate.time, &player.refSaoDangTime}) {
    // Only missing or empty stamps are filled; a real one is kept, or every restart would look
    // like a new day.
    if (!*stamp || (*stamp)->empty()) *stamp = yesterday;
  }
}

void GameStatic::RebuildBagFromProgress() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  const int cleared = dm->playerData.levelState;
  BagData& bag = dm->bagData;
  engine::log::Warning(
      "the bag record was unreadable or missing next to a readable player record: the line-up, bench and locked "
      "towers are rebuilt from the {} levels cleared; tower levels and fragments start again",
      cleared);
  bag.Init();
  // Mirrors the steps LevelPassLockTower takes at levels 3 and 4, so the rebuilt limit matches the
  // progress: 2 levels cleared give 6, 3 give 7, 4 or more give 8.
  bag.lockNum = cleared >= 4 ? 8 : cleared >= 3 ? 7 : 6;
  std::vector<int> ids = GetItem();
  ids.pop_back();  // the fixed tower, placed after the deployed ones
  std::vector<int>& lineUp = *bag.BattleTowerItems_id;
  lineUp.assign(kLineUpSlots, 0);
  const size_t deployed = std::min(ids.size(), size_t(bag.lockNum));
  std::copy(ids.begin(), ids.begin() + std::ptrdiff_t(deployed), lineUp.begin());
  // deployed is at most lockNum, so at most 8, the index of the last of the nine slots. With 3
  // levels cleared and 9 open chapter towers, 7 are deployed, slot 7 takes the fixed tower and 2
  // go to the bench.
  lineUp[deployed] = kFixedLineUpTower;
  bag.UnBattleTowers->assign(ids.begin() + std::ptrdiff_t(deployed), ids.end());
  for (const auto& [id, row] : dm->towersData.itemDic)
    if (IsChapterTower(*row) && row->unlockValue > cleared) bag.unLockTower->push_back(id);
}

// Lists the open chapter towers in itemDic order with the fixed tower last. Both callers count on
// that position to separate it from the others; the list is empty only without a DataManager.
std::vector<int> GameStatic::GetItem() {
  std::vector<int> ids;
  DataManager* dm = DataManager::Instance();
  if (!dm) return ids;
  for (const auto& [id, row] : dm->towersData.itemDic)
    if (IsChapterTower(*row) && row->unlockValue <= dm->playerData.levelState) ids.push_back(id);
  ids.push_back(kFixedLineUpTower);
  return ids;
}

// DataManager is used unchecked here and in SetShopData, so both may be called only once it is
// known to exist, as in TestSaveTowersData.
void GameStatic::SetLevelDate() {
  PlayerData& player = DataManager::Instance()->playerData;
  player.levelState = 0;
  player.LevelRoundNum = 0;
}

bool GameStatic::RecordFrontierWaves(int level, int waveReached) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return false;
  PlayerData& p = dm->playerData;
  // Only the first uncleared level counts, and only a better run. With levelState 4, level 5, a
  // record of 12 and wave 20, LevelAllRound grows by 8 and the record becomes 20; reaching wave 12
  // again changes nothing.
  if (level != p.levelState + 1 || p.LevelRoundNum >= waveReached) return false;
  p.LevelAllRound += waveReached - p.LevelRoundNum;
  p.LevelRoundNum = waveReached;
  return true;
}

void GameStatic::SetShopData() {
  PlayerData& player = DataManager::Instance()->playerData;
  player.canGetCoin = true;
  player.freeCoinCount = 10;
  player.canGetDiamond = true;
  player.freeDiamondCount = 10;
  player.shopExp = 0;
  player.shopBoxLevel = 1;
  player.refCount = 20;
  player.mopUpCount = 3;
}

void GameStatic::SetLevelPassAction() {
  // Once only: a second handler would queue every notice and unlock twice.
  GameAction::LevelPasslockTower.Remove(&GameStatic::LevelPassLockTower);
  GameAction::LevelPasslockTower.Add(&GameStatic::LevelPassLockTower);
}

void GameStatic::LevelPassLockTower(int obj) {
  TDAnalyticsManager::instance().Max_Chapter(obj);
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BagData& bag = dm->bagData;
  switch (obj) {
    case 1:
      if (NewPlayerGuideManger* guide = NewPlayerGuideManger::instance)
        guide->SavePlayerGuiteIndex(11);
      else
        engine::log::Warning("level 1 cleared with no new-player guide; its step 11 is not saved");
      break;
    case 2:
      AddNotice("UIPrefabs/扫荡", "扫荡", 3, true);
      break;
    case 3:
      // The guard keeps a repeated clear, or a limit that is already higher, from queuing the
      // notice again or lowering lockNum.
      if (bag.lockNum <= 6) {
        AddLineUpSlotNotice();
        bag.lockNum = 7;
      }
      break;
    case 4:
      AddNotice("NewPlanePicture/SaoDang/转盘@1x", "每日挑战", 1, false);
      if (bag.lockNum <= 7) {
        AddLineUpSlotNotice();
        bag.lockNum = 8;
      }
      break;
    default:
      break;
  }
  if (!bag.unLockTower) return;
  std::vector<int>& locked = *bag.unLockTower;
  if (!bag.UnBattleTowers) bag.UnBattleTowers.emplace();
  for (const auto& [id, row] : dm->towersData.itemDic) {
    // Opens rows whose unlockValue equals this level exactly. Type and Level need no test here,
    // since the locked list searched below was filled through IsChapterTower.
    if (row->unlockType != UnlockType::chapterUnlock || row->unlockValue != obj) continue;
    auto it = std::find(locked.begin(), locked.end(), id);
    if (it == locked.end()) continue;
    // The id leaves the locked list as it joins the bench, so a second call for the same level
    // does not find it and cannot add it twice.
    locked.erase(it);
    bag.UnBattleTowers->push_back(id);
    if (TipManger::instance) TipManger::instance->AddTip(row->Name + "已解锁");
    TongZhiPlane::AddTongZhiItem(TongZhiItem(row->IconPath, row->Name, 2, false));
  }
}

void GameStatic::VersionUpdateData() {
  GameTrace::Note("GameStatic::VersionUpdateData");
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  PlayerData& player = dm->playerData;
  BagData& bag = dm->bagData;
  if (player.Version == kSaveVersion) return;
  player.Version = kSaveVersion;
  bag.unLockTower = std::vector<int>{};
  if (!bag.UnBattleTowers) bag.UnBattleTowers.emplace();
  const std::vector<int> lineUp = bag.BattleTowerItems_id.value_or(std::vector<int>{});
  for (const auto& [id, row] : dm->towersData.itemDic) {
    if (!IsChapterTower(*row)) continue;
    if (player.levelState < row->unlockValue) {
      if (!Contains(*bag.unLockTower, id)) bag.unLockTower->push_back(id);
    } else if (!Contains(*bag.UnBattleTowers, id) && !Contains(lineUp, id)) {
      // An open tower joins the bench only if it is neither there nor deployed, so the player's
      // own placing is kept.
      bag.UnBattleTowers->push_back(id);
    }
  }

  // The claimed flags follow the key-wave table; flags and ids already saved are kept by position.
  using Flags = engine::IntDict<std::vector<bool>>;
  using Ids = engine::IntDict<std::vector<int>>;
  const Flags oldFlags = player.boxRewardLevelRecord.value_or(Flags{});
  const Ids oldIds = player.boxRewardLevelToId.value_or(Ids{});
  Flags flags;
  Ids ids;
  for (const auto& [id, row] : dm->keyWaveRewardExcelData.itemDic) {
    flags[row->LevelID].push_back(false);
    ids[row->LevelID].push_back(id);
  }
  auto keepOld = [](auto& fresh, const auto& old) {
    for (const auto& [level, values] : old) {
      auto it = fresh.find(level);
      if (it == fresh.end()) continue;
      // Rows added to the table start unclaimed and surplus saved values are dropped: saved flags
      // {true, false} against three rows give {true, false, false}. A level that is no longer in
      // the table is not carried over.
      const size_t n = std::min(values.size(), it->second.size());
      for (size_t i = 0; i < n; ++i) it->second[i] = values[i];
    }
  };
  keepOld(flags, oldFlags);
  keepOld(ids, oldIds);
  player.boxRewardLevelRecord = std::move(flags);
  player.boxRewardLevelToId = std::move(ids);
  dm->SaveData(true);
}

void GameStatic::SetDebrisLevel() {
  GameTrace::Note("GameStatic::SetDebrisLevel");
  // A second fill would list every fragment twice and double its odds.
  if (debrisLevelSet) {
    engine::log::Warning("the fragment lists are already filled in this run; they are left as they are");
    return;
  }
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  for (const auto& [id, row] : dm->itemExcelData.itemDic)
    if (row->type == 1) itemDebris[row->Quality].push_back(row);
  debrisLevelSet = true;
}

GameStatic::DebrisDraws GameStatic::RangDebris(int GreenFragments, int BlueFragments, int PurpleFragments) {
  DebrisDraws draws;
  if (GreenFragments > 0) {
    // Level 1 always pays its green fragments as the first tower's.
    if (GameManager::Instance && GameManager::Instance->nowLevel == 1) {
      // The whole count goes to item 3001 without a random draw, so 4 green fragments give one
      // entry of 4. The item is looked up in the quality 1 list, so SetDebrisLevel must have run.
      auto it = itemDebris.find(1);
      if (it != itemDebris.end())
        for (const itemExcelItem* item : it->second)
          if (item->id == kGreenLevelOneItem) AddDraws(draws, item, GreenFragments);
    } else {
      DrawSingles(draws, 1, GreenFragments);
    }
  }
  DrawSingles(draws, 2, BlueFragments);
  DrawSingles(draws, 3, PurpleFragments);
  return draws;
}

std::string GameStatic::GetString(int a, const std::string& b) { return fmt::format("{0}:{1}", a, b); }

engine::Vec3 GameStatic::Calculate_CenterPoint(const std::vector<engine::Transform*>& nodes) {
  double x = 0, z = 0;
  int count = 0;
  const engine::Transform* first = nullptr;
  for (const engine::Transform* node : nodes) {
    if (!node) continue;
    if (!first) first = node;
    const engine::Vec3 p = node->position();
    x += p.x;
    z += p.z;
    ++count;
  }
  if (!first) {
    engine::log::Error("GameStatic::Calculate_CenterPoint: no node to centre on; the origin is given");
    return {};
  }
  return {float(x / count), first->position().y, float(z / count)};
}

int GameStatic::CalculateLengthOfText(const std::string& message, const engine::Text& text) {
  // The engine's advances can be half units; the width is rounded once, not per character.
  return int(std::lround(engine::Text::CharactersAdvance(message, text.fontSize)));
}

double GameStatic::MathWithTime(engine::DateTime now, engine::DateTime dateTime) {
  // Truncated towards zero, so a negative span gives a negative component.
  const int64_t wholeSeconds = (now.ticksMs - dateTime.ticksMs) / 1000;
  // Only the remainder after whole minutes: a span of 125 seconds gives 5, and the same span the
  // other way gives -5.
  return double(wholeSeconds % 60);
}

std::unique_ptr<ITowersBuffBase> GameStatic::GetBuffClass(int id) { return BuffInstanceCS::Create(id); }

void GameStatic::SetAllTowerBuffs() {
  allTowersBuffs.clear();
  for (const auto& [id, prototype] : BuffInstanceCS::allTowersBuffs()) allTowersBuffs[id] = prototype->CreatNewThis();
}

void GameStatic::SetBattlPool() {
  for (auto* pool : {&BattleTowerPool_OneLevel, &BattleTowerPool_TwoLevel, &BattleTowerPool_ThreeLevel,
                     &BattleTowerPool_FourLevel, &BaoZi, &ShuiJiao})
    pool->clear();
  DataManager* dm = DataManager::Instance();
  if (!dm || !dm->bagData.BattleTowerItems_id) return;
  for (int card : *dm->bagData.BattleTowerItems_id) {
    if (card == 0) continue;
    const towersExcelItem* cardRow = dm->towersData.GettowersExcelItem(card);
    if (!cardRow) {
      engine::log::Error("line-up card {} has no tower-card row; it adds nothing to the draw pools", card);
      continue;
    }
    for (const battleTowersExcelItem& row : dm->battleTowersExcelData.items) {
      // One card brings in the rows of its Type at all levels, so a level 1 card also supplies the
      // level 2 and 3 draws. The pools point into the table, whose rows must stay in place while
      // the pools are used.
      if (row.Type != cardRow->Type) continue;
      if (row.Type == 2) BaoZi.push_back(&row);
      else if (row.Type == 104) ShuiJiao.push_back(&row);
      else if (row.Level == 1) BattleTowerPool_OneLevel.push_back(&row);
      else if (row.Level == 2) BattleTowerPool_TwoLevel.push_back(&row);
      else if (row.Level == 3) BattleTowerPool_ThreeLevel.push_back(&row);
      else if (row.Level == 4) BattleTowerPool_FourLevel.push_back(&row);
    }
  }
}

namespace {

const battleTowersExcelItem* RandomRow(const std::vector<const battleTowersExcelItem*>& pool) {
  if (pool.empty()) return nullptr;
  return pool[size_t(engine::World::Current().random().Range(0, int(pool.size())))];
}

// Takes the first match, so rows listed twice gain no extra odds here, unlike in RandomRow, where
// each listing counts.
const battleTowersExcelItem* FirstOfLevel(const std::vector<const battleTowersExcelItem*>& list, int level) {
  auto it = std::find_if(list.begin(), list.end(), [level](const auto* r) { return r->Level == level; });
  return it == list.end() ? nullptr : *it;
}

}  // namespace

const battleTowersExcelItem* GameStatic::GetBattleTower() {
  engine::Random& random = engine::World::Current().random();
  const bool hasBaoZi = !BaoZi.empty();
  const int a = random.Range(0, 100);
  const battleTowersExcelItem* row = nullptr;
  // With a = 92 and b = 95, a line-up with BaoZi takes the level 2 row of BaoZi, while one without
  // is still under its limit of 95 and draws from the level 2 pool. From a = 95 up, both go to
  // ShuiJiao.
  if (a < (hasBaoZi ? regularLimitWithBaoZi : regularLimitWithoutBaoZi)) {
    const int b = random.Range(0, 100);
    row = RandomRow(b < towLevelTowerProbability     ? BattleTowerPool_OneLevel
                    : b < ThreeLevelTowerProbability ? BattleTowerPool_TwoLevel
                                                     : BattleTowerPool_ThreeLevel);
  } else {
    const int b = random.Range(0, 100);
    const int level = b < towLevelTowerProbability ? 1 : b < ThreeLevelTowerProbability ? 2 : 3;
    row = FirstOfLevel(hasBaoZi && a < regularLimitWithoutBaoZi ? BaoZi : ShuiJiao, level);
    if (!row) engine::log::Info("没有随机到其他东西");
  }
  // An empty pool of the line-up falls back on the level-1 pool as a missing special row does.
  if (!row) row = RandomRow(BattleTowerPool_OneLevel);
  if (!row) engine::log::Error("the battle draw pools are empty; the tray draw finds no tower");
  return row;
}

const battleTowersExcelItem* GameStatic::GetBattleTowerWithID(int id) {
  DataManager* dm = DataManager::Instance();
  const battleTowersExcelItem* row = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(id) : nullptr;
  if (!row) engine::log::Error("battle-tower row {} does not exist", id);
  return row;
}

void GameStatic::ResetStatics() {
  for (auto* pool : {&BattleTowerPool_OneLevel, &BattleTowerPool_TwoLevel, &BattleTowerPool_ThreeLevel,
                     &BattleTowerPool_FourLevel, &BaoZi, &ShuiJiao})
    pool->clear();
  items.clear();
  itemDebris.clear();
  isShowingContiue = false;
  isNeedChanceScene = false;
  // Has to be reset together with itemDebris, otherwise SetDebrisLevel would refuse to refill the
  // emptied lists.
  debrisLevelSet = false;
  zoneTtemDic.clear();
  lightningLink.clear();
  TowersItemShowDes.clear();
  TowersItemShowVedio.clear();
  allTowersBuffs.clear();
  // The battle's registries are game-wide state as well; a fresh world starts without them.
  BuffInstanceCS::ResetStatics();
  BuffManager::ResetStatics();
}
