#pragma once
// Builds battle towers from their battle-tower rows and keeps the registry of built towers.
#include <map>
#include <vector>

#include "engine/world.hpp"

class Tower;

class TowerBuilder {
 public:
  TowerBuilder();
  // Tower object (by its id) to its tower component.
  std::map<engine::ObjectId, engine::Ref<Tower>> allTower;
  // Ids of the hybrid battle-tower rows, in table order.
  std::vector<int> ZaJiaoID;
  // The battle-tower row of the next tower to build; callers set it right before GetProduct.
  int CreateId = 0;

  Tower* GetProductClass(engine::GameObject* gameObject) const;
  // The new tower object for CreateId under parent, or null.
  engine::GameObject* GetProduct(engine::Transform* parent);
  void SetData(Tower* productClassGo);
  void DestoryProduct(engine::GameObject* obj);
};
