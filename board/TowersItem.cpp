#include "board/TowersItem.hpp"

#include "board/ZoneItem.hpp"
#include "framework/GameAction.hpp"

void TowersItem::ReturnToPool(bool isNotThing) {
  if (!enterMainZone && !isNotThing) return;
  enterMainZone.reset();
  GameAction::ItemReturnToPool.Raise(&transform());
}
