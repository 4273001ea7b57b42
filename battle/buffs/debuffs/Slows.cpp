/*
 * Slows and freezes monsters, and takes both back when they end. Every SpeedLower that lands is
 * kept and raises iceCount, but only those admitted under the cap add a speed factor; when an
 * acting one ends, a waiting one can take its place. Freeze holds one counted freeze and stops the
 * skeleton's animation until its time is up. CommonSpeedLower adds a factor that is not taken back
 * here.
 */
#include "battle/buffs/debuffs/Slows.hpp"

#include <algorithm>

#include "battle/effects/PoisonSmall.hpp"
#include "framework/GameController.hpp"

using namespace debuffs;

namespace {

// A slow that is just arriving is not on the list yet, so it does not count itself.
int ActingSlows(const MonsterPic& m) {
  int n = 0;
  for (const auto& b : m.ibuffs)
    if (auto* s = dynamic_cast<SpeedLower*>(b.get()); s && s->acting && !s->ended) ++n;
  return n;
}

// Expects the skeleton on the first child of the first child, and answers null when either level
// is absent.
engine::SkeletonGraphic* LookSkeleton(MonsterPic& m) {
  engine::Transform& t = m.transform();
  if (t.childCount() == 0) return nullptr;
  engine::Transform* look = t.GetChild(0);
  if (look->childCount() == 0) return nullptr;
  return look->GetChild(0)->gameObject().GetComponent<engine::SkeletonGraphic>();
}

}  // namespace

void SpeedLower::Init(int buffValueId) {
  const Numbers n = ReadNumbers(buffValueId);
  slow = n.n1;
  duration = n.n2;
  const int pieces = GetBinJiLinCount ? GetBinJiLinCount() : 0;
  // With n3 at 0.5, 4 pieces allow 2 acting slows and 20 pieces are held to 6. No pieces give 0,
  // so the slow only counts.
  cap = std::min(6.0f, n.n3 * float(pieces));
  time1 = 0;
}

bool SpeedLower::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  monster = target;
  target->iceCount += 1;
  // A fractional cap admits one more: with a cap of 2.5 and 2 acting, a third still acts.
  if (float(ActingSlows(*target)) < cap) {
    acting = true;
    GameController* gc = GameController::Instance;
    if (engine::GameObject* go = gc ? gc->GetGameObjectResource("Effect/speedLow", &target->transform()) : nullptr) {
      go->transform().SetPosition(target->transform().position());
      go->AddComponent<IceEffect>().Init(target);
      target->iceEffects.emplace_back(go);
    }
    // The factor is added even when no marker could be made; a slow of 30 gives 0.7.
    target->AddSpeedFactor(factor());
  }
  return true;
}

void SpeedLower::Update() {
  if (!active()) return;
  time1 += GameTime();
  if (time1 > duration) ABuffRemoveMonster();
}

void SpeedLower::ABuffRemoveMonster() {
  if (ended) return;
  MonsterPic* m = monster.get();
  if (!m) {
    ended = true;
    return;
  }
  m->iceCount -= 1;
  if (acting) {
    // Cleared before the search below, so ActingSlows no longer counts this place as taken.
    acting = false;
    ended = true;
    // A slow that only counted takes over the place, with the marker shown; else the slow and
    // the oldest marker go.
    SpeedLower* next = nullptr;
    for (const auto& b : m->ibuffs)
      if (auto* s = dynamic_cast<SpeedLower*>(b.get()); s && s != this && !s->acting && s->active()) {
        if (float(ActingSlows(*m)) < s->cap) next = s;
        // Only the first waiting slow in the list is considered, even if its own cap turns it
        // down.
        break;
      }
    if (next) {
      next->acting = true;
      m->AddSpeedFactor(next->factor());
      // Has to pass the same factor that was added, so slow must not change while the debuff acts.
      m->RemoveSpeedFactor(factor());
    } else {
      m->RemoveSpeedFactor(factor());
      if (!m->iceEffects.empty()) {
        engine::Ref<engine::GameObject> oldest = m->iceEffects.front();
        m->iceEffects.erase(m->iceEffects.begin());
        DestroyObject(oldest);
      }
    }
  }
  LeaveMonster();
}

void CommonSpeedLower::Init(int buffValueId) { slow = ReadNumbers(buffValueId).n1; }

bool CommonSpeedLower::ABuffToMonster(MonsterPic* target, int /*value*/) {
  if (target) target->AddSpeedFactor(float(100 - slow) * 0.01f);
  return false;
}

void Freeze::Init(int buffValueId) {
  const Numbers n = ReadNumbers(buffValueId);
  chance = n.n1;
  duration = n.n2;
}

// The roll comes before the search for a held freeze, so restarting its time needs a lucky roll
// too. A restart does not call the monster's Freeze again, which keeps that call paired with one
// Unfreeze.
bool Freeze::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  // Freezes on r from 0 to N1: N1 + 1 in 100, as the row's text says.
  if (Roll() > chance) return false;
  if (Freeze* held = Held<Freeze>(*target)) {
    held->time1 = 0;
    return false;
  }
  monster = target;
  target->Freeze();
  time1 = 0;
  if (engine::GameObject* go = MakeEffect("Effect/冰冻", FrontLayer(), target->transform().position(), -1)) {
    go->AddComponent<PoisonSmall>().Init(target, 0);
    game = go;
  }
  // The handle is kept so that the end restores the time scale on this same skeleton.
  look = LookSkeleton(*target);
  if (engine::SkeletonGraphic* g = look.get()) g->timeScale = 0;
  return true;
}

void Freeze::Update() {
  MonsterPic* m = monster.get();
  if (!m || !active()) return;
  // A dead monster loses the ice at once, while the freeze itself runs until its time is over.
  if (m->isIdle) DestroyObject(game);
  time1 += GameTime();
  if (time1 > duration) ABuffRemoveMonster();
}

void Freeze::ABuffRemoveMonster() {
  // A second call would release a freeze this debuff no longer holds.
  if (ended) return;
  if (engine::SkeletonGraphic* g = look.get()) g->timeScale = 1;
  DestroyObject(game);
  if (MonsterPic* m = monster.get()) m->Unfreeze();
  LeaveMonster();
}
