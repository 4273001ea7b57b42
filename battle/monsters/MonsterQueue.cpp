/*
 * Runs one wave from its id list to the end of the round. The constructor parses ids and
 * intervals, StarCreatMonster makes the monsters ahead of time and parks them in perMonster, and
 * Update releases them one by one into monsters. Each Update first removes the monsters queued in
 * remMonsters, then sorts and moves the rest, and releases last. The target getters read the list
 * in the order of the latest sort. The wave must be owned by a shared_ptr before StarCreatMonster
 * runs, since each monster gets a pointer to it.
 */
#include "battle/monsters/MonsterQueue.hpp"

#include <algorithm>
#include <charconv>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterSkills.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace {

// Monsters made ahead wait at this far point until Release moves them to the start of the path.
const engine::Vec3 kParking{5555, 5555, 5555};

template <class T>
std::vector<T> SplitNumbers(std::string_view text, std::string_view what) {
  std::vector<T> out;
  if (text.empty()) return out;
  size_t start = 0;
  // The <= lets a trailing comma yield one last empty part, which is logged and skipped. "3,,5"
  // gives 3 and 5 with one error.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view part = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    T value{};
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
    // The whole part must be consumed, so "12a" is refused, and so is " 12", because from_chars
    // skips no spaces.
    if (ec != std::errc() || end != part.data() + part.size())
      engine::log::Error("wave {} \"{}\": \"{}\" is not a number; skipped", what, text, part);
    else
      out.push_back(value);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

float GameSpeed() { return GameController::Instance ? GameController::Instance->gameSpeed : 1.0f; }

}  // namespace

MonsterQueue::MonsterQueue(std::string_view v, std::vector<engine::Vec3> wavePath, engine::Transform* par,
                           DesertBattlePlane* plane, std::string_view monsterTime, float hpRate, float speedRate)
    : path(std::make_shared<const std::vector<engine::Vec3>>(std::move(wavePath))),
      monsterPar(par),
      desertBattlePlane(plane),
      MosterHpRate(hpRate),
      MosterSpeedRate(speedRate) {
  creatTimes = SplitNumbers<float>(monsterTime, "intervals");
  nowCreatIndex = 0;
  if (creatTimes.empty()) {
    // Without intervals the wave would never release; one second apart is a sound pace.
    engine::log::Error("wave \"{}\" has no release intervals; monsters come 1 s apart", v);
    creatTimes.push_back(1.0f);
  }
  creatMonsterIceTime = creatTimes.front();
  for (int id : SplitNumbers<int>(v, "monsters")) {
    // Two lists, because they run down at different times: monserIds2 while monsters are made,
    // monserIds while they are released.
    monserIds.push_back(id);
    monserIds2.push_back(id);
  }
  // Starts with a full interval, so the first monster comes on the first Update with time passing
  // instead of after a wait.
  time1 = creatMonsterIceTime;
}

void MonsterQueue::StarCreatMonster() {
  perMonster.clear();
  GameController* gc = GameController::Instance;
  DataManager* dm = DataManager::Instance();
  while (!monserIds2.empty()) {
    int id = monserIds2.front();
    monserIds2.pop_front();
    engine::GameObject* go = gc ? gc->GetGameObjectResource("MonsterPic", monsterPar.get()) : nullptr;
    if (!go) break;  // the factory has logged the missing template
    go->transform().SetPosition(kParking);
    const MonsterExcelItem* row = dm ? dm->monsterExcelData.GetMonsterExcelItem(id) : nullptr;
    if (!row) {
      engine::log::Error("monster {} has no row in the monster table; the wave makes no more monsters", id);
      // Nothing can set it up, so it is not left lying about.
      gc->PushGameObjectToFactory("MonsterPic", go);
      break;
    }
    MonsterPic* m = go->GetComponent<MonsterPic>();
    // An object from the factory may still carry its component from earlier use; a second one must
    // not be added.
    if (!m) m = &go->AddComponent<MonsterPic>();
    m->Init(*row, path, shared_from_this());
    MonsterAnimator* look = m->GetComponent<MonsterAnimator>();
    if (!look) look = &go->AddComponent<MonsterAnimator>();
    // Must follow MonsterPic::Init, which creates the look that this searches for.
    look->Init();
    perMonster.push_back(m);
  }
}

