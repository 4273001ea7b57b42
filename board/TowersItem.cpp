#include "board/TowersItem.hpp"

#include "board/LightningLink.hpp"
#include "board/ZoneItem.hpp"
#include "data/DataManager.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"

void TowersItem::ReturnToPool(bool isNotThing) {
  if (!enterMainZone && !isNotThing) return;
  enterMainZone.reset();
  GameAction::ItemReturnToPool.Raise(&transform());
}

namespace {
engine::Transform* PictureOf(const TowersItem& piece) {
  engine::GameObject* towerObject = piece.tower.get();
  return towerObject ? towerObject->transform().Find("tower") : nullptr;
}
}  // namespace

void TowersItem::CreateLightning() {
  DataManager* dm = DataManager::Instance();
  if (dm && dm->playerData.isCloseTowerLight) return;
  const battleTowersExcelItem* row = m_battleTowersExcelItem;
  // A top-level piece merges with nothing; hybrid partners show their badge instead.
  if (!row || row->nextID == 0) return;
  engine::Transform* mine = PictureOf(*this);
  GameManager* gm = GameManager::Instance;
  if (!mine || !gm) return;
  engine::Transform* parent = transform().parent() ? transform().parent()->parent() : nullptr;
  for (TowersItem* other : gameObject().world().FindObjectsOfType<TowersItem>()) {
    if (other == this || !other->isActiveAndEnabled() || !other->m_battleTowersExcelItem) continue;
    if (other->m_battleTowersExcelItem->id != row->id) continue;
    engine::Transform* theirs = PictureOf(*other);
    if (!theirs) continue;
    engine::GameObject* link = parent ? gm->GetGameObjectResource(FactoryType::GameFactory, "Effect/闪电链接", parent)
                                      : gm->GetGameObjectResource(FactoryType::GameFactory, "Effect/闪电链接");
    if (!link) return;
    if (LightningLink* l = link->GetComponent<LightningLink>()) l->Initialized(mine, theirs);
    GameStatic::lightningLink.emplace_back(link);
  }
}

void TowersItem::DestroyLightning() {
  for (const engine::Ref<engine::GameObject>& link : GameStatic::lightningLink)
    if (link) link->world().Destroy(link.get());
  GameStatic::lightningLink.clear();
}
