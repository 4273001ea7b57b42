/*
 * Carries one monster from its table row to its end: movement along the path, hits, debuffs and
 * removal. Init resets the state of a former life; afterwards the wave calls UpdateMove once per
 * frame, which drops and ticks debuffs before it moves. The hit methods compute a damage number
 * and pass it to Damage. Death and arrival only queue the monster with its wave, which later takes
 * it off the field and calls Des. The speed is recomputed from rawSpeed whenever a factor or
 * freeze comes or goes.
 */
#include "battle/monsters/MonsterPic.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/effects/HpBar.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/physics2d.hpp"
#include "framework/GameController.hpp"
#include "framework/TipManger.hpp"

namespace {

// Casting NaN or an out-of-range double to int is undefined, so both are caught first: 3e9 becomes
// 2147483647, NaN becomes 0, and -2.9 becomes -2.
int ClampToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return int(v);  // toward zero
}

// (int)(ratio × x) in single precision, as the hit rules compute it.
int Scaled(float ratio, int64_t x) { return ClampToInt(double(ratio * float(x))); }

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

float FrameTime() { return engine::World::Current().time().deltaTime; }
float GameSpeed() { return GameController::Instance ? GameController::Instance->gameSpeed : 1.0f; }

}  // namespace

DesertBattlePlane* MonsterPic::battleScreen() const {
  // The wave is held weakly, so a monster that outlives it, or whose wave lost its screen, falls
  // back to the registered screen.
  if (auto q = myQueue.lock())
    if (DesertBattlePlane* p = q->desertBattlePlane.get()) return p;
  return DesertBattlePlane::Registered();
}

void MonsterPic::Init(const MonsterExcelItem& row, std::shared_ptr<const Path> wavePath,
                      std::shared_ptr<MonsterQueue> monsterQueue) {
  offset = {0, 0, 0};
  ibuffs.clear();
  remBuffs.clear();
  item = row;
  finllayHitRatio = 1;
  time1 = 0;
  isIdle = isReachEnd = false;
  defense = row.Defense;
  hp = row.HP;
  exp = row.EXP;
  quality = row.Quality;
  // path is never left null here; an empty one makes UpdateMove return early.
  path = wavePath ? std::move(wavePath) : std::make_shared<const Path>();
  myQueue = monsterQueue;
  nowPosIndex = 0;

  DesertBattlePlane* plane = battleScreen();
  if (!plane) engine::log::Error("monster {} has no battle screen; it stands still", row.id);
  // A MoveSpeed of 75 means the screen's own speed, and 150 means twice that.
  rawSpeed = plane ? plane->monsterMoveSpeed * (row.MoveSpeed / 75.0f) : 0.0f;
  speedFactors_.clear();
  freezeCount_ = 0;
  RefreshSpeed();

  float first = path->size() >= 2 ? engine::Distance((*path)[0], (*path)[1]) : 0.0f;
  float s = std::max(speed_, 0.6f * rawSpeed);
  // Only starting values: UpdateMove works out timeChanveValue again before using it.
  dicXiShu = s > 0 ? first / s : 0.0f;
  timeChanveValue = dicXiShu > 0 ? FrameTime() / dicXiShu : 0.0f;

  if (GameController* gc = GameController::Instance) {
    if (engine::GameObject* look = gc->GetGameObjectResource("Monster/" + row.IconPath, &transform())) {
      look->transform().SetLocalPosition({0, 0, 0});
      // MonsterAnimator::Init looks for the picture at child 0, so the look must be the first
      // child.
      look->transform().SetSiblingIndex(0);
    }
  }
  // Des destroys the bar, so a reused monster gets a new one here, while a bar that still exists
  // is kept.
  if (!hpBar && plane)
    if (GameController* gc = GameController::Instance)
      if (engine::GameObject* bar = gc->GetGameObjectResource("HpBar", plane->hpBarPar.get())) {
        HpBar& b = bar->AddComponent<HpBar>();
        b.Init(this);
        b.UpdateMove();
        hpBar = &b;
      }
  if (HpBar* b = hpBar.get()) {
    auto q = myQueue.lock();
    // Release scales hp only after Init, so the bar applies the wave's rate itself: 100 hp at rate
    // 1.5 shows 150.
    b->Show(ClampToInt(double((q ? q->MosterHpRate : 1.0f) * float(hp))));
  }
}

