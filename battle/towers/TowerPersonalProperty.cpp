/*
 * Runs a tower from its table row and card: stats, target choice, cooldown, projectiles and buffs.
 * InitValue finds the card and computes the stats; after that OnUpdate steps the cooldown each
 * frame and calls the virtual Attack when it is full. Attack fires at Desert and then picks the
 * next target. BeginToBattle rebuilds the buff list from the innate buff and the picked ones, and
 * EnterBuilding releases it, so buff effects are meant to last one wave. Variants override single
 * steps and rely on this order.
 */
#include "battle/towers/TowerPersonalProperty.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/projectiles/Bullect.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/towers/Tower.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"

namespace {
constexpr float kCooldownFloor = 0.4f;

engine::Transform* NodeOf(MonsterPic* m) { return m ? &m->transform() : nullptr; }
}  // namespace

// The buff list is emptied here without ReleaseBuff, unlike in EnterBuilding.
void TowerPersonalProperty::TakeAnimatorPathAndRow(const ::battleTowersExcelItem& item) {
  animator = GetComponent<engine::Animator>();
  path = fmt::format("Tower/{0}/", item.PrefabPath);
  towersBuffs.clear();
  battleTowersExcelItem = item;
}

// Without a battle screen the tower keeps running, but ChooseDesert then finds no target.
void TowerPersonalProperty::FindBattleScreen() {
  desertBattlePlane = DesertBattlePlane::Registered();
  if (!desertBattlePlane) engine::log::Error("没有怪物界面：desertBattlePlane");
}

void TowerPersonalProperty::InitValue(const ::battleTowersExcelItem& item) {
  TakeAnimatorPathAndRow(item);

  // The card is the first deployed one of the row's tower type.
  DataManager* dm = DataManager::Instance();
  bool found = false;
  if (dm && dm->bagData.BattleTowerItems_id) {
    for (int id : *dm->bagData.BattleTowerItems_id) {
      // An id of 0 is passed over silently, while an id without a card is logged; neither ends the
      // search.
      if (id == 0) continue;
      const ::towersExcelItem* card = dm->towersData.GettowersExcelItem(id);
      if (!card) {
        engine::log::Error("BagData.BattleTowerItems_id names card {}, which the card table lacks; skipped", id);
        continue;
      }
      if (card->Type == item.Type) {
        towersExcelItem = *card;
        found = true;
        break;
      }
    }
  }
  if (!found) engine::log::Error("背包内未上阵类型为：{}", item.Type);

  FindBattleScreen();
  index = 0;
  // Must follow the card search, since the stats come from towersExcelItem. With no card held, the
  // tower ends up with hasStats_ false and never steps its cooldown.
  ResetValue();
  if (!GameAction::CreatSynTip.empty()) GameAction::CreatSynTip.Raise(item.id);
}

void TowerPersonalProperty::ComputeStats(const ::towersExcelItem* card, bool withAttackFactor, float floor) {
  if (!card || !battleTowersExcelItem) {
    // Without a card there are no stats to compute; the tower stands idle rather than firing
    // with made-up numbers.
    hasStats_ = false;
    atkValue = baseAtkValue = SkillValue = 0;
    timeVal = attackCD = baseAtkCD = floor;
    CriticalValue = 1;
    return;
  }
  const ::battleTowersExcelItem& row = *battleTowersExcelItem;
  atkValue = float(card->Attack);
  attackCD = card->AttackSpeed;
  SkillValue = card->SkillValue;
  // A Num of exactly 99 is a marker, not an amount: it selects scaling by level, or a halved
  // cooldown. For Attack 1, a card attack of 30 at level 3 gives 90 with the marker and 35 with
  // Num 5.
  const bool special = row.Num == 99.0f;
  switch (row.Attack) {
    case 1:
      atkValue = special ? float(card->Attack * row.Level) : row.Num + float(card->Attack);
      break;
    case 2:
      // Num is added to the cooldown in seconds, so a negative one makes the tower faster.
      attackCD = special ? card->AttackSpeed * 0.5f : row.Num + card->AttackSpeed;
      break;
    case 3:
      SkillValue = special ? card->SkillValue * float(row.Level) : row.Num + card->SkillValue;
      break;
    case 4:
      // Num is a share here: attack 100 with Num 0.2 gives 120. ResetValue passes false, so towers
      // using it skip this case.
      if (withAttackFactor && !special) atkValue = atkValue + row.Num * atkValue;
      break;
    default:
      break;
  }
  baseAtkValue = atkValue;
  // A cooldown of 2 with attackCDRate 0.25 becomes 1.5; one of 0.5 would become 0.375 and is
  // raised to a floor of 0.4. Starting timeVal at the full cooldown lets the first shot go without
  // waiting it out.
  float cd = std::max(attackCD - attackCD * attackCDRate, floor);
  timeVal = attackCD = baseAtkCD = cd;
  // A critical hit adds atkValue times this, so 1 means double damage.
  CriticalValue = 1;
  hasStats_ = true;
}

void TowerPersonalProperty::ResetValue() {
  ComputeStats(towersExcelItem ? &*towersExcelItem : nullptr, false, kCooldownFloor);
}

