/*
 * Makes one duck per attack, fixes its damage at that moment and hands it to DuckQueueManger
 * rather than aiming it at Desert. InitValue doubles the attack computed by the base class, and
 * Attack keeps the count that decides which duck is super.
 */
#include "battle/towers/RoastDuckTowerProperty.hpp"

#include <fmt/format.h>

#include "battle/effects/EffectManger.hpp"
#include "battle/projectiles/RoastDuckBullect.hpp"
#include "battle/towers/DuckQueueManger.hpp"
#include "engine/log.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"

namespace {
constexpr int kSuperEvery = 4;
}

// The doubling has to follow the base call, which computes atkValue afresh; baseAtkValue keeps the
// undoubled figure.
void RoastDuckTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  buffID = towersExcelItem && towersExcelItem->buffs ? *towersExcelItem->buffs : std::vector<int>{};
  chanceBuffIDs.push_back(kDuckBulletBuff);
  num = 1;
  // The percentage buffs add a share of the undoubled attack.
  atkValue *= 2;
}

void RoastDuckTowerProperty::Attack() {
  GameController* gc = GameController::Instance;
  if (!gc || !battleTowersExcelItem) return;
  // Without isAddNum the count stays at 1 and no duck is super. With it, a count starting at 1
  // runs 2, 3, 4, so the third shot is super; the reset to 0 then makes it every fourth.
  int c = num;
  if (isAddNum) {
    num += 1;
    c = num;
  }
  EffectManger* em = EffectManger::instance.get();
  engine::GameObject* go = gc->GetGameObjectResource("Effect/DuckBullect", em ? em->GetFowardPar() : nullptr);
  bullectGo = go;
  if (!go) return;
  const int level = battleTowersExcelItem->Level;
  if (auto* picture = go->GetComponent<engine::Image>(); picture && GameManager::Instance)
    picture->sprite = GameManager::Instance->GetSprite(fmt::format("NewPlanePicture/TwoerIcon/j{}", level));
  auto& duck = go->AddComponent<RoastDuckBullect>();
  const float v = CalculateAttackValue();
  const bool super = c % kSuperEvery == 0;
  duck.Init(level, v, this, super);
  if (super) num = 0;
  duck.towerType = towersExcelItem ? towersExcelItem->Type : 0;
  if (DuckQueueManger* queue = DuckQueueManger::instance)
    queue->AddBullect(&duck);
  else
    engine::log::Error("no duck queue: the duck of {} is never let out", gameObject().name());
  if (engine::Animator* a = animator.get()) {
    a->speed = gc->gameSpeed;
    a->Play("Attack");
  }
}
