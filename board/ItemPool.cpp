#include "board/ItemPool.hpp"

#include <algorithm>

#include "framework/GameAction.hpp"

bool ItemPool::Holds(const engine::Transform* entry) const {
  return entry && std::any_of(PoolTrans.begin(), PoolTrans.end(), [entry](const auto& t) { return t.get() == entry; });
}

void ItemPool::RemoveItemPool(engine::Transform* obj) {
  std::erase_if(PoolTrans, [obj](const engine::Ref<engine::Transform>& t) { return !t || t.get() == obj; });
}

void ItemPool::ItemReturnToPool(engine::Transform* enterTran) {
  if (enterTran && !Holds(enterTran)) PoolTrans.emplace_back(enterTran);
}

void ItemPool::OnEnable() {
  GameAction::RemoveItemPool.Add(this, &ItemPool::RemoveItemPool);
  GameAction::ItemReturnToPool.Add(this, &ItemPool::ItemReturnToPool);
}

void ItemPool::OnDisable() {
  GameAction::RemoveItemPool.Remove(this, &ItemPool::RemoveItemPool);
  GameAction::ItemReturnToPool.Remove(this, &ItemPool::ItemReturnToPool);
}
