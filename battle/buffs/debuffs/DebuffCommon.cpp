/*
 * Supplies what the debuff classes build on: row numbers, clocks, number conversions, effect
 * objects and the ways off a monster's list. Managers are looked up at each call and checked for
 * null, with neutral results such as a speed or multiplier of 1, so a debuff keeps working without
 * them. A kept debuff leaves either at once through LeaveMonster or later through JoinRemBuffs.
 * Both set a flag that makes active() false, so Held stops finding it.
 */
#include "battle/buffs/debuffs/DebuffCommon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "battle/buffs/BuffManager.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/effects/PoisonSmall.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace debuffs {

Numbers ReadNumbers(int buffValueId) {
  DataManager* dm = DataManager::Instance();
  const BuffValueExcelItem* row = dm ? dm->buffValueExcelData.GetBuffValueExcelItem(buffValueId) : nullptr;
  if (!row) {
    engine::log::Error("buff value {} has no row in the buff-value table; its debuff acts with zeros", buffValueId);
    return {};
  }
  return {row->buffNum1, row->buffNum2, row->buffNum3};
}

float FrameTime() { return engine::World::Current().time().deltaTime; }
float GameSpeed() { return GameController::Instance ? GameController::Instance->gameSpeed : 1.0f; }
float GameTime() { return FrameTime() * GameSpeed(); }

int Roll() { return engine::World::Current().random().Range(0, 100); }

// With a map ratio of 1.5 a range of 300 becomes 200.
float RangeOf(float n) {
  const float rote = GameController::Instance ? GameController::Instance->mapRote : 0.0f;
  // Without a map ratio the ranges are taken as they stand rather than made endless.
  return rote > 0 ? n / rote : n;
}

// Converting a NaN or an out-of-range double to int is undefined in C++, so those cases are
// settled before the cast. 16.9 gives 16 and -16.9 gives -16.
int ToInt(double x) {
  if (std::isnan(x)) return 0;
  if (x >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (x <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(x);
}

int64_t ToInt64(double x) {
  if (std::isnan(x)) return 0;
  // The bound is 2^63, since the largest int64_t has no exact double; >= keeps 2^63 itself away
  // from the cast.
  if (x >= 9.2233720368547748e18) return std::numeric_limits<int64_t>::max();
  if (x <= -9.2233720368547748e18) return std::numeric_limits<int64_t>::min();
  return int64_t(x);
}

// Widening comes before the absolute value, because the lowest int has no positive counterpart in
// int.
int64_t Magnitude(int v) { return std::llabs(int64_t(v)); }

void Meter(int code, int64_t amount) { GameAction::TranslateHit.Raise(code, amount); }

void BoomSound() {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("6-1装备爆炸攻击音效", 1);
}

BuffManager* Manager() { return BuffManager::Instance; }
int32_t BloodRangeRad() { return Manager() ? Manager()->bloodRangeRad : 1; }
float BoomProbility() { return Manager() ? Manager()->boomProbility : 1.0f; }
float MethsisProBility() { return Manager() ? Manager()->MethsisProBility : 1.0f; }

engine::Transform* FrontLayer() {
  EffectManger* e = EffectManger::instance.get();
  return e ? e->GetFowardPar() : nullptr;
}

engine::Transform* BackLayer() {
  EffectManger* e = EffectManger::instance.get();
  return e ? e->GetDownPar() : nullptr;
}

engine::Transform* EffectLayer() { return GameController::Instance ? GameController::Instance->EffectPool.get() : nullptr; }

engine::GameObject* MakeEffect(std::string_view path, engine::Transform* parent, engine::Vec3 at, float destroyAfter) {
  GameController* gc = GameController::Instance;
  engine::GameObject* go = gc ? gc->GetGameObjectResource(path, parent) : nullptr;
  if (!go) return nullptr;
  go->transform().SetPosition(at);
  // Zero still schedules a destroy; with a negative time the object is left to the caller or its
  // own components.
  if (destroyAfter >= 0) go->world().Destroy(go, destroyAfter);
  return go;
}

engine::GameObject* MakeMarker(std::string_view path, MonsterPic& monster, int flag) {
  engine::GameObject* go = MakeEffect(path, FrontLayer(), monster.transform().position(), -1);
  if (!go) return nullptr;
  // A template may already carry the component, as the poison marker does; reusing it avoids a
  // second one on the same object.
  PoisonSmall* marker = go->GetComponent<PoisonSmall>();
  if (!marker) marker = &go->AddComponent<PoisonSmall>();
  marker->Init(&monster, flag);
  return go;
}

// The handle is emptied in every case, so calling this again on it does nothing.
void DestroyObject(engine::Ref<engine::GameObject>& go) {
  if (engine::GameObject* g = go.get()) g->world().Destroy(g);
  go.reset();
}

void InstantDebuff::Init(int buffValueId) {
  const Numbers n = ReadNumbers(buffValueId);
  n1 = n.n1;
  n2 = n.n2;
  n3 = n.n3;
}

void KeptDebuff::LeaveMonster() {
  ended = true;
  MonsterPic* m = monster.get();
  if (!m) return;
  // Matches by address, not class, because a monster can hold several debuffs of one class.
  auto it = std::find_if(m->ibuffs.begin(), m->ibuffs.end(), [this](const auto& b) { return b.get() == this; });
  if (it == m->ibuffs.end()) return;
  // This copy keeps the object alive through the erase, which could otherwise destroy it while its
  // own method is running.
  std::shared_ptr<IbuffBase> keep = *it;
  m->ibuffs.erase(it);
}

void KeptDebuff::JoinRemBuffs() {
  // The flags keep the debuff from being queued twice, or queued after it has already ended.
  if (leaving || ended) return;
  MonsterPic* m = monster.get();
  if (!m) return;
  auto it = std::find_if(m->ibuffs.begin(), m->ibuffs.end(), [this](const auto& b) { return b.get() == this; });
  if (it == m->ibuffs.end()) return;
  leaving = true;
  m->remBuffs.push_back(*it);
}

}  // namespace debuffs