// The sign carries the critical flag: a negative result is a critical hit of that size. With
// atkValue 100, a crit, CriticalValue 1, addAttackRate 0.1, sumAddAttackRate 0.5 and baoZiAddAtk
// 5, v goes to 200, then 220, and the result is -(5 + 220 + 110) = -335.
float TowerPersonalProperty::CalculateAttackValue() {
  int r = engine::World::Current().random().Range(0, 100);
  // In single precision on purpose: a rate of 0.1 is critical for r 0 to 9, not 10.
  const bool critical = CriticalRate * 100.0f + renshenIsAddCritical * 100.0f > float(r);
  float v = atkValue;
  if (critical) v = atkValue + atkValue * CriticalValue;
  v = v + v * addAttackRate;
  float result = baoZiAddAtk + v + sumAddAttackRate * v;
  return critical ? -result : result;
}

void TowerPersonalProperty::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (!gc || gc->isPause() || gc->gameover() || gc->isBuilding) return;
  // Buffs tick only in frames that began with an active target; a tower waiting for one holds its
  // buffs still.
  if (StepTargetAndCooldown()) UpdateBuffs();
}

// Returns false in a frame without stats or a usable target, including the one in which a new
// target is chosen. The cooldown then stands still but keeps what it has gathered.
bool TowerPersonalProperty::StepTargetAndCooldown() {
  GameController* gc = GameController::Instance;
  if (!gc || !hasStats_) return false;
  if (!Desert) {
    GetDesert();
    return false;
  }
  if (!Desert->gameObject().activeInHierarchy()) {
    Desert = nullptr;
    return false;
  }
  // renShenAddSpeed is taken off in seconds: 1.5 less 0.5 fires every 1.0 s, but never faster than
  // FiringFloor, which variants may raise.
  float threshold = std::max(attackCD - renShenAddSpeed, FiringFloor());
  if (timeVal >= threshold) {
    // Any time beyond the threshold is dropped, not carried into the next cooldown.
    timeVal = 0;
    Attack();
  } else {
    timeVal += gameObject().world().time().deltaTime * gc->gameSpeed;
  }
  return true;
}

void TowerPersonalProperty::FireBullect(int towerType, int trailQuality) {
  BullectShot shot;
  shot.target = Desert.get();
  shot.trailQuality = trailQuality;
  Bullect* b = FireBullect(shot);
  // Set after the call because the other overload has already written CardType into it.
  if (b) b->towerType = towerType;
}

// Damage and buff ids are fixed at launch, so later changes to the tower do not reach a projectile
// in flight. CalculateAttackValue is virtual, so a variant's own formula applies. Returns null
// when there is no controller, row, template or Bullect component; callers must check.
Bullect* TowerPersonalProperty::FireBullect(const BullectShot& shot) {
  GameController* gc = GameController::Instance;
  if (!gc || !battleTowersExcelItem) return nullptr;
  const ::battleTowersExcelItem& row = *battleTowersExcelItem;
  // The level picks the template: a PrefabPath of X at level 2 asks for Tower/X/Bullect/2.
  engine::GameObject* go = gc->GetGameObjectResource(path + fmt::format("Bullect/{0}", row.Level), gc->EffectPool.get());
  bullectGo = go;
  if (!go) return nullptr;
  go->transform().SetPosition(transform().position());
  Bullect* b = go->GetComponent<Bullect>();
  if (!b) {
    engine::log::Error("{}Bullect/{} carries no Bullect", path, row.Level);
    return nullptr;
  }
  b->moveSpeed = 1200;
  b->towerType = CardType();
  b->targetTrans = shot.target;
  b->attackValue = CalculateAttackValue();
  if (shot.trailQuality) b->SetTuoWei(*shot.trailQuality);
  b->towerLevel = row.Level;
  b->parent = &transform();
  b->path = fmt::format("Tower/{0}/", row.PrefabPath);
  if (shot.withBuffIds) {
    b->buffsId.clear();
    b->buffsId.insert(b->buffsId.end(), chanceBuffIDs.begin(), chanceBuffIDs.end());
  }
  return b;
}

void TowerPersonalProperty::TakeCardBuffs() {
  if (towersExcelItem) buffID = towersExcelItem->buffs;
}

// Takes out the first match only; further copies of the id stay. False means the id was not held.
bool TowerPersonalProperty::RemoveOneBuffId(int id) {
  auto it = std::find(chanceBuffIDs.begin(), chanceBuffIDs.end(), id);
  if (it == chanceBuffIDs.end()) return false;
  chanceBuffIDs.erase(it);
  return true;
}

void TowerPersonalProperty::PlayAttackAnimation() {
  if (engine::Animator* a = animator.get()) {
    a->speed = GameController::Instance ? GameController::Instance->gameSpeed : 1.0f;
    a->Play("Attack");
  }
}

// Stricter than the check in StepTargetAndCooldown, which asks only for an active object: this one
// also needs a MonsterPic that is not idle.
bool TowerPersonalProperty::IsLiveTarget(const engine::Transform* target) {
  if (!target || !target->gameObject().activeInHierarchy()) return false;
  const MonsterPic* m = target->gameObject().GetComponent<MonsterPic>();
  return m && !m->isIdle;
}

