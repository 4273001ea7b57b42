#include "battle/towers/ZhenHuluTowerProperty.hpp"

#include <algorithm>

#include "battle/monsters/MonsterPic.hpp"

void ZhenHuluTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  addValueNum = 0;
  // The card's own value, not the one the battle row raises.
  addValue = CardSkillValue();
}

void ZhenHuluTowerProperty::GetDesert() {
  lodTarget = Desert;
  TowerPersonalProperty::GetDesert();
  engine::Transform* chosen = Desert.get();
  // A lost target counts as none: the streak starts again.
  if (chosen && lodTarget.get() == chosen)
    addValueNum = std::min(addValueNum + 1, kMaxSteps);
  else
    addValueNum = 0;
  if (MonsterPic* m = chosen ? chosen->gameObject().GetComponent<MonsterPic>() : nullptr) monsterDef = float(m->defense);
}

float ZhenHuluTowerProperty::CalculateAttackValue() {
  const float v = TowerPersonalProperty::CalculateAttackValue();
  return v + v * addValue * float(addValueNum);
}
