#pragma once
// Builds battle towers from their battle-tower rows, keeps the registry of built towers and puts
// the hybrid hints on a new tower whose enabled partner already stands.
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "board/IBuilder.hpp"
#include "engine/world.hpp"

class Tower;

class TowerBuilder : public IBuilder<Tower> {
 public:
  TowerBuilder();
  // Tower object (by its id, so in building order) to its tower component.
  std::map<engine::ObjectId, engine::Ref<Tower>> allTower;
  // Ids of the hybrid battle-tower rows, in table order.
  std::vector<int> ZaJiaoID;
  // The battle-tower row of the next tower to build; callers set it right before GetProduct.
  int CreateId = 0;

  Tower* GetProductClass(engine::GameObject* gameObject) const override;
  // The new tower object for CreateId under parent, or null.
  engine::GameObject* GetProduct(engine::Transform* parent) override;
  void SetData(Tower* productClassGo) override;
  // Nothing in the game merges through the builder; the pieces merge themselves.
  void UpProductLevel(engine::GameObject* upGame1, engine::GameObject* upGame2, engine::Transform* parent,
                      std::function<void(engine::GameObject*)> action) override;
  void DestoryProduct(engine::GameObject* obj) override;
  void DestoryAllProduct() override;

  // The instance of "Prefabs/GamePrefabs/" + itemName under the parent, or null.
  engine::GameObject* GetResource(std::string_view itemName, engine::Transform* parent);
  // Registers the tower and, when its enabled partner stands, puts the hints on both.
  void AllTowAddGame(engine::GameObject* gameObject, Tower* tower);
  // The first registered tower of the partner row, which gets its hint marker; or null.
  Tower* GetSynthesis(int sythesis, Tower* tower);
  // The hint marker on the tower.
  void CreatGirdEffect(Tower* tower, Tower* otherTower);
  // The merge badge between the two tower objects.
  void CreatEffect(engine::GameObject* position, engine::GameObject* pos);
};
