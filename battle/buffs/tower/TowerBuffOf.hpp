#pragma once
// What every tower buff class shares: its constant id, a fresh copy of itself, and the helpers
// by which the buffs read their numbers and change a tower.
#include <memory>

#include "battle/buffs/ITowersBuffBase.hpp"
#include "engine/world.hpp"

struct BuffValueExcelItem;
class TowerPersonalProperty;

namespace tower_buffs {

// The buff-value row of an id, or null when the table lacks it.
const BuffValueExcelItem* ValueRow(int id);
// The row's integer number, 0 without a row.
int Num1(int id);
// The row's second number, 0 without a row.
float Num2(int id);

// Percentages are of the base values, so several buffs add up instead of compounding.
float PercentOfBaseAtk(const TowerPersonalProperty& t, int n);
void AddAtkPercent(TowerPersonalProperty& t, int n);
void LowerCooldownPercent(TowerPersonalProperty& t, int n);

}  // namespace tower_buffs

template <class Self, int Id>
class TowerBuffOf : public ITowersBuffBase {
 public:
  static constexpr int kId = Id;
  int buffValueId() const override { return Id; }
  void Update() override {}
  std::unique_ptr<ITowersBuffBase> CreatNewThis() const override { return std::make_unique<Self>(); }
};
