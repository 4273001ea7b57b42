#pragma once
// Builds battle towers from their battle-tower rows and keeps the registry of built towers.
#include <map>
#include <vector>

#include "engine/world.hpp"

class Tower;

class TowerBuilder {
 public:
  TowerBuilder();
  // Tower object to its tower component.
  std::map<engine::ObjectId, Tower*> allTower;
  // Ids of the hybrid battle-tower rows, in table order.
  std::vector<int> ZaJiaoID;
  int CreateId = 0;

  void DestoryProduct(engine::GameObject* obj);
};