int MonsterQueue::PositionOf(const MonsterPic* m) const {
  for (size_t i = 0; i < monsters.size(); ++i)
    if (monsters[i].get() == m) return int(i);
  return -1;
}

void MonsterQueue::HaveOneMonsterIdle(MonsterPic* monsterPic) { remMonsters.emplace_back(monsterPic); }

void MonsterQueue::Update() {
  if (isOver) return;
  // A monster destroyed from outside the wave is no longer on the field.
  std::erase_if(monsters, [](const engine::Ref<MonsterPic>& m) { return !m; });

  if (!remMonsters.empty()) {
    std::vector<engine::Ref<MonsterPic>> leaving;
    // Swapped out, so a monster queued while the others leave waits for the next frame.
    leaving.swap(remMonsters);
    for (const auto& r : leaving) {
      MonsterPic* m = r.get();
      int pos = m ? PositionOf(m) : -1;
      // Queued twice (arrived, then killed): it leaves once and ends once.
      if (pos < 0) continue;
      // Raised before the erase, while pos still points at the leaving monster in the list.
      GameAction::TurnsChanceIndex.Raise(pos);
      pos = PositionOf(m);  // a handler may not reorder the list, but be sure of the index
      if (pos < 0) continue;
      monsters.erase(monsters.begin() + pos);
      m->Des();
    }
  }

  order_.clear();
  for (const auto& r : monsters)
    if (MonsterPic* m = r.get()) order_.push_back(m);
  // Progress is compared in hundredths, so monsters less than 0.01 apart on a segment count as
  // level. Buckets keep the ordering consistent where a truncated difference would not be.
  // The list is nearly sorted from the frame before: a stable insertion sort is cheapest.
  auto ahead = [](const MonsterPic* x, const MonsterPic* y) {
    if (x->nowPosIndex != y->nowPosIndex) return x->nowPosIndex > y->nowPosIndex;
    // 0.531 and 0.539 both give 53 and keep their former order; 0.545 gives 54 and goes ahead.
    return int(x->time1 * 100) > int(y->time1 * 100);
  };
  for (size_t i = 1; i < order_.size(); ++i) {
    MonsterPic* m = order_[i];
    size_t j = i;
    // Only a monster strictly ahead moves forward past its neighbour, so level ones do not swap
    // places from frame to frame.
    for (; j > 0 && ahead(m, order_[j - 1]); --j) order_[j] = order_[j - 1];
    order_[j] = m;
  }
  monsters.clear();
  for (MonsterPic* m : order_) monsters.emplace_back(m);

  // The foremost monster is drawn on top; only a changed order needs the siblings moved.
  bool same = order_.size() == drawOrder_.size();
  // Ids are compared rather than pointers, so nothing here touches a monster that has gone since
  // the last frame.
  for (size_t i = 0; same && i < order_.size(); ++i) same = order_[i]->id() == drawOrder_[i];
  if (!same) {
    const int count = int(order_.size());
    drawOrder_.clear();
    for (int i = 0; i < count; ++i) {
      engine::Transform& t = order_[size_t(i)]->transform();
      // Of three monsters the foremost gets sibling index 2 and the last gets 0, since later
      // siblings are drawn over earlier ones.
      int want = count - 1 - i;
      if (t.GetSiblingIndex() != want) t.SetSiblingIndex(want);
      drawOrder_.push_back(order_[size_t(i)]->id());
    }
  }

  // order_ holds plain pointers, and an arrival calls into the battle screen during this loop, so
  // each monster is checked before its turn.
  for (MonsterPic* m : order_)
    if (!m->destroyed()) m->UpdateMove();

  if (!isCreatMonsetOver) {
    time1 += engine::World::Current().time().deltaTime * GameSpeed();
    if (time1 > creatMonsterIceTime) {
      // The remainder is kept so the pace does not drift: 1.03 against an interval of 1 leaves
      // 0.03. At most one monster is released per frame.
      time1 -= creatMonsterIceTime;
      Release();
    }
  }

  // The flag is set one interval after the last release. Three monsters with the single interval 2
  // come at about 0, 2 and 4 s, and the round can end from 6 s on, once the field is empty.
  if (isCreatMonsetOver && monsters.empty())
    if (DesertBattlePlane* plane = desertBattlePlane.get()) plane->TheRoundIsOver();
}

