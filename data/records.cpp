/*
 * Gives new records their starting lists and brings loaded ones into the shape the game indexes.
 * Each RepairAfterLoad first clamps the numbers through RecordRangeCheck and then fills null or
 * short lists with the two helpers below, which log what they mend. A record already within its
 * ranges and with its lists complete passes through unchanged.
 */
#include "data/records.hpp"

#include "data/RecordRanges.hpp"
#include "engine/log.hpp"

namespace {

// Gives a null or short list at least `size` entries of `fill`; says so when it had to.
template <class T>
void Mend(std::optional<std::vector<T>>& list, size_t size, T fill, std::string_view record, std::string_view member) {
  if (list && list->size() >= size) return;
  if (!list) {
    engine::log::Warning("{}: stored record has no \"{}\"; it gets {} entries", record, member, size);
    list.emplace();
  } else {
    engine::log::Warning("{}: stored \"{}\" has {} entries, fewer than {}; the rest are added", record, member,
                         list->size(), size);
  }
  // Only appends: {3, 1} mended to five entries of 0 becomes {3, 1, 0, 0, 0}. Longer lists have
  // already returned above.
  list->resize(size, fill);
}

template <class T>
void MendEmpty(std::optional<T>& value, std::string_view record, std::string_view member) {
  if (value) return;
  engine::log::Warning("{}: stored record has no \"{}\"; it is made empty", record, member);
  value.emplace();
}

}  // namespace

void PlayerData::RepairAfterLoad() {
  {
    // The named members skip the general clamp. The two volumes get their own range below, since
    // the general one would let a volume of 5 stand; the other two stay as stored. The block ends
    // the checker, so its log line comes before the mending warnings.
    RecordRangeCheck check("PlayerData", {"guiteIndex", "levelChanceValue", "AudioVolme", "MusicVolme"});
    Visit(check);
    check.Fraction("AudioVolme", AudioVolme);
    check.Fraction("MusicVolme", MusicVolme);
  }
  MendEmpty(boxRewardLevelRecord, "PlayerData", "boxRewardLevelRecord");
  MendEmpty(boxRewardLevelToId, "PlayerData", "boxRewardLevelToId");
  Mend(discountDate, 5, 0, "PlayerData", "discountDate");
  // The shop reads one bought flag per good on the shelf.
  if (goodID && !goodID->empty()) Mend(buyState, goodID->size(), false, "PlayerData", "buyState");
}

// The sizes of BattleTowerItems_id and debrisType must agree with those RepairAfterLoad restores.
void BagData::Init() {
  LockTowers = std::vector<int>(10, 0);
  BattleTowers = std::vector<int>(10, 0);
  UnBattleTowers = std::vector<int>{};
  unLockTower = std::vector<int>{};
  TowersLevel = std::vector<int>(10, 0);
  BattleTowerItems_id = std::vector<int>(8, 0);
  if (!debrisNum) debrisNum = engine::IntDict<int>{};
  debrisType = std::vector<int>(kDebrisTypes, 0);
  lockNum = 0;
}

void BagData::RepairAfterLoad() {
  BringIntoRange(*this, "BagData");
  MendEmpty(UnBattleTowers, "BagData", "UnBattleTowers");
  MendEmpty(unLockTower, "BagData", "unLockTower");
  Mend(BattleTowerItems_id, 8, 0, "BagData", "BattleTowerItems_id");
  // Has to come before the debrisType step, which dereferences debrisNum. Its counts are already
  // clamped at this point, so the mirror receives the clamped values.
  MendEmpty(debrisNum, "BagData", "debrisNum");
  if (!debrisType || debrisType->size() < static_cast<size_t>(kDebrisTypes)) {
    Mend(debrisType, kDebrisTypes, 0, "BagData", "debrisType");
    // The counts in debrisNum are the true ones; the array only mirrors them.
    for (const auto& [type, count] : *debrisNum) {
      if (type >= 0 && type < kDebrisTypes) {
        (*debrisType)[type] = count;
      } else {
        engine::log::Warning("BagData: fragments of tower type {} have no place in \"debrisType\"", type);
      }
    }
  }
}

void EndLessDate::Init() { isReward = std::vector<bool>(kRewardBoxes, false); }

void EndLessDate::RepairAfterLoad() {
  BringIntoRange(*this, "EndLessDate");
  // A stored {true} becomes {true, false, false, false}, so flags already set are kept.
  Mend(isReward, kRewardBoxes, false, "EndLessDate", "isReward");
}

void ContinueToChallengeDate::RepairAfterLoad() {
  {
    // These four have bounds other than 0 to kCounterCeiling: the general clamp would turn a valid
    // -1 or a negative coin into 0. A name added here needs its own Within call below.
    RecordRangeCheck check("ContinueToChallengeDate", {"nowMonsterIndex", "coin", "zanCunTowerId", "expLevel"});
    Visit(check);
    check.Within("nowMonsterIndex", nowMonsterIndex, -1, kCounterCeiling);
    check.Within("coin", coin, kLowestCoin, kCounterCeiling);
    check.Within("zanCunTowerId", zanCunTowerId, -1, kCounterCeiling);
    check.Within("expLevel", expLevel, 0, kMaxBattleLevel);
    // 35 seats and 10 tray places allow 45 entries; of 60 stored ones the first 45 stay.
    // battleTowerPos has the same limit, so lists of equal length are still equal after the cut.
    check.Cap("battleTowerId", battleTowerId, kBoardSeats + kTrayRoom);
    check.Cap("battleTowerPos", battleTowerPos, kBoardSeats + kTrayRoom);
    check.Cap("UnlockItemIndex", UnlockItemIndex, kTrayRoom);
    check.Cap("UnlockItemIndexState", UnlockItemIndexState, kTrayRoom);
    check.Cap("playerHaveSquare", playerHaveSquare, kBoardSeats);
    check.Cap("getBuffIds", getBuffIds, kMaxHeldBuffs);
  }
  // Cap passes over null lists, so they are made here.
  MendEmpty(battleTowerId, "ContinueToChallengeDate", "battleTowerId");
  MendEmpty(UnlockItemIndex, "ContinueToChallengeDate", "UnlockItemIndex");
  MendEmpty(UnlockItemIndexState, "ContinueToChallengeDate", "UnlockItemIndexState");
  MendEmpty(playerHaveSquare, "ContinueToChallengeDate", "playerHaveSquare");
  MendEmpty(battleTowerPos, "ContinueToChallengeDate", "battleTowerPos");
  MendEmpty(getBuffIds, "ContinueToChallengeDate", "getBuffIds");
}

void BuryingPointDate::RepairAfterLoad() {
  // The four named numbers stay exactly as stored.
  BringIntoRange(*this, "BuryingPointDate", {"nowLevel", "monsterIndex", "lastLevel", "lastFailMonsterIndex"});
  MendEmpty(joinInAllCount, "BuryingPointDate", "joinInAllCount");
  MendEmpty(levelFailCount, "BuryingPointDate", "levelFailCount");
}

void OtherGameData::RepairAfterLoad() {
  // Clamps the dictionary's values; a null one is skipped here and made empty next.
  BringIntoRange(*this, "OtherGameData");
  MendEmpty(LookVedioToUnlock, "OtherGameData", "LookVedioToUnlock");
}