void MonsterPic::SetBossTeZheng() {
  if (quality != 2) return;
  transform().SetLocalScale(transform().localScale() * 2.0f);
  if (auto* circle = GetComponent<engine::CircleCollider2D>()) circle->radius *= 3.0f;
  if (GameController* gc = GameController::Instance) {
    if (engine::GameObject* fx = gc->GetGameObjectResource("Effect/Boss来袭", gc->EffectPool.get())) {
      if (TipManger* tips = TipManger::instance) fx->transform().SetPosition(tips->starPos);
      fx->world().Destroy(fx, 1.5f);
    }
    gc->PlayEffectMusic("Boss来袭", 1);
  }
  // UpdateMove adds this to each position it sets, so a boss runs 50 units above the path.
  offset = {0, 50, 0};
}

// Applies each value id of a picked buff with a hit value of 0, since no hit stands behind it.
void MonsterPic::GetABuff(const Buff& buff) {
  DataManager* dm = DataManager::Instance();
  const BuffExcelItem* row = dm ? dm->buffExcelData.GetBuffExcelItem(buff.id) : nullptr;
  if (!row) {
    engine::log::Error("picked buff {} has no row in the buff table; monsters get nothing from it", buff.id);
    return;
  }
  if (!row->buffValuesID) return;
  for (int v : *row->buffValuesID) MonsetGetABuffWithVlaue(v, 0);
}

void MonsterPic::UpdateMove() {
  if (!remBuffs.empty()) {
    std::vector<std::shared_ptr<IbuffBase>> leaving;
    // Swapped out first, so a removal that queues another debuff leaves it for the next frame
    // instead of changing the list being walked.
    leaving.swap(remBuffs);
    for (auto& b : leaving) {
      b->ABuffRemoveMonster();
      std::erase(ibuffs, b);
    }
  }
  if (!ibuffs.empty()) {
    // Over a copy: a debuff that leaves during its own tick must not make another miss its tick.
    ticking_.assign(ibuffs.begin(), ibuffs.end());
    // The search skips a debuff that an earlier one in this pass took out; one added during the
    // pass first ticks next frame.
    for (const auto& b : ticking_)
      if (std::find(ibuffs.begin(), ibuffs.end(), b) != ibuffs.end()) b->Update();
    ticking_.clear();
  }

  if (HpBar* b = hpBar.get()) b->UpdateMove();

  const Path& points = *path;
  const int count = int(points.size());
  // A path of no points or one point also stops here, which keeps the indexing below in range.
  if (nowPosIndex >= count - 1) return;  // already at the end, waiting for removal
  const engine::Vec3& from = points[size_t(nowPosIndex)];
  const engine::Vec3& to = points[size_t(nowPosIndex) + 1];
  const float length = engine::Distance(from, to);
  // Slows cannot push a moving monster below 60% of rawSpeed: with 100 and a factor of 0.5 it
  // still moves at 60. A speed of 0 skips this floor, so a freeze really stops it.
  const float s = speed_ != 0 ? std::max(speed_, 0.6f * rawSpeed) : 0.0f;
  if (s > 0) {
    // Seconds needed for the segment. 300 units at speed 100 take 3 s, so a 0.03 s frame at game
    // speed 2 adds 0.02 to time1, the crossed share of the segment.
    dicXiShu = length / s;
    // A segment of no length is crossed at once.
    timeChanveValue = dicXiShu > 0 ? FrameTime() / dicXiShu * GameSpeed() : 1.0f;
  } else {
    timeChanveValue = 0;
  }
  time1 += timeChanveValue;
  if (time1 >= 1) {
    nowPosIndex += 1;
    // The surplus above 1 is dropped, so at most one path point is passed per frame.
    time1 = 0;
    if (nowPosIndex >= count - 1) {
      // Set before queueing, because Des gives experience and a death effect only when this is
      // false.
      isReachEnd = true;
      QueueForRemoval();
      if (DesertBattlePlane* plane = battleScreen()) plane->FinallyPointHit(quality);
      return;
    }
  }
  const engine::Vec3& p = points[size_t(nowPosIndex)];
  const engine::Vec3& q = points[size_t(nowPosIndex) + 1];
  transform().SetPosition(engine::Lerp(p, q, time1) + offset);
}

