/*
 * Carries out debuffs that finish their work within the hit and return false, so the object is not
 * kept. Some strike the target again and credit the meter, some write battle-wide values into
 * BuffManager that are read later through the shared helpers, and one deepens the damage a group
 * of monsters takes. IdleCreatPoisonouse differs: it returns true, stays on its monster and waits
 * for death or removal to spawn a cloud.
 */
#include "battle/buffs/debuffs/InstantHits.hpp"

#include <memory>
#include <vector>

#include "battle/buffs/BuffManager.hpp"
#include "battle/effects/Poisonouse.hpp"
#include "engine/log.hpp"

using namespace debuffs;

bool EliteMonsteHie::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target || (target->quality != 2 && target->quality != 3)) return false;
  target->Hit(value);
  Meter(11, value);
  return false;
}

bool ExtreOneHundredHit::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  target->HitWithType(n1, 3);
  Meter(12, n1);
  return false;
}

bool BleedTenPercent::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  // Scales with the hp at this moment: 10 percent of 255 is 25.5, so 25.
  const int d = ToInt(double(n1) * double(target->hp) * 0.01);
  target->HitWithoutDef(d);
  Meter(10, d);
  return false;
}

bool BaoCanDiMiaoSha::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target || target->quality == 2) return false;
  // The roll runs from 0 to 99, so an n2 of 5 succeeds on 0 to 4, 5 times in 100.
  if (float(Roll()) < n2 && !target->isIdle && target->quality == 1) {
    // Defence is added on top of the hp because Hit takes it off again.
    target->Hit(ToInt(double(target->defense) + double(target->hp)));
    Meter(109, value);
  }
  return false;
}

bool BloomAndDeepenHit::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  std::vector<MonsterPic*> deepened;
  ForEachAround(*target, RangeOf(n2) * float(BloodRangeRad()), true, [&](MonsterPic& m) { deepened.push_back(&m); });
  // ForEachAround skips the target itself, so it is added by hand.
  deepened.push_back(target);
  // An n3 of 20 gives 1.2, taking a ratio of 1.5 to 1.8.
  const double ratio = (double(n3) + 100.0) * 0.01;
  for (MonsterPic* m : deepened) {
    // Without this check a second hit would multiply the ratio again.
    if (Held<BloomAndDeepenHit>(*m)) continue;
    m->finllayHitRatio = float(double(m->finllayHitRatio) * ratio);
    m->ibuffs.push_back(std::make_shared<BloomAndDeepenHit>());
  }
  return false;
}

bool AddMethysisNum::ABuffToMonster(MonsterPic* /*target*/, int /*value*/) {
  // Sets the whole multiplier, so 150 means 1.5 and a later call replaces the value.
  if (BuffManager* bm = Manager()) bm->MethsisProBility = n2 * 0.01f;
  return false;
}

bool BloomAddRange::ABuffToMonster(MonsterPic* /*target*/, int /*value*/) {
  // Whole hundreds only, as the row's text says: 150 gives 1.
  if (BuffManager* bm = Manager()) bm->bloodRangeRad = n1 / 100;
  return false;
}

bool BoomHitProbility::ABuffToMonster(MonsterPic* /*target*/, int /*value*/) {
  // Here the percentage is added to 1, so 30 means 1.3.
  if (BuffManager* bm = Manager()) bm->boomProbility = 1.0f + float(n1) * 0.01f;
  return false;
}

void IdleCreatPoisonouse::Init(int buffValueId) {
  const Numbers n = ReadNumbers(buffValueId);
  percent_ = n.n1;
  damage = n.n1;
  radius = n.n2;
  lifetime = n.n3;
}

bool IdleCreatPoisonouse::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target || Held<IdleCreatPoisonouse>(*target)) return false;
  damage = ToInt(double(value) * 0.01 * double(percent_));
  engine::log::Info("添加毒雾BUff");
  monster = target;
  return true;
}

// Catches a death while the monster is still being updated; ABuffRemoveMonster covers removal from
// it.
void IdleCreatPoisonouse::Update() {
  MonsterPic* m = monster.get();
  if (!m || !m->isIdle || isCreat) return;
  engine::log::Info("产生毒雾");
  CreatCloud();
}

void IdleCreatPoisonouse::ABuffRemoveMonster() {
  if (ended) return;
  ended = true;
  CreatCloud();
}

void IdleCreatPoisonouse::CreatCloud() {
  // One cloud per monster: it may die in one frame's move pass and leave the field in the next.
  if (isCreat) return;
  MonsterPic* m = monster.get();
  if (!m) return;
  // Set before the effect is made, so a failed creation is not tried again each frame.
  isCreat = true;
  engine::GameObject* go = MakeEffect("Effect/poisonBig", BackLayer(), m->transform().position(), -1);
  if (!go) return;
  Poisonouse* cloud = go->GetComponent<Poisonouse>();
  if (!cloud) cloud = &go->AddComponent<Poisonouse>();
  cloud->Init(damage, radius, lifetime);
}
