#pragma once
// The health bar over a monster: its fill shows the health left of what the bar showed as full.
#include <cstdint>

#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class MonsterPic;

class HpBar : public engine::Component {
 public:
  engine::Ref<MonsterPic> monster;
  // The fill: the image of the first child.
  engine::Ref<engine::Image> hpbar;
  int32_t maxHp = 0;

  void Init(MonsterPic* monsterPic);
  void Show(int hp);
  // Keeps the bar over the monster.
  void UpdateMove();
  void UpdateUI(int hp);
};
