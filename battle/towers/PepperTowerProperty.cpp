/*
 * Keeps a support tower's buffs running without a target and looks up shooting towers on the
 * board, one at random or those beside its own cell. Both lookups read GameStatic::zoneTtemDic and
 * pass over support towers, so a pepper never picks itself. InitValue relies on tower, which
 * Tower::Init sets, to copy the anchor cell.
 */
#include "battle/towers/PepperTowerProperty.hpp"

#include "battle/towers/Tower.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"

namespace {

TowerPersonalProperty* PropertyOnCell(const ZoneItem* cell) {
  const TowersItem* piece = cell ? cell->towersItem.get() : nullptr;
  engine::GameObject* go = piece ? piece->tower.get() : nullptr;
  return go ? go->GetComponent<TowerPersonalProperty>() : nullptr;
}

}  // namespace

void PepperTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  isAdd = false;
  buffID = towersExcelItem && towersExcelItem->buffs ? *towersExcelItem->buffs : std::vector<int>{};
  addSpeedValue = CardSkillValue();
  // BeginToBattle builds the innate buff from this id and hands it the card's skill value.
  towerBaseID = kBaseBuffId;
  if (Tower* t = tower.get()) pos = t->pos;
}

void PepperTowerProperty::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (!gc || gc->isPause() || gc->gameover() || gc->isBuilding) return;
  UpdateBuffs();
}

// With one piece on one cell and another on three, the larger one is drawn three times out of
// four.
TowerPersonalProperty* PepperTowerProperty::GetRandTower() const {
  std::vector<TowerPersonalProperty*> found;
  for (const auto& [at, cell] : GameStatic::zoneTtemDic) {
    TowerPersonalProperty* t = PropertyOnCell(cell.get());
    if (t && !t->IsSupportTower()) found.push_back(t);
  }
  if (found.empty()) return nullptr;
  return found[size_t(engine::World::Current().random().Range(0, int(found.size())))];
}

// From anchor (2, 3) it looks at (2, 4), (2, 2), (1, 3) and (3, 3); cells outside the board are
// skipped, and a piece covering two of them is listed twice.
std::vector<TowerPersonalProperty*> PepperTowerProperty::GetAreaTower() const {
  std::vector<TowerPersonalProperty*> area;
  for (const ZonePool::ItemPos& offset : effectArea) {
    auto it = GameStatic::zoneTtemDic.find({pos.xIndex + offset.xIndex, pos.yIndex + offset.yIndex});
    if (it == GameStatic::zoneTtemDic.end()) continue;
    TowerPersonalProperty* t = PropertyOnCell(it->second.get());
    if (t && !t->IsSupportTower()) area.push_back(t);
  }
  return area;
}

void PepperTowerProperty::DesotoryTower() {
  // A pepper taken off mid-wave ends its boosts, which would otherwise outlive it.
  EnterBuilding();
  TowerPersonalProperty::DesotoryTower();
}
