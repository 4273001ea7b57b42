#pragma once
// What the monster debuffs share: their row's numbers, game time, the chance roll, ranges, the
// splash around a target, the damage meter and the effects they leave on the layers.
#include <cstdint>
#include <memory>
#include <string_view>

#include "battle/buffs/IbuffBase.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "engine/math.hpp"
#include "engine/world.hpp"

class BuffManager;

namespace debuffs {

// The numbers of a buff-value row; zeros, logged, for an id the table lacks.
struct Numbers {
  int32_t n1 = 0;
  float n2 = 0;
  float n3 = 0;
};
Numbers ReadNumbers(int buffValueId);

// Frame time times the game speed.
float GameTime();
float FrameTime();
float GameSpeed();
// A random integer from 0 to 99.
int Roll();
// A table or constant range as a distance between world positions.
float RangeOf(float n);
// (int)x toward zero, held inside the int range.
int ToInt(double x);
int64_t ToInt64(double x);
int64_t Magnitude(int v);

// Credits an amount to a tower type in the battle's damage meter.
void Meter(int code, int64_t amount);
void BoomSound();

BuffManager* Manager();
int32_t BloodRangeRad();
float BoomProbility();
float MethsisProBility();

engine::Transform* FrontLayer();
engine::Transform* BackLayer();
engine::Transform* EffectLayer();
// An effect from the game factory under the parent at a world position, destroyed after a time
// (never when the time is below 0); null when there is no factory or no template.
engine::GameObject* MakeEffect(std::string_view path, engine::Transform* parent, engine::Vec3 at, float destroyAfter);
// A marker on the front layer that follows the monster.
engine::GameObject* MakeMarker(std::string_view path, MonsterPic& monster, int flag);
void DestroyObject(engine::Ref<engine::GameObject>& go);

// Every monster of the target's wave other than the target within range; dead ones only when
// asked. The wave's list does not change while this runs: hits only queue the dead.
template <class F>
void ForEachAround(MonsterPic& target, float range, bool includeDead, F&& f);

// A debuff that acts at the hit and is never kept, with its row's numbers.
class InstantDebuff : public IbuffBase {
 public:
  int32_t n1 = 0;
  float n2 = 0;
  float n3 = 0;

  void Init(int buffValueId) override;
  void ABuffRemoveMonster() override {}
  void Update() override {}
};

// A debuff that stays on its monster: it keeps the monster by handle and leaves its list once.
class KeptDebuff : public IbuffBase {
 public:
  engine::Ref<MonsterPic> monster;
  // Ended, or waiting on the monster's list of debuffs to drop: no longer counts as held.
  bool ended = false;
  bool leaving = false;

  bool active() const { return !ended && !leaving; }

 protected:
  // Takes this debuff off its monster's list; last thing a caller does, as the list may hold the
  // only reference.
  void LeaveMonster();
  // Queues this debuff to be dropped at the monster's next move.
  void JoinRemBuffs();
};

// The first active debuff of exactly this class the monster holds, or null.
template <class T>
T* Held(const MonsterPic& m) {
  for (const auto& b : m.ibuffs)
    if (auto* t = dynamic_cast<T*>(b.get()))
      if (t->active()) return t;
  return nullptr;
}

}  // namespace debuffs

#include "battle/monsters/MonsterQueue.hpp"

namespace debuffs {

template <class F>
void ForEachAround(MonsterPic& target, float range, bool includeDead, F&& f) {
  std::shared_ptr<MonsterQueue> wave = target.myQueue.lock();
  if (!wave) return;
  const engine::Vec3 at = target.transform().position();
  const size_t n = wave->monsters.size();
  for (size_t i = 0; i < n && i < wave->monsters.size(); ++i) {
    MonsterPic* m = wave->monsters[i].get();
    if (!m || m == &target || (!includeDead && m->isIdle)) continue;
    if (engine::Distance(m->transform().position(), at) < range) f(*m);
  }
}

}  // namespace debuffs
