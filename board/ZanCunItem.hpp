#pragma once
// The one-piece temporary slot, only as far as the tower pieces need it until the slot itself is
// built: it remembers the stored piece and how often it was pressed and released. Shrinking the
// piece, moving it to the slot and sending the previous one back come with the slot. The slot is
// shown while its object is active.
#include "engine/world.hpp"

class TowersItem;

class ZanCunItem : public engine::Component {
 public:
  engine::Ref<TowersItem> CunFangTower;
  // Until the slot's press feedback exists: the presses and releases it was told of.
  int clickDowns = 0;
  int clickUps = 0;

  // Stores the piece; always true.
  bool isCunFang(TowersItem* tower);
  // Whether the piece is the stored one.
  bool ClickDownCunFang(TowersItem* tower);
  void ClickUpCunFang(TowersItem* tower);
  // The stored piece is lifted out of the slot.
  void DragCunFang(TowersItem* tower);
};
