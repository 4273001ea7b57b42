/*
 * Keeps the state of one grid cell: its look, whether it is unlocked and which pieces refer to it.
 * Pieces write these links directly, and two global events, both handled by ItemReturnToPool,
 * clear them when a piece is lifted or sent back.
 */
#include "board/ZoneItem.hpp"

#include "battle/towers/Tower.hpp"
#include "board/TowersItem.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/UnlockItem.hpp"
#include "framework/BasePanel.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"

void ZoneItem::SetIsMainItem(bool value) {
  m_isMainItem = value;
  // Only becoming the main cell passes the position on to the tower; losing that role leaves the
  // tower's position alone.
  if (!value || !towersItem) return;
  if (engine::GameObject* towerObject = towersItem->tower.get())
    if (Tower* t = towerObject->GetComponent<Tower>()) t->pos = pos;
}

void ZoneItem::SetLook(int index) {
  // The index goes unchecked, so sprites needs entries 0 to 2.
  if (bg) bg->sprite = sprites[size_t(index)];
}

void ZoneItem::NormalAction() { SetLook(0); }
void ZoneItem::HightAction() { SetLook(1); }
void ZoneItem::RedAction() { SetLook(2); }

void ZoneItem::SetToItemType() { gameObject().SetActive(isUnLock); }

void ZoneItem::Show() { gameObject().SetActive(true); }

void ZoneItem::ShowHight(float waitTime) {
  // The cell may be gone when the timer fires, so it is held by Ref, and the panel is looked up
  // only then.
  engine::Ref<ZoneItem> self(this);
  Singleton<TimerManager>::Instance().CreateTimer(waitTime, [self] {
    ZoneItem* cell = self.get();
    BasePanel* panel = ZonePool::FindDargModelPanel();
    engine::Transform* layer = panel ? panel->transform().Find("EffectParent") : nullptr;
    // Without the build panel's effect layer there is nothing to flash on.
    if (!cell || !layer || !GameManager::Instance) return;
    engine::GameObject* flash = GameManager::Instance->GetGameObjectResource(FactoryType::GameFactory, "GeZiHight", layer);
    if (!flash) return;
    flash->transform().SetPosition(cell->transform().position());
    flash->world().Destroy(flash, 1.9f);
  });
}

// Matches the piece by its transform, so cells holding other pieces ignore the event.
void ZoneItem::ItemReturnToPool(engine::Transform* obj) {
  if (!obj) return;
  if (towersItem && &towersItem->transform() == obj) {
    towersItem.reset();
    // Removing a tower leaves isUnLock as it is; removing either kind of unlocking piece below
    // locks the cell again.
    m_isMainItem = false;
  }
  if (unlockItem && &unlockItem->transform() == obj) {
    unlockItem.reset();
    isUnLock = false;
    m_isMainItem = false;
  }
  if (moveUnlockItem && &moveUnlockItem->transform() == obj) {
    moveUnlockItem.reset();
    isUnLock = false;
    m_isMainItem = false;
  }
}

void ZoneItem::OnEnable() {
  // OnDisable must remove this same pair.
  GameAction::RemoveItemPool.Add(this, &ZoneItem::ItemReturnToPool);
  GameAction::ItemReturnToPool.Add(this, &ZoneItem::ItemReturnToPool);
}

void ZoneItem::OnDisable() {
  GameAction::RemoveItemPool.Remove(this, &ZoneItem::ItemReturnToPool);
  GameAction::ItemReturnToPool.Remove(this, &ZoneItem::ItemReturnToPool);
}

// The global index describes the current board or nothing.
void ZoneItem::OnDestroy() { GameStatic::zoneTtemDic.clear(); }
