/*
 * Looks up a buff's numbers by id and turns whole-number percentages into changes of a tower's
 * attack and cooldown, measured from its base values.
 */
#include "battle/buffs/tower/TowerBuffOf.hpp"

#include "battle/towers/TowerPersonalProperty.hpp"
#include "data/DataManager.hpp"

namespace tower_buffs {

const BuffValueExcelItem* ValueRow(int id) {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->buffValueExcelData.GetBuffValueExcelItem(id) : nullptr;
}

int Num1(int id) {
  const BuffValueExcelItem* row = ValueRow(id);
  return row ? row->buffNum1 : 0;
}

float Num2(int id) {
  const BuffValueExcelItem* row = ValueRow(id);
  return row ? row->buffNum2 : 0.0f;
}

float PercentOfBaseAtk(const TowerPersonalProperty& t, int n) { return t.baseAtkValue * float(n) * 0.01f; }

void AddAtkPercent(TowerPersonalProperty& t, int n) { t.atkValue += PercentOfBaseAtk(t, n); }

// A base cooldown of 2 with n = 25 adds 2 * -0.25, so attackCD falls by 0.5.
void LowerCooldownPercent(TowerPersonalProperty& t, int n) { t.attackCD += t.baseAtkCD * (float(n) * -0.01f); }

}  // namespace tower_buffs