// The wave may be walking its list right now, so the monster is only noted; MonsterQueue::Update
// takes it out at the start of a later frame.
void MonsterPic::QueueForRemoval() {
  if (auto q = myQueue.lock()) q->HaveOneMonsterIdle(this);
}

void MonsterPic::Damage(int d) {
  // Subtracted as doubles, so extreme values clamp instead of overflowing.
  hp = ClampToInt(double(hp) - double(d));
  if (HpBar* b = hpBar.get()) b->UpdateUI(hp);
  if (hp <= 0) {
    // The hit methods return early once this is set, so a dead monster takes no more damage and
    // does not die twice.
    isIdle = true;
    QueueForRemoval();
  }
}

// The sign of value only picks the text type: -120 against defense 20 at ratio 1 deals 100, shown
// as type 4. The 64-bit magnitude keeps the lowest int representable. When defense exceeds the
// magnitude, a small random damage replaces the negative result.
void MonsterPic::Hit(int value) {
  if (isIdle) return;
  const int64_t magnitude = std::llabs(int64_t(value));
  int d = Scaled(finllayHitRatio, magnitude - defense);
  if (d < 0) d = engine::World::Current().random().Range(5, 15);
  if (value < 0)
    CreatHpText(d, 4);
  else
    CreatHpText(d);
  Damage(d);
}

// Ignores defense: 80 at ratio 1.5 deals 120. A negative result becomes 1, so a hit never heals.
void MonsterPic::HitWithType(int value, int type) {
  if (isIdle) return;
  int d = Scaled(finllayHitRatio, value);
  if (d < 0) d = 1;
  CreatHpText(d, type);
  Damage(d);
}

void MonsterPic::HitWithoutDef(int value) {
  if (isIdle) return;
  int d = Scaled(finllayHitRatio, value);
  if (d < 0) d = 1;
  CreatHpText(d);
  Damage(d);
}

// Applies the debuffs before the damage, so a change they make to defense or finllayHitRatio
// already counts for this hit. Hit checks isIdle again in case a debuff killed the monster.
void MonsterPic::HitWhitBuffId(int value, const std::vector<int>& buffsId) {
  if (isIdle) return;
  // Carrying both ids adds value id 99999 once, on top of what their own rows bring.
  if (Contains(buffsId, 1012) && Contains(buffsId, 9122)) MonsetGetABuffWithVlaue(99999, value);
  DataManager* dm = DataManager::Instance();
  for (int id : buffsId) {
    const BuffExcelItem* row = dm ? dm->buffExcelData.GetBuffExcelItem(id) : nullptr;
    if (!row) {
      engine::log::Error("a hit carries buff {}, which the buff table lacks; skipped", id);
      continue;
    }
    if (!row->buffValuesID || row->buffValuesID->empty()) continue;
    // With 90028 as its first value, the whole row of 9122 is passed over, not just that value.
    if (id == 9122 && row->buffValuesID->front() == 90028) continue;
    for (int v : *row->buffValuesID) MonsetGetABuffWithVlaue(v, value);
  }
  Hit(value);
}

void MonsterPic::MonsetGetABuffWithVlaue(int v, int value) {
  BuffManager* bm = BuffManager::Instance;
  if (!bm) return;
  std::shared_ptr<IbuffBase> debuff = bm->GetBuff(v);
  // A debuff is held and ticked only if it accepts the monster by returning true; otherwise it is
  // dropped here.
  if (debuff && debuff->ABuffToMonster(this, value)) ibuffs.push_back(std::move(debuff));
}

