/*
 * Fires through its skeleton animation: Attack only starts the clip, and the clip's events make
 * the shell and later raise shellHide. Each target choice goes through GetDesert, which counts
 * repeat choices per monster in hitMonsterHit, and CalculateAttackValue turns the current target's
 * count into extra damage. The animation hook and the TurnsChanceIndex subscription are made once
 * and taken back in OnDestroy.
 */
#include "battle/towers/TangYiDaPaoTowerProperty.hpp"

#include <algorithm>

#include "battle/buffs/tower/TowerBuffOf.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/projectiles/Shell.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/tables/BuffValueExcelData.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace {
constexpr float kShowSeconds = 0.8f;
}  // namespace

void TangYiDaPaoTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  // The guard keeps a repeated InitValue from adding a second listener, which would make two
  // shells per event.
  if (engine::SkeletonComponent* s = skeleton.get(); s && !animationHook_)
    animationHook_ = s->AddEventListener(
        [this](engine::TrackEntry& entry, const engine::SkeletonEvent& e) { OnAnimationEvent(entry, e); }, this);
  HybridizeTowerPeosonalProperty::InitValue(item);
  addValueNum = 0;
  const BuffValueExcelItem* row = tower_buffs::ValueRow(kGrowthRow);
  if (!row) engine::log::Error("buff-value row {} is missing: the cannon's damage does not grow", kGrowthRow);
  // The table holds a percentage: 5 becomes 0.05 per count.
  addValue = row ? float(row->buffNum1) * 0.01f : 0.0f;
  if (!subscribed_) {
    GameAction::TurnsChanceIndex.Add(this, &TangYiDaPaoTowerProperty::ChanceIndex);
    subscribed_ = true;
  }
}

void TangYiDaPaoTowerProperty::ResetValue() { ResetHybridValue(kCooldownFloor); }

void TangYiDaPaoTowerProperty::GetDesert() {
  if (!battleTowersExcelItem) return;
  // An empty place in the turns keeps the current target.
  ChooseDesert(true);
  if (engine::Transform* t = Desert.get()) {
    // The first choice stores 0, so a first shell gets no growth; the second choice makes it 1.
    // Choices are counted, not hits, and a target kept on an empty turn counts too.
    auto [it, added] = hitMonsterHit.try_emplace(t->gameObject().id(), 0);
    if (!added) it->second += 1;
  }
}

engine::Transform* TangYiDaPaoTowerProperty::GetDesertTransForm() {
  GetDesert();
  return Desert.get();
}

void TangYiDaPaoTowerProperty::ChanceIndex(int current) {
  // Moves the turn back one place when it stands at or after current: index 3 with current 2
  // becomes 2, index 1 stays 1. It cannot fall below 0.
  if (index > 0 && index >= current) index -= 1;
}

float TangYiDaPaoTowerProperty::CalculateAttackValue() {
  int r = engine::World::Current().random().Range(0, 100);
  const bool critical = CriticalRate * 100.0f + renshenIsAddCritical * 100.0f > float(r);
  float v = atkValue;
  if (critical) v = atkValue + atkValue * CriticalValue;
  addValueNum = 0;
  if (engine::Transform* t = Desert.get()) {
    auto it = hitMonsterHit.find(t->gameObject().id());
    if (it != hitMonsterHit.end()) addValueNum = it->second;
  }
  const float raised = v + v * addAttackRate;
  // With v 100, addAttackRate 0.2, sumAddAttackRate 0.5, baoZiAddAtk 10, addValue 0.05 and a count
  // of 2: raised is 120, the sum 10 + 120 + 60 = 190, and the result 190 * 1.1 = 209. A critical
  // hit is returned negative.
  const float result = (baoZiAddAtk + raised + sumAddAttackRate * raised) * (1.0f + addValue * float(addValueNum));
  return critical ? -result : result;
}

void TangYiDaPaoTowerProperty::Attack() {
  engine::SkeletonComponent* s = skeleton.get();
  if (Desert) {
    StartRoutine(ShowAnim());
  } else if (s && animations.size() > 1) {
    s->SetAnimation(0, animations[1], false);
  }
}

engine::Routine TangYiDaPaoTowerProperty::ShowAnim() {
  engine::SkeletonComponent* s = skeleton.get();
  if (!s || animations.empty()) co_return;
  s->SetAnimation(0, animations[0], false);
  const float speed = GameController::Instance ? GameController::Instance->gameSpeed : 1.0f;
  // A cooldown above the floor slows the clip in proportion: attackCD 5 at game speed 1 gives 2.5
  // / 5 = 0.5, and the wait below becomes 0.8 / 0.5 = 1.6 s.
  s->timeScale = kCooldownFloor / std::max(kCooldownFloor, attackCD) * speed;
  co_await engine::WaitForSeconds{kShowSeconds / s->timeScale};
}

void TangYiDaPaoTowerProperty::OnAnimationEvent(engine::TrackEntry&, const engine::SkeletonEvent& e) {
  // These names must match the events in the skeleton data exactly; other events are ignored.
  if (e.name() == "导弹停止") {
    LaunchShell();
  } else if (e.name() == "导弹消失") {
    GameAction::shellHide.Raise();
  }
}

void TangYiDaPaoTowerProperty::LaunchShell() {
  GameController* gc = GameController::Instance;
  // The firing animation can outlast the wave; a shell then would only remove itself.
  if (!gc || gc->gameover() || gc->isBuilding) return;
  // The target may have died while the animation ran: the shell goes to a new choice, and with
  // none no shell is made.
  if (!IsLiveTarget(Desert.get())) GetDesert();
  engine::Transform* target = Desert.get();
  // Checked again because GetDesert keeps the old target on an empty turn and may find none.
  if (!IsLiveTarget(target)) return;
  engine::GameObject* go = gc->GetGameObjectResource("TowerAtkEffect/ShellBullect", gc->EffectPool.get());
  if (!go) return;
  if (engine::Transform* at = pos.get()) go->transform().SetPosition(at->position());
  // The damage must be computed before the GetDesert below, which may switch Desert to another
  // monster or raise this one's count.
  go->AddComponent<Shell>().Init(target, CalculateAttackValue(), this);
  GetDesert();
}

void TangYiDaPaoTowerProperty::OnDestroy() {
  if (subscribed_) GameAction::TurnsChanceIndex.Remove(this, &TangYiDaPaoTowerProperty::ChanceIndex);
  subscribed_ = false;
  // The listener captures this, so it must not outlive the component.
  if (engine::SkeletonComponent* s = skeleton.get(); s && animationHook_) s->RemoveListener(animationHook_);
  animationHook_ = {};
}
