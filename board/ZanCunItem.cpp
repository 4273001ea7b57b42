#include "board/ZanCunItem.hpp"

#include "board/TowersItem.hpp"

bool ZanCunItem::isCunFang(TowersItem* tower) {
  CunFangTower = tower;
  return true;
}

bool ZanCunItem::ClickDownCunFang(TowersItem* tower) {
  ++clickDowns;
  return tower && CunFangTower == tower;
}

void ZanCunItem::ClickUpCunFang(TowersItem*) { ++clickUps; }

void ZanCunItem::DragCunFang(TowersItem* tower) {
  if (tower && CunFangTower == tower) CunFangTower.reset();
}
