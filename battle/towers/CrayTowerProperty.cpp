/*
 * Fires the base shot and, once isDivision is on, up to two more at other monsters. InitValue
 * gives the tower the plain burn, and ReceiveBuff drops it when the stronger one arrives, so that
 * the two do not stay together.
 */
#include "battle/towers/CrayTowerProperty.hpp"

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/MonsterPic.hpp"

namespace {
constexpr int kBurn = 1009;
// The stronger burn takes the place of the plain one.
constexpr int kStrongerBurn = 9063;
}  // namespace

void CrayTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  chanceBuffIDs.push_back(kBurn);
}

void CrayTowerProperty::ReceiveBuff(Buff* obj) {
  if (!obj) return;
  const int id = obj->id;
  TowerPersonalProperty::ReceiveBuff(obj);
  if (id == kStrongerBurn) RemoveOneBuffId(kBurn);
}

void CrayTowerProperty::Attack() {
  // Read before the base attack, so a flag switched on during that call counts from the next shot.
  const bool division = isDivision;
  TowerPersonalProperty::Attack();
  if (!division || !Desert) return;
  MonsterPic* m = Desert->gameObject().GetComponent<MonsterPic>();
  BuffManager* bm = BuffManager::Instance;
  if (!m || !bm) return;
  MonsterPic* m1 = bm->GetMonsterWithDivision(1, m);
  MonsterPic* m2 = bm->GetMonsterWithDivision(2, m);
  if (m1) Atk(&m1->transform());
  // When both lookups give the same monster, it gets one extra shot, not two.
  if (m2 && m2 != m1) Atk(&m2->transform());
}

void CrayTowerProperty::Atk(engine::Transform* monsterTransform) {
  BullectShot shot;
  shot.target = monsterTransform;
  shot.trailQuality = CardQuality();
  FireBullect(shot);
}