void TowerPersonalProperty::Attack() {
  if (!Desert) return;
  FireBullect(CardType(), CardQuality());
  // Chosen after firing, so the projectile keeps the old target and the new one is for the next
  // shot.
  GetDesert();
  PlayAttackAnimation();
}

void TowerPersonalProperty::GetDesert() { ChooseDesert(false); }

// In Turns mode index walks the places: with three monsters the calls take 0, 1 and 2, the fourth
// finds place 3 empty and resets to 0, and the fifth starts over. A missing plane counts as an
// empty place. An unlisted attack type leaves Desert unchanged.
void TowerPersonalProperty::ChooseDesert(bool keepTargetOnEmptyTurn) {
  if (!battleTowersExcelItem) return;
  DesertBattlePlane* plane = desertBattlePlane.get();
  switch (battleTowersExcelItem->attackType) {
    case AttackType::None:
    case AttackType::Random:
      Desert = plane ? NodeOf(plane->GetRandomMonster()) : nullptr;
      break;
    case AttackType::Front:
      Desert = plane ? NodeOf(plane->GetTheForeFrontMonster()) : nullptr;
      break;
    case AttackType::Turns:
      // An empty place starts the turns again.
      if (MonsterPic* m = plane ? plane->GetMonsterWithPos(index) : nullptr) {
        Desert = &m->transform();
        index += 1;
      } else {
        if (!keepTargetOnEmptyTurn) Desert = nullptr;
        index = 0;
      }
      break;
    default:
      break;
  }
}

void TowerPersonalProperty::ApplyBuff(const Buff& b) {
  DataManager* dm = DataManager::Instance();
  const BuffExcelItem* row = dm ? dm->buffExcelData.GetBuffExcelItem(b.id) : nullptr;
  if (!row) {
    engine::log::Error("picked buff {} has no row in the buff table; no tower buff applied", b.id);
    return;
  }
  if (!row->buffValuesID) return;
  for (int v : *row->buffValuesID) {
    std::unique_ptr<ITowersBuffBase> t = GameStatic::GetBuffClass(v);
    if (!t) continue;  // a monster debuff or an id without a tower buff
    // Only the tower's own innate buff receives the card's skill value; others get 0.
    float value = t->buffValueId() == towerBaseID ? CardSkillValue() : 0.0f;
    t->BuffToTowers(this, value);
    // The list owns the buff and must keep it, since EnterBuilding undoes its effect through
    // ReleaseBuff.
    towersBuffs.push_back(std::move(t));
  }
}

// General buffs apply to every tower that receives them; others only when buffID lists them.
void TowerPersonalProperty::ReceiveBuff(Buff* obj) {
  if (!obj) return;
  const Buff b = *obj;  // the caller's list may change under the buffs' hands
  if (b.mainType == BuffMainType::General) ApplyBuff(b);
  if (buffID) {
    const std::vector<int> accepted = *buffID;
    for (int id : accepted) {
      if (id != b.id) continue;
      // BeginToBattle hands over the same picked buffs again each time while chanceBuffIDs is not
      // cleared, so without this test the ids would pile up.
      if (std::find(chanceBuffIDs.begin(), chanceBuffIDs.end(), b.id) == chanceBuffIDs.end()) chanceBuffIDs.push_back(b.id);
      ApplyBuff(b);
    }
  }
}

void TowerPersonalProperty::BeginToBattle() {
  // Releasing first keeps a repeated start from stacking the same buffs. It also disables the
  // animator, which is why that is enabled again at the end.
  EnterBuilding();
  if (std::unique_ptr<ITowersBuffBase> t = GameStatic::GetBuffClass(towerBaseID)) {
    t->BuffToTowers(this, CardSkillValue());
    towersBuffs.push_back(std::move(t));
  }
  if (BuffManager* bm = BuffManager::Instance) {
    // A copy, so the loop stays valid if a buff changes the manager's list.
    std::vector<Buff> picked = bm->buffs;
    for (Buff& b : picked) ReceiveBuff(&b);
  }
  if (engine::Animator* a = animator.get()) a->SetEnabled(true);
}

void TowerPersonalProperty::EnterBuilding() {
  // By index: a release may not add buffs, but it must not trip over a list that grows.
  for (size_t i = 0; i < towersBuffs.size(); ++i) towersBuffs[i]->ReleaseBuff();
  towersBuffs.clear();
  if (engine::Animator* a = animator.get()) a->SetEnabled(false);
}

void TowerPersonalProperty::UpdateBuffs() {
  for (size_t i = 0; i < towersBuffs.size(); ++i) towersBuffs[i]->Update();
}

// During destruction the tower Ref already reads null, so owner_ stands in, but only after its
// address is found among this object's components.
void TowerPersonalProperty::DesotoryTower() {
  Tower* t = tower.get();
  if (!t && owner_) {
    // Still one of this object's components (alive or being destroyed with it).
    for (const auto& c : gameObject().components())
      if (c.get() == owner_) t = owner_;
  }
  if (t) t->DestoryTower();
}
