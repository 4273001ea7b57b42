/*
 * Spreads hits to the monsters around a target, either as a debuff is applied or when a kept one
 * ends. Each ABuffToMonster drops a zero value or a null target first; some then roll a chance.
 * Apart from RangeHit, they turn the incoming value into a percentage-based hit. SplashHit deals
 * that hit and credits the meter. The instant ones return false even after hitting;
 * DelAndCreadFreezeHit returns true once it has stored its mark, which ABuffRemoveMonster spends
 * later.
 */
#include "battle/buffs/debuffs/SplashHits.hpp"

#include "battle/buffs/debuffs/Slows.hpp"
#include "data/DataManager.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameAction.hpp"

using namespace debuffs;

namespace {

// The hit on each monster around: d = (int)(scale × v), credited under the meter code.
void SplashHit(MonsterPic& target, float range, double d, int code) {
  // Worked out once before the loop, so each monster takes the same amount. The meter call sits
  // inside the loop: three monsters at d = 15 give three credits of 15.
  const int hit = ToInt(d);
  ForEachAround(target, range, false, [&](MonsterPic& m) {
    m.Hit(hit);
    Meter(code, ToInt64(d));
  });
}

// Reuses the object's CanvasGroup and adds one only where there is none. Null is accepted, so
// MakeEffect's result can be passed straight in.
void Fade(engine::GameObject* go, float alpha) {
  if (!go) return;
  auto* group = go->GetComponent<engine::CanvasGroup>();
  (group ? *group : go->AddComponent<engine::CanvasGroup>()).alpha = alpha;
}

engine::Vec3 At(MonsterPic& m) { return m.transform().position(); }

}  // namespace

bool CarbBoom::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  Fade(MakeEffect("Bloom", FrontLayer(), At(*target), 0.4f), 0.6f);
  BoomSound();
  // n1 is a percentage of the incoming value: n1 = 50 and value = 30 give 15.
  SplashHit(*target, RangeOf(n2), double(n1) * double(value) * 0.01, 10);
  return false;
}

bool HameburdBomm::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  // The same factor scales the bloom and the reach below, so what is drawn grows with what is hit.
  const int32_t rad = BloodRangeRad();
  if (engine::GameObject* go = MakeEffect("Bloom", FrontLayer(), At(*target), 0.45f)) {
    go->transform().SetLocalScale(go->transform().localScale() * float(rad));
    Fade(go, 0.5f);
  }
  // BoomProbility() is a multiplier here, not a roll: 2 × 50 × 30 × 0.01 = 30.
  const int d = ToInt(double(BoomProbility()) * double(n1) * double(value) * 0.01);
  SplashHit(*target, RangeOf(n2) * float(rad), d, 9);
  return false;
}

bool BoomKing::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  if (engine::GameObject* go = MakeEffect("Effect/双肠汉堡王", EffectLayer(), At(*target), 1.97f)) {
    // Multiplied rather than set, so the skeleton's own playback rate is kept.
    if (auto* skeleton = go->GetComponentInChildren<engine::SkeletonComponent>(true)) skeleton->timeScale *= GameSpeed();
    go->transform().SetLocalScale(engine::Vec3::one() * 2.0f);
  }
  BoomSound();
  SplashHit(*target, RangeOf(n2), ToInt(double(n1) * 0.01 * double(value)), 107);
  return false;
}

bool CaryAndCrabRend::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  MakeEffect("Effect/蟹钳撕裂", FrontLayer(), At(*target), 0.3f);
  BoomSound();
  SplashHit(*target, RangeOf(n2), ToInt(double(n1) * 0.01 * double(value)), 108);
  return false;
}

void RangeHit::Init(int /*buffValueId*/) {
  // The base Init goes first, so that the range set below is the one that stands.
  InstantDebuff::Init(kIceStormRow);
  n2 = 200;  // the storm's own range, not the row's
}

bool RangeHit::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  // Storms on r from 0 to N1: N1 + 1 in 100, as the row's texts say.
  if (Roll() > n1) return false;
  MakeEffect("Effect/冰暴", FrontLayer(), At(*target), 0.93f);
  // The storm deals the value unscaled and passes a buff list with it, hence its own loop instead
  // of SplashHit.
  static const std::vector<int> kStormSlow = {9041};
  ForEachAround(*target, RangeOf(n2), false, [&](MonsterPic& m) {
    m.HitWhitBuffId(value, kStormSlow);
    Meter(5, value);
  });
  return false;
}

bool FreezeExterHit::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target || !Held<Freeze>(*target)) return false;
  // Strictly below, unlike the storm's test: n1 = 20 passes on rolls 0 to 19.
  if (Roll() < n1) {
    MakeEffect("Effect/冰暴", FrontLayer(), At(*target), 0.45f);
    SplashHit(*target, RangeOf(n2), double(value) * 0.01 * double(n3), 13);
  }
  return false;
}

void FreezeBommKing::Init(int buffValueId) {
  InstantDebuff::Init(buffValueId);
  DataManager* dm = DataManager::Instance();
  // A player who has cleared no level yet sees it more often.
  chance = (dm && dm->playerData.levelState == 0) ? 20 : n1;
}

bool FreezeBommKing::ABuffToMonster(MonsterPic* target, int value) {
  if (value == 0 || !target) return false;
  if (Roll() < chance) {
    GameAction::RemBuff.Raise();
    engine::World& w = target->gameObject().world();
    const engine::Screen& screen = engine::Screen::Of(w);
    // Drawn at mid-screen, while the hits below still spread from the target.
    MakeEffect("Effect/烈日双雄", FrontLayer(), {float(screen.width() / 2), float(screen.height() / 2), 0}, 3.43f);
    BoomSound();
    SplashHit(*target, RangeOf(n2), double(value) * 0.01 * double(n3), 110);
  }
  return false;
}

void DelAndCreadFreezeHit::Init(int /*buffValueId*/) {
  // These are its own copies of the row's numbers; the range is the row's n2, not the storm's
  // fixed 200.
  const Numbers n = ReadNumbers(kIceStormRow);
  chance = n.n1;
  range = n.n2;
  factor = n.n3;
}

bool DelAndCreadFreezeHit::ABuffToMonster(MonsterPic* target, int value) {
  // A monster that already holds the mark is refused, so the first hitValue stays.
  if (value == 0 || !target || Held<DelAndCreadFreezeHit>(*target)) return false;
  hitValue = double(value) * 0.01 * double(factor);
  monster = target;
  return true;
}

void DelAndCreadFreezeHit::ABuffRemoveMonster() {
  if (ended) return;
  // Set before the monster check and the roll, so a second call can neither roll again nor hit
  // twice.
  ended = true;
  MonsterPic* m = monster.get();
  if (!m) return;
  // Shatters on r from 0 to N1, as the storm does: N1 + 1 in 100.
  if (Roll() > chance) return;
  if (engine::GameObject* go = MakeEffect("Effect/冰暴", EffectLayer(), At(*m), 0.45f))
    go->transform().SetLocalScale(engine::Vec3::one() * 2.0f);
  BoomSound();
  SplashHit(*m, RangeOf(range), hitValue, 13);
}
