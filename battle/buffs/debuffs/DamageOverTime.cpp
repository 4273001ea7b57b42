/*
 * Turns one hit into damage that repeats over time. ABuffToMonster either attaches this object to
 * the monster and returns true, or finds one of its class already held, refreshes that one and
 * returns false. Init has to run first, because the damage is a percentage, read there, of the
 * hit. Update then advances the timers, ticks a living monster and credits the meter. Methysis and
 * the TimedHurt classes end by their own timers, whereas AllMethysis has no duration and stays
 * until it is removed.
 */
#include "battle/buffs/debuffs/DamageOverTime.hpp"

#include <limits>

#include "battle/effects/PoisonSmall.hpp"

using namespace debuffs;

void Methysis::Init(int buffValueId) {
  const Numbers n = ReadNumbers(buffValueId);
  methysisTime = float(n.n1);
  percent_ = n.n2;
  hitValue = n.n2 * 0.01f;
  iceTime = 1.5f;
  time1 = time2 = 0;
}

// The percentage applies to what the hit leaves after defence: 20 percent of a hit of -150 on
// defence 50 gives 0.2 × (150 - 50) = 20 per tick.
bool Methysis::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  if (Methysis* held = Held<Methysis>(*target)) {
    // The poison lasts again from now; its damage stays.
    held->time2 = 0;
    return false;
  }
  game = MakeMarker("Effect/poisonSmall", *target, 1);
  monster = target;
  // Starting at 1 of the 1.5 interval brings the first tick after about half a second.
  time1 = 1;
  hitValue = float(double(percent_) * 0.01 * double(Magnitude(value) - target->defense));
  return true;
}

void Methysis::Update() {
  MonsterPic* m = monster.get();
  if (!m || !active()) return;
  const float dt = GameTime();
  time1 += dt;
  time2 += dt;
  if (time1 > iceTime) {
    // Subtracting keeps the overshoot, so 1.6 leaves 0.1 and late frames do not slow the average
    // tick rate.
    time1 -= iceTime;
    // The multiplier is read at each tick, so a change to it also reaches poisons already running.
    const float t = hitValue * MethsisProBility();
    // A monster that died earlier in this pass takes no tick, so the meter is credited none.
    if (!m->isIdle) {
      m->HitWithType(ToInt(t), 1);
      Meter(8, ToInt64(t));
    }
  }
  if (time2 > methysisTime) {
    if (PoisonSmall* marker = game ? game->GetComponent<PoisonSmall>() : nullptr) marker->Des();
    // Must stay last: once this returns, the list's reference is gone and the object may be too.
    ABuffRemoveMonster();
  }
}

void Methysis::ABuffRemoveMonster() { LeaveMonster(); }

// An add of 50 turns 20 per tick into 30. A later hit only restarts the duration, so the raise
// survives it.
void Methysis::AddValue(int add) {
  if (isAdd) return;
  isAdd = true;
  addXiShu = add;
  hitValue *= 1.0f + float(add) * 0.01f;
}

void AllMethysis::Init(int buffValueId) {
  percent_ = ReadNumbers(buffValueId).n1;
  hitValue = float(percent_) * 0.01f;
  time1 = 1;
  iceTime = 1.5f;
}

bool AllMethysis::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  const float perTick = float(double(percent_) * 0.01 * double(Magnitude(value) - target->defense));
  if (AllMethysis* held = Held<AllMethysis>(*target)) {
    held->hitValue = perTick;  // the latest hit sets the damage
    return false;
  }
  hitValue = perTick;
  game = MakeMarker("Effect/poisonSmall", *target, 1);
  monster = target;
  return true;
}

void AllMethysis::Update() {
  MonsterPic* m = monster.get();
  if (!m || !active()) return;
  // On frame time: this poison ignores the game speed.
  time1 += FrameTime();
  if (time1 > iceTime) {
    time1 -= iceTime;
    if (!m->isIdle) {
      m->HitWithType(ToInt(hitValue), 1);
      Meter(8, ToInt64(hitValue));
    }
  }
}

void AllMethysis::ABuffRemoveMonster() { LeaveMonster(); }

// HeldSame searches for the concrete class, so a bleed never refreshes a burn. A refresh leaves
// time1 alone, which keeps repeated hits from postponing the next tick.
bool TimedHurt::Apply(MonsterPic* target, int value, const char* markerPath) {
  if (value == 0 || !target) return false;
  // The fraction is dropped: 30 percent of 55 is 16.5 and becomes 16.
  const int hit = ToInt(double(percent_) * 0.01 * double(HitBasis(value)));
  if (TimedHurt* held = HeldSame(*target)) {
    held->damage = hit;
    held->time2 = 0;
    return false;
  }
  damage = hit;
  if (engine::GameObject* go = MakeEffect(markerPath, FrontLayer(), target->transform().position(), -1)) {
    go->AddComponent<PoisonSmall>().Init(target, 0);
    game = go;
  }
  monster = target;
  return true;
}

void TimedHurt::Update() {
  MonsterPic* m = monster.get();
  if (!m || !active()) return;
  const float dt = GameTime();
  time1 += dt;
  time2 += dt;
  if (time1 > 1) {
    if (!m->isIdle) Tick(*m);
    time1 = 0;
  }
  if (time2 > duration) {
    DestroyObject(game);
    // Only queues the removal; from here active() is false, so further updates do nothing.
    JoinRemBuffs();
  }
}

void TimedHurt::ABuffRemoveMonster() { ended = true; }

void Bleed::Init(int buffValueId) {
  percent_ = ReadNumbers(buffValueId).n1;
  damage = percent_;
  time1 = time2 = 0;
  duration = 4;
}

bool Bleed::ABuffToMonster(MonsterPic* target, int value) { return Apply(target, value, "Effect/Bleed"); }
TimedHurt* Bleed::HeldSame(const MonsterPic& m) const { return Held<Bleed>(m); }

void Bleed::Tick(MonsterPic& m) {
  // Defence applies; a bleed from a critical hit shows as critical.
  m.Hit(damage);
  Meter(10, damage);
}

void CrayHurt::Init(int buffValueId) {
  const Numbers n = ReadNumbers(buffValueId);
  percent_ = n.n1;
  damage = n.n1;
  // Half a second is already counted, so the first burn tick comes early.
  time1 = 0.5f;
  time2 = 0;
  duration = n.n2;
}

bool CrayHurt::ABuffToMonster(MonsterPic* target, int value) { return Apply(target, value, "Effect/burn"); }
TimedHurt* CrayHurt::HeldSame(const MonsterPic& m) const { return Held<CrayHurt>(m); }

// The magnitude of the lowest int is 2147483648, one more than an int holds, hence the clamp.
int CrayHurt::HitBasis(int value) const {
  const int64_t v = Magnitude(value);
  return v > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(v);
}

void CrayHurt::Tick(MonsterPic& m) {
  m.HitWithType(damage, 2);
  Meter(4, damage);
}
