#include "board/UnlockItem.hpp"

#include "board/ZoneItem.hpp"
#include "framework/GameAction.hpp"

void UnlockItem::ReturnToPool(bool isNotThing) {
  if (!enterMainZone && !isNotThing) return;
  enterMainZone.reset();
  GameAction::ItemReturnToPool.Raise(&transform());
}
