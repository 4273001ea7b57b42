#include "battle/monsters/FinallyPoint.hpp"

#include <algorithm>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

void FinallyPoint::Init(DesertBattlePlane* plane) {
  hp = kHearts;
  // A revive before any arrival of this battle gives back what the battle started with.
  resurrectionHp = kHearts;
  fallen_ = false;
  desertBattlePlane = plane;
  UpdadeUI();
}

void FinallyPoint::UpdadeUI() {
  for (int i = 0; i < kHearts && i < transform().childCount(); ++i)
    if (engine::Transform* icon = transform().GetChild(i)->Find("hp")) icon->gameObject().SetActive(i < hp);
}

void FinallyPoint::HitAValue(int quality) {
  // Monsters that arrive in the same frame as the fatal one, or while the revive is offered,
  // must not end the run again, rebuild another wave or spoil the hearts a revive gives back.
  if (fallen_) return;
  resurrectionHp = hp;
  hp = quality == 2 ? 0 : std::max(hp - 1, 0);
  GameController* gc = GameController::Instance;
  if (gc) gc->PlayEffectMusic("9守卫装备掉血声音", 1);
  if (DataManager* dm = DataManager::Instance(); dm && dm->playerData.isZhenDong)
    Singleton<GameSDKManager>::Instance().ZhenDong(-1);
  UpdadeUI();
  if (hp > 0) return;
  fallen_ = true;
  DesertBattlePlane* plane = desertBattlePlane.get();
  if (!plane) {
    engine::log::Error("FinallyPoint: the base fell without a battle screen");
    return;
  }
  if (plane->isEndLess) {
    if (gc) gc->PlayEffectMusic("11游戏失败、结算", 1);
    plane->ShowEndPlane();
    return;
  }
  plane->ClearMonser();
  plane->AgainLivingEnter();
  const int level = GameManager::Instance ? GameManager::Instance->nowLevel : 0;
  TDAnalyticsManager::instance().UI_Revive_Open(level);
}

void FinallyPoint::Ref() {
  isAli = true;
  hp = std::max(resurrectionHp, 1);
  fallen_ = false;
  UpdadeUI();
}

void FinallyPoint::SetHp(int value) {
  if (value < 0 || value > kHearts) {
    engine::log::Warning("FinallyPoint: {} hearts cannot be restored; {} are kept", value, std::clamp(value, 0, kHearts));
    value = std::clamp(value, 0, kHearts);
  }
  hp = value;
  resurrectionHp = value;
  fallen_ = false;
  UpdadeUI();
}