void MonsterPic::Des() {
  if (HpBar* b = hpBar.get()) b->gameObject().world().Destroy(&b->gameObject());
  // Walks a copy, because a debuff's removal may change ibuffs.
  const std::vector<std::shared_ptr<IbuffBase>> held = ibuffs;
  for (const auto& b : held) b->ABuffRemoveMonster();
  if (!isReachEnd) {
    if (DesertBattlePlane* plane = battleScreen()) plane->AddExp(exp);
    CreatDeathAnimator();
  }
  if (GameController* gc = GameController::Instance)
    gc->PushGameObjectToFactory("MonsterPic", &gameObject());
  else
    gameObject().world().Destroy(&gameObject());
}

void MonsterPic::CreatDeathAnimator() {
  GameController* gc = GameController::Instance;
  DesertBattlePlane* plane = battleScreen();
  if (!gc || !plane) return;
  const bool small = quality < 2;
  // The effect hangs under the screen, not the monster, so it can play on after the monster is
  // handed back.
  engine::GameObject* fx = gc->GetGameObjectResource(small ? "MonsterDeathAnimator" : "monsterDeath", plane->hitHpBarPar.get());
  if (!fx) return;
  fx->transform().SetPosition(transform().position());
  fx->world().Destroy(fx, small ? 1.0f : 1.6f);
}

void MonsterPic::CreatHpText(int value) {
  if (DesertBattlePlane* plane = battleScreen()) plane->EnqueueHpTextCommend(value, this);
}

void MonsterPic::CreatHpText(int value, int type) {
  if (DesertBattlePlane* plane = battleScreen()) plane->EnqueueHpTextCommend(value, this, type);
}

// Pushes the monster back by a thousandth of the segment's length, taken as a share of the
// segment. On a 500-unit segment the step is 0.5, so time1 0.3 becomes 0.8 on the segment before;
// on the first segment it stops at 0. The next UpdateMove shows the change.
void MonsterPic::Reoel() {
  if (!path || int(path->size()) < 2 || nowPosIndex + 1 >= int(path->size())) return;
  float length = engine::Distance((*path)[size_t(nowPosIndex)], (*path)[size_t(nowPosIndex) + 1]);
  float step = length * 0.2f / 200.0f;
  if (time1 > step) {
    time1 -= step;
  } else if (nowPosIndex > 0) {
    time1 = time1 - step + 1;
    nowPosIndex -= 1;
  } else {
    time1 = 0;
  }
}

void MonsterPic::RemoveWithIndex(int index) {
  if (index < 0 || index >= int(ibuffs.size())) return;
  const auto& b = ibuffs[size_t(index)];
  // Only queued, for UpdateMove to remove; the search keeps one debuff from being removed twice.
  if (std::find(remBuffs.begin(), remBuffs.end(), b) == remBuffs.end()) remBuffs.push_back(b);
}

void MonsterPic::AddSpeedFactor(float factor) {
  // Written as a negation so that NaN is refused too. Stopping a monster is the job of Freeze, not
  // of a factor of 0.
  if (!(factor > 0) || !std::isfinite(factor)) {
    engine::log::Warning("speed factor {} on monster {} ignored: only positive factors change a speed", factor, item.id);
    return;
  }
  speedFactors_.push_back(factor);
  RefreshSpeed();
}

void MonsterPic::RemoveSpeedFactor(float factor) {
  // Takes back one equal entry, so of two slows by 0.5 the other stays in force. The caller must
  // pass exactly the value it added.
  auto it = std::find(speedFactors_.begin(), speedFactors_.end(), factor);
  if (it == speedFactors_.end()) return;  // never applied (an ignored factor), nothing to take back
  speedFactors_.erase(it);
  RefreshSpeed();
}

void MonsterPic::Freeze() {
  // Counted, so two overlapping freezes need two Unfreeze calls before the monster moves.
  ++freezeCount_;
  RefreshSpeed();
}

void MonsterPic::Unfreeze() {
  if (freezeCount_ > 0) --freezeCount_;
  RefreshSpeed();
}

void MonsterPic::RefreshSpeed() {
  if (freezeCount_ > 0) {
    // Factors added or removed meanwhile stay in the list and take effect when the last freeze
    // ends.
    speed_ = 0;
    return;
  }
  // Multiplied afresh from the set-up speed, so a factor taken back leaves no rounding behind.
  float s = rawSpeed;
  for (float f : speedFactors_) s *= f;
  speed_ = s;
}