// Takes one id and one made monster per call; the call that finds no ids left marks the releases
// as finished.
void MonsterQueue::Release() {
  if (monserIds.empty()) {
    isCreatMonsetOver = true;
    return;
  }
  monserIds.pop_front();
  MonsterPic* m = nullptr;
  // Passes over monsters that were destroyed while parked.
  while (!perMonster.empty() && !m) {
    m = perMonster.front().get();
    perMonster.pop_front();
  }
  if (!m) {
    // Fewer monsters were made than the wave names: the wave ends with the ones it has.
    engine::log::Warning("wave has {} more monster ids than monsters made; they are skipped", monserIds.size() + 1);
    // The next Release then finds no ids and closes the wave.
    monserIds.clear();
  } else {
    if (MonsterSkillBase* skill = m->gameObject().GetComponentInChildren<MonsterSkillBase>(true)) skill->Init(m);
    m->SetBossTeZheng();
    MakeShadow(*m);
    if (!path->empty()) m->transform().SetPosition(path->front());
    if (BuffManager* bm = BuffManager::Instance) {
      // A copy, so a buff that changes the picked list does not disturb the loop.
      const std::vector<Buff> picked = bm->buffs;
      for (const Buff& b : picked) m->GetABuff(b);
    }
    // After the picked buffs, so a change they make to hp is scaled as well. 200 hp at rate 1.5
    // becomes 300.
    m->hp = int(MosterHpRate * float(m->hp));
    // Added as a factor, so it still holds after slows and freezes end.
    if (MosterSpeedRate != 1.0f) m->AddSpeedFactor(MosterSpeedRate);
    monsters.emplace_back(m);
  }
  nowCreatIndex += 1;
  // Past the end the last interval repeats. With "2,1" the first monster comes at once and the
  // others 1 s apart.
  if (nowCreatIndex < int(creatTimes.size())) creatMonsterIceTime = creatTimes[size_t(nowCreatIndex)];
}

void MonsterQueue::MakeShadow(MonsterPic& m) {
  GameController* gc = GameController::Instance;
  EffectManger* em = EffectManger::instance.get();
  engine::Transform* layer = em ? em->GetDownPar() : nullptr;
  engine::GameObject* go = gc && layer ? gc->GetGameObjectResource("Effect/MonsterShader", layer) : nullptr;
  // The shadow is only decoration: without a controller, layer or template the monster goes on
  // without one.
  if (!go) return;
  MonsterShader* shadow = go->GetComponent<MonsterShader>();
  if (!shadow) shadow = &go->AddComponent<MonsterShader>();
  shadow->InitObj(&m, m.quality);
  go->transform().SetAsFirstSibling();
}

// Compares the exact progress instead of taking the first entry, because monsters move after the
// sort and the sort treats close ones as level.
MonsterPic* MonsterQueue::ForeFrontMonster() const {
  MonsterPic* best = nullptr;
  for (const auto& r : monsters) {
    MonsterPic* m = r.get();
    if (!m) continue;
    if (!best || m->nowPosIndex > best->nowPosIndex || (m->nowPosIndex == best->nowPosIndex && m->time1 > best->time1))
      best = m;
  }
  return best;
}

