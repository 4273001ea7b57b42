/*
 * Sets up a tower's boost values from its first mySons row, steps it while a battle is running,
 * and collects the board towers by kind. Both getters filter the same board scan; the random one
 * leaves out dumplings too.
 */
#include "battle/towers/BaoCanDiTowerProperty.hpp"

#include "battle/towers/BaoZiTowerProperty.hpp"
#include "battle/towers/PepperTowerProperty.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"

namespace {
constexpr int kDumplingType = 104;

// The towers on the board cells, in cell order, once per cell a piece covers.
std::vector<TowerPersonalProperty*> BoardTowers() {
  // Repeats are kept, so a piece on two cells appears twice in GetAllTower's result and is twice
  // as likely to be drawn by GetRandTower.
  std::vector<TowerPersonalProperty*> towers;
  for (const auto& [at, cellRef] : GameStatic::zoneTtemDic) {
    const ZoneItem* cell = cellRef.get();
    const TowersItem* piece = cell ? cell->towersItem.get() : nullptr;
    engine::GameObject* go = piece ? piece->tower.get() : nullptr;
    if (TowerPersonalProperty* t = go ? go->GetComponent<TowerPersonalProperty>() : nullptr) towers.push_back(t);
  }
  return towers;
}

// dynamic_cast also matches derived classes, so subclasses of these three are left out too. This
// tower's own kind is among them, so the getters never return the tower itself.
bool Excluded(const TowerPersonalProperty* t) {
  return dynamic_cast<const PepperTowerProperty*>(t) || dynamic_cast<const BaoZiTowerProperty*>(t) ||
         dynamic_cast<const BaoCanDiTowerProperty*>(t);
}

bool IsDumpling(const TowerPersonalProperty* t) {
  // A tower without a table row counts as no dumpling and stays in the pool.
  return t->battleTowersExcelItem && t->battleTowersExcelItem->Type == kDumplingType;
}
}  // namespace

void BaoCanDiTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  HybridizeTowerPeosonalProperty::InitValue(item);
  // With no mySons row the speed value is 0 and buffID stays empty.
  const ::towersExcelItem* first = mySons.empty() ? nullptr : mySons.front();
  addSpeedValue = first ? first->SkillValue : 0.0f;
  towerBaseID = kInnateBuff;
  buffID = first ? first->buffs : std::nullopt;
}

void BaoCanDiTowerProperty::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (!gc || gc->isPause() || gc->gameover() || gc->isBuilding) return;
  StepTargetAndCooldown();
  // The boosts run whether or not a monster is in reach.
  UpdateBuffs();
}

std::vector<TowerPersonalProperty*> BaoCanDiTowerProperty::GetAllTower() const {
  std::vector<TowerPersonalProperty*> all;
  for (TowerPersonalProperty* t : BoardTowers())
    if (!Excluded(t)) all.push_back(t);
  return all;
}

TowerPersonalProperty* BaoCanDiTowerProperty::GetRandTower() const {
  std::vector<TowerPersonalProperty*> pool;
  for (TowerPersonalProperty* t : BoardTowers())
    if (!Excluded(t) && !IsDumpling(t)) pool.push_back(t);
  // Must precede the draw, since an empty pool has no valid index.
  if (pool.empty()) return nullptr;
  return pool[size_t(engine::World::Current().random().Range(0, int(pool.size())))];
}
