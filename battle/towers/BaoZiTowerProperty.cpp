/*
 * Keeps the bun's two roles apart: finding which neighbours its buff reaches, and marking those
 * cells while a piece is dragged. GetAreaTower works from the tower's own position and returns
 * shooting towers for the buff side. ShowSetEffect answers the board's drag event and keeps its
 * marked towers in oldTowers, so that the next report can hide them. Both write pos, so it holds
 * whichever cell was handled last. InitValue subscribes to the drag event, and DesotoryTower or
 * OnDestroy, whichever comes first, unsubscribes.
 */
#include "battle/towers/BaoZiTowerProperty.hpp"

#include "battle/towers/Tower.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"

namespace {

// The tower of the piece on a board cell, or null.
Tower* TowerOnCell(const ZonePool::ItemPos& at) {
  auto it = GameStatic::zoneTtemDic.find(at);
  if (it == GameStatic::zoneTtemDic.end()) return nullptr;
  const ZoneItem* cell = it->second.get();
  const TowersItem* piece = cell ? cell->towersItem.get() : nullptr;
  engine::GameObject* go = piece ? piece->tower.get() : nullptr;
  return go ? go->GetComponent<Tower>() : nullptr;
}

ZonePool::ItemPos Plus(const ZonePool::ItemPos& a, const ZonePool::ItemPos& b) {
  return {a.xIndex + b.xIndex, a.yIndex + b.yIndex};
}

}  // namespace

void BaoZiTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  isAdd = false;
  buffID = towersExcelItem && towersExcelItem->buffs ? *towersExcelItem->buffs : std::vector<int>{};
  if (Tower* t = tower.get()) pos = t->pos;
  // A repeated set-up must not add the handler twice; the same flag makes Unsubscribe harmless on
  // its second call.
  if (!subscribed_) {
    GameAction::SetTowerShowEffect.Add(this, &BaoZiTowerProperty::ShowSetEffect);
    subscribed_ = true;
  }
  towerBaseID = kBaseBuffId;
  isOne = true;
}

void BaoZiTowerProperty::Attack() {
  GameController* gc = GameController::Instance;
  isAdd = gc && !gc->isBuilding;
}

void BaoZiTowerProperty::OnUpdate() {
  // Never fires and never ticks its buffs.
  GameController* gc = GameController::Instance;
  isAdd = gc && !gc->isBuilding;
}

std::vector<TowerPersonalProperty*> BaoZiTowerProperty::GetAreaTower() {
  std::vector<TowerPersonalProperty*> area;
  const Tower* self = tower.get();
  if (!self) return area;
  // Taken afresh because a drag report may have left pos on a hovered cell.
  pos = self->pos;
  // The tower hangs under the piece's "Image", which hangs under the piece.
  const engine::Transform* image = transform().parent();
  const engine::Transform* pieceNode = image ? image->parent() : nullptr;
  const TowersItem* piece = pieceNode ? pieceNode->gameObject().GetComponent<TowersItem>() : nullptr;
  if (!piece || !piece->enterMainZone) return area;
  // A bun on (2,3) looks at (2,4), (2,2), (1,3) and (3,3); cells missing from the dictionary or
  // without a tower add nothing.
  for (const ZonePool::ItemPos& offset : effectArea) {
    Tower* other = TowerOnCell(Plus(pos, offset));
    TowerPersonalProperty* t = other ? other->GetComponent<TowerPersonalProperty>() : nullptr;
    if (t && !t->IsSupportTower()) area.push_back(t);
  }
  return area;
}

void BaoZiTowerProperty::HideOld() {
  for (const engine::Ref<Tower>& r : oldTowers)
    if (Tower* t = r.get()) t->HideEffect();
}

void BaoZiTowerProperty::ShowSetEffect(engine::GameObject* obj, bool isSet, ZoneItem* zoneItem) {
  if (!zoneItem) {
    HideOld();
    pos = {0, 0};
    return;
  }
  if (isSet) {
    isOne = true;
    pos = zoneItem->pos;
    HideOld();
    return;
  }
  // Repeated reports for one cell stop here, unless set-up or a drop has set isOne to force a
  // refresh.
  if (pos == zoneItem->pos && !isOne) return;
  isOne = false;
  pos = zoneItem->pos;
  HideOld();
  newTowers.clear();
  // Each subscribed bun hears of each drag, but only the dragged one marks neighbours; the others
  // end with empty lists. Unlike GetAreaTower, the preview marks support towers too.
  if (obj == &gameObject()) {
    for (const ZonePool::ItemPos& offset : effectArea) {
      Tower* t = TowerOnCell(Plus(pos, offset));
      if (!t) continue;
      t->ShowUpEffect(false);
      newTowers.emplace_back(t);
    }
  }
  oldTowers = newTowers;
}

void BaoZiTowerProperty::Unsubscribe() {
  if (!subscribed_) return;
  GameAction::SetTowerShowEffect.Remove(this, &BaoZiTowerProperty::ShowSetEffect);
  subscribed_ = false;
}

void BaoZiTowerProperty::DesotoryTower() {
  TowerPersonalProperty::DesotoryTower();
  Unsubscribe();
}

void BaoZiTowerProperty::OnDestroy() { Unsubscribe(); }