// Steps toward the front past dead monsters: asked for 3 with 3 and 2 dead, it gives 1. Index 0 is
// returned unchecked, so the caller must expect a dead monster or null.
MonsterPic* MonsterQueue::GetMonsterWithPos(int posIndex) const {
  if (posIndex < 0 || posIndex >= int(monsters.size())) return nullptr;
  int i = posIndex;
  while (i > 0) {
    MonsterPic* m = monsters[size_t(i)].get();
    if (m && !m->isIdle) break;
    --i;
  }
  return monsters[size_t(i)].get();
}

MonsterPic* MonsterQueue::GetRandomMonster() const {
  if (monsters.empty()) return nullptr;
  bool allQueued = std::all_of(monsters.begin(), monsters.end(), [&](const engine::Ref<MonsterPic>& m) {
    return std::find(remMonsters.begin(), remMonsters.end(), m) != remMonsters.end();
  });
  if (allQueued) return nullptr;
  bool anyAlive = std::any_of(monsters.begin(), monsters.end(),
                              [](const engine::Ref<MonsterPic>& m) { return m && !m->isIdle; });
  if (!anyAlive) return nullptr;  // drawing until a live one would never end
  engine::Random& random = engine::World::Current().random();
  // Ends because a live monster exists. Drawing again instead of taking a neighbour gives every
  // live monster the same chance.
  for (;;) {
    MonsterPic* m = monsters[size_t(random.Range(0, int(monsters.size())))].get();
    if (m && !m->isIdle) return m;
  }
}

// Searches from the back, so the rearmost monster of quality 2 wins; without one it falls back to
// the foremost monster.
MonsterPic* MonsterQueue::GetQualityTwoMonster() const {
  if (monsters.empty()) return nullptr;
  for (auto it = monsters.rbegin(); it != monsters.rend(); ++it)
    if (MonsterPic* m = it->get(); m && m->quality == 2) return m;
  return ForeFrontMonster();
}

// Tries v places further back, then v places further forward. In a list of five, position 3 with v
// 2 would be 5, so the monster at 1 is returned.
MonsterPic* MonsterQueue::GetMonsterWithDivision(MonsterPic* monster, int v) const {
  const int i = PositionOf(monster);
  const int count = int(monsters.size());
  if (i + v >= 0 && i + v < count) return monsters[size_t(i + v)].get();
  if (i - v >= 0 && i - v < count) return monsters[size_t(i - v)].get();
  return nullptr;
}

void MonsterQueue::HalfWayHaveAbuff(const Buff& buff) {
  // A copy, so a buff that changes the field does not upset the walk.
  const std::vector<engine::Ref<MonsterPic>> field = monsters;
  for (const auto& r : field)
    if (MonsterPic* m = r.get()) m->GetABuff(buff);
}

void MonsterQueue::DropParked(bool handBack) {
  // Monsters made but never released would stay parked for good, holding on to this wave.
  GameController* gc = GameController::Instance;
  // Clear returns parked monsters to the factory for reuse; Des destroys them.
  for (const auto& r : perMonster) {
    MonsterPic* m = r.get();
    if (!m) continue;
    if (handBack && gc)
      gc->PushGameObjectToFactory("MonsterPic", &m->gameObject());
    else
      m->gameObject().world().Destroy(&m->gameObject());
  }
  perMonster.clear();
}

// Bypasses MonsterPic::Des, so monsters cleared away give no experience and play no death effect.
void MonsterQueue::Clear() {
  GameController* gc = GameController::Instance;
  const std::vector<engine::Ref<MonsterPic>> field = monsters;
  for (const auto& r : field) {
    MonsterPic* m = r.get();
    if (!m) continue;
    if (gc)
      gc->PushGameObjectToFactory("MonsterPic", &m->gameObject());
    else
      m->gameObject().world().Destroy(&m->gameObject());
  }
  DropParked(true);
}

void MonsterQueue::Des() {
  // Set first, so a later Update returns at once.
  isOver = true;
  for (const auto& r : monsters)
    if (MonsterPic* m = r.get()) m->gameObject().world().Destroy(&m->gameObject());
  DropParked(false);
}

void MonsterQueue::AddExp(int exp) {
  if (DesertBattlePlane* plane = desertBattlePlane.get()) plane->AddExp(exp);
}
