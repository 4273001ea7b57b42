#pragma once
// The board-level glue of a tower: binds its variant to the battle events and shows the
// "UpBuff" marker.
#include <vector>

#include "board/ZonePool.hpp"
#include "data/tables/ExcelEnums.hpp"
#include "engine/world.hpp"

class TowerPersonalProperty;

class Tower : public engine::Component {
 public:
  engine::Ref<TowerPersonalProperty> towerpersonalProperty;
  engine::Ref<engine::GameObject> upbuff;
  // The anchor cell; the board writes it when it marks the anchor.
  ZonePool::ItemPos pos;

  // Called by the tower builder right after the object is made.
  void Init();
  void OnDestroy() override;
  void DestoryTower();

  // true takes the marker away, false makes it.
  void ShowUpEffect(bool isSet);
  void HideEffect();
  static void SetUpBuffPos(SeatType seatType, engine::GameObject* marker);
  std::vector<Tower*> GetAdjacentTower() { return {}; }

 private:
  void Unsubscribe();
  // The property as subscribed; its Ref already reads null while the object is being destroyed.
  TowerPersonalProperty* subscribed_ = nullptr;
};
