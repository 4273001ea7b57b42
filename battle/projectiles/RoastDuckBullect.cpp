#include "battle/projectiles/RoastDuckBullect.hpp"

#include <algorithm>
#include <fmt/format.h>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/RoastDuckTowerProperty.hpp"
#include "engine/log.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"

namespace {
constexpr float kDuckRadius = 40;
constexpr float kNormalTurnPerFrame = 8;
}  // namespace

void RoastDuckBullect::Init(int lv, float value, RoastDuckTowerProperty* tower, bool isSurper) {
  path.clear();
  if (DesertBattlePlane* plane = DesertBattlePlane::Registered())
    path.assign(plane->monsterPath.rbegin(), plane->monsterPath.rend());
  nowPosIndex = 0;
  time1 = 0;
  if (!path.empty()) transform().SetPosition(path.front());
  isSuper = isSurper;
  roastDuckTowerProperty = tower;
  level = lv;
  atkValue = int(value);
  collerDes = !isSuper;
  if (collerDes) SetPicture();
  if (engine::Transform* fx = transform().Find("Effect")) fx->gameObject().SetActive(isSuper);
  if (auto* picture = GetComponent<engine::Image>()) picture->SetEnabled(!isSuper);
  auto& circle = gameObject().AddComponent<engine::CircleCollider2D>();
  circle.radius = kDuckRadius;
  gameObject().SetActive(false);
}

void RoastDuckBullect::SetPicture() {
  GameManager* gm = GameManager::Instance;
  auto* picture = GetComponent<engine::Image>();
  if (gm && picture) picture->sprite = gm->GetSprite(fmt::format("NewPlanePicture/TwoerIcon/j{}", level));
}

void RoastDuckBullect::Show() { gameObject().SetActive(true); }

void RoastDuckBullect::Gone() {
  spent_ = true;
  gameObject().world().Destroy(&gameObject());
}

void RoastDuckBullect::OnUpdate() {
  GameController* gc = GameController::Instance;
  if (!gc || gc->gameover()) {
    Gone();
    return;
  }
  if (gc->isPause()) return;
  if (gc->isBuilding || path.size() < 2) {
    Gone();
    return;
  }
  if (!isSuper) transform().RotateZ(kNormalTurnPerFrame * gc->gameSpeed);
  const engine::Vec3& from = path[size_t(nowPosIndex)];
  const engine::Vec3& to = path[size_t(nowPosIndex) + 1];
  dicXiShu = engine::Distance(from, to) / speed;
  // A segment of no length is passed at once.
  timeChanveValue = dicXiShu > 0 ? gameObject().world().time().deltaTime / dicXiShu * gc->gameSpeed : 1.0f;
  time1 += timeChanveValue;
  if (time1 >= 1) {
    const int finished = nowPosIndex;
    nowPosIndex += 1;
    time1 = 0;
    if (nowPosIndex >= int(path.size()) - 1) {
      Gone();
      return;
    }
    if (isSuper) transform().SetLocalEulerAngles({0, 0, float(finished) * -90.0f - 180.0f});
  }
  const float t = std::clamp(time1, 0.0f, 1.0f);
  const engine::Vec3& a = path[size_t(nowPosIndex)];
  const engine::Vec3& b = path[size_t(nowPosIndex) + 1];
  transform().SetPosition(a + (b - a) * t);
}

void RoastDuckBullect::OnTriggerEnter2D(engine::Collider2D& other) {
  // A spent duck may still overlap others in the same step.
  if (spent_ || !other.CompareTag("Monster") || !other.gameObject().activeInHierarchy()) return;
  MonsterPic* m = other.gameObject().GetComponent<MonsterPic>();
  // A monster that died this frame is only waiting to be removed: it is not there to be hit, and
  // a normal duck goes on to the next one.
  if (m && m->isIdle) return;
  if (m) {
    RoastDuckTowerProperty* tower = roastDuckTowerProperty.get();
    // The tower's bullet buffs as they are now; a duck whose tower is gone hits with none.
    const std::vector<int> ids = tower ? tower->chanceBuffIDs : std::vector<int>{};
    m->HitWhitBuffId(atkValue, ids);
    GameAction::TranslateHit.Raise(towerType, atkValue);
  }
  if (collerDes) Gone();
}
