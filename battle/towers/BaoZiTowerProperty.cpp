#include "battle/towers/BaoZiTowerProperty.hpp"

#include "battle/towers/Tower.hpp"
#include "board/TowersItem.hpp"
#include "board/ZoneItem.hpp"
#include "framework/GameStatic.hpp"

std::vector<TowerPersonalProperty*> BaoZiTowerProperty::GetAreaTower() const {
  std::vector<TowerPersonalProperty*> area;
  const Tower* self = tower.get();
  if (!self) return area;
  // The tower hangs under the piece's "Image", which hangs under the piece.
  const engine::Transform* image = transform().parent();
  const engine::Transform* pieceNode = image ? image->parent() : nullptr;
  const TowersItem* piece = pieceNode ? pieceNode->gameObject().GetComponent<TowersItem>() : nullptr;
  if (!piece || !piece->enterMainZone) return area;
  for (const ZonePool::ItemPos& offset : effectArea) {
    ZonePool::ItemPos at{self->pos.xIndex + offset.xIndex, self->pos.yIndex + offset.yIndex};
    auto it = GameStatic::zoneTtemDic.find(at);
    if (it == GameStatic::zoneTtemDic.end()) continue;
    const ZoneItem* cell = it->second.get();
    const TowersItem* other = cell ? cell->towersItem.get() : nullptr;
    engine::GameObject* otherTower = other ? other->tower.get() : nullptr;
    TowerPersonalProperty* t = otherTower ? otherTower->GetComponent<TowerPersonalProperty>() : nullptr;
    if (t && !t->IsSupportTower()) area.push_back(t);
  }
  return area;
}
