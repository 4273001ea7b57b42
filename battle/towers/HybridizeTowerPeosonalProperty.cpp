/*
 * Builds a hybrid from the cards of its pieces: InitValue turns the composition ids into player
 * cards in mySons, and ResetValue computes the stats from the first of them. Attack then fires a
 * bullet chosen by the hybrid's own type. Derived kinds override ResetValue to pass another
 * cooldown floor.
 */
#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"

#include "data/DataManager.hpp"
#include "engine/log.hpp"

namespace {
constexpr float kCooldownFloor = 0.4f;
constexpr int kHybridTrailQuality = 3;
}  // namespace

void HybridizeTowerPeosonalProperty::InitValue(const ::battleTowersExcelItem& item) {
  TakeAnimatorPathAndRow(item);
  // Emptied first, so that a repeated set-up does not append the pieces again.
  mySons.clear();
  DataManager* dm = DataManager::Instance();
  if (item.CompositionID && dm) {
    for (int id : *item.CompositionID) {
      const ::battleTowersExcelItem* piece = dm->battleTowersExcelData.GetbattleTowersExcelItem(id);
      if (!piece) {
        engine::log::Error("hybrid {} is made of battle-tower row {}, which the table lacks", item.id, id);
        // The null keeps later pieces in their places; above all, a missing first piece must not
        // let the second supply the stats.
        mySons.push_back(nullptr);
        continue;
      }
      mySons.push_back(GetMyBagDateTower(piece->Type));
    }
  }
  FindBattleScreen();
  index = 0;
  ResetValue();
}

void HybridizeTowerPeosonalProperty::ResetValue() { ResetHybridValue(kCooldownFloor); }

void HybridizeTowerPeosonalProperty::ResetHybridValue(float floor) {
  const ::towersExcelItem* first = mySons.empty() ? nullptr : mySons.front();
  if (!first)
    engine::log::Error("hybrid {} has no card of its first piece; it stays idle",
                       battleTowersExcelItem ? battleTowersExcelItem->id : 0);
  // Also called with null when the first card is missing, after the error is logged.
  ComputeStats(first, true, floor);
}

void HybridizeTowerPeosonalProperty::Attack() {
  if (!Desert) return;
  FireBullect(battleTowersExcelItem ? battleTowersExcelItem->Type : 0, kHybridTrailQuality);
  // The next target is chosen only after the shot has gone to the current one.
  GetDesert();
  PlayAttackAnimation();
}

const ::towersExcelItem* HybridizeTowerPeosonalProperty::GetMyBagDateTower(int type) const {
  DataManager* dm = DataManager::Instance();
  if (!dm) return nullptr;
  auto firstOfType = [&](const std::optional<std::vector<int>>& ids) -> const ::towersExcelItem* {
    if (!ids) return nullptr;
    for (int id : *ids) {
      // Id 0 stands for no card and is passed over without a table lookup.
      if (id == 0) continue;
      const ::towersExcelItem* card = dm->towersData.GettowersExcelItem(id);
      if (card && card->Type == type) return card;
    }
    return nullptr;
  };
  // Deployed cards come before unlocked ones, and within a list the first of the type wins. If
  // type 7 is deployed as card 15 and unlocked as card 12, card 15 is returned; null means neither
  // list has the type.
  if (const ::towersExcelItem* deployed = firstOfType(dm->bagData.BattleTowerItems_id)) return deployed;
  return firstOfType(dm->bagData.unLockTower);
}
