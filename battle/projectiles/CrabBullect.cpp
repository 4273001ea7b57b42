/*
 * Gives a thrown crab its damage and trigger circle, then spends it on one monster. Init must run
 * first, as it adds the collider that leads to OnTriggerEnter2D; OnUpdate only removes the crab
 * when the round is over.
 */
#include "battle/projectiles/CrabBullect.hpp"

#include "battle/monsters/MonsterPic.hpp"
#include "battle/towers/CrabTowerProperty.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

void CrabBullect::Init(const std::vector<int>& ids, float v, CrabTowerProperty* thrower) {
  chanceBuffIDs = ids;
  crab = thrower;
  value = int(v);
  // Each boomCount adds a tenth of the already truncated damage: 200 with a count of 5 becomes
  // 300, and a critical -200 becomes -300, keeping its sign.
  if (thrower && thrower->boomCount != 0) value += int(float(thrower->boomCount) * 0.1f * float(value));
  auto& body = gameObject().AddComponent<engine::Rigidbody2D>();
  body.gravityScale = 0;
  auto& circle = gameObject().AddComponent<engine::CircleCollider2D>();
  circle.isTrigger = true;
  circle.radius = kRadius;
}

void CrabBullect::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (gc && (gc->gameover() || gc->isBuilding)) gameObject().world().Destroy(&gameObject());
}

void CrabBullect::OnTriggerEnter2D(engine::Collider2D& other) {
  if (isOne || !other.CompareTag("Monster") || !other.gameObject().activeInHierarchy()) return;
  MonsterPic* monster = other.gameObject().GetComponent<MonsterPic>();
  // A monster already at zero health is passed by: the crab waits for one it can hurt.
  if (!monster || monster->isIdle) return;
  CrabTowerProperty* thrower = crab.get();
  const std::vector<int> ids = thrower ? thrower->chanceBuffIDs : chanceBuffIDs;
  monster->HitWhitBuffId(value, ids);
  GameAction::TranslateHit.Raise(towerType, value);
  // Stops a further contact from dealing damage before the object is gone.
  isOne = true;
  if (thrower) thrower->AtkAddCount();
  gameObject().world().Destroy(&gameObject());
}
