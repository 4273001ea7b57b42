/*
 * Holds the per-frame behaviour attached to monsters: the boss dash, the playback speed of the
 * look and the shadow that follows. Each part is set up by its Init or InitObj and then runs from
 * OnUpdate. They act on the monster through references that may go empty, and the dash changes its
 * speed only by adding and removing a factor.
 */
#include "battle/monsters/MonsterSkills.hpp"

#include "battle/monsters/MonsterPic.hpp"
#include "framework/GameController.hpp"
#include "framework/TimerManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"

namespace {

float GameSpeed() {
  GameController* gc = GameController::Instance;
  return gc ? gc->gameSpeed : 1.0f;
}

bool Paused() {
  GameController* gc = GameController::Instance;
  return gc && gc->isPause();
}

}  // namespace

void PigToFoward::Init(MonsterPic* monsterPic) {
  MonsterSkillBase::Init(monsterPic);
  time1 = 0;
  skillIceTime = 2;
  skillStayTime = 2;
  isStar = true;
}

void PigToFoward::OnUpdate() {
  MonsterPic* m = monster.get();
  if (!isStar || !m || m->quality != 2) return;
  // A pause stops only the countdown; a visible dash look is still aimed below.
  if (!Paused()) {
    time1 += gameObject().world().time().deltaTime * GameSpeed();
    if (time1 > skillIceTime) {
      time1 = 0;
      CreatSkill();
    }
  }
  engine::SkeletonGraphic* look = spine.get();
  if (!look || !look->gameObject().activeInHierarchy() || !m->path) return;
  const auto& points = *m->path;
  const size_t i = size_t(m->nowPosIndex);
  // At the last point there is no next segment to face.
  if (i + 1 >= points.size()) return;
  look->transform().SetRight(points[i + 1] - points[i]);
  // The quarter turn must come after SetRight, which sets the direction afresh each frame.
  look->transform().RotateZ(90);
}

void PigToFoward::CreatSkill() {
  // The skill sits inside the monster's look.
  engine::Transform* look = transform().parent();
  engine::Transform* body = look ? look->parent() : nullptr;
  MonsterPic* m = body ? body->gameObject().GetComponent<MonsterPic>() : nullptr;
  if (!m) return;
  if (engine::SkeletonGraphic* g = spine.get()) {
    g->gameObject().SetActive(true);
    g->SetAnimation(0, anim, false);
  }
  m->AddSpeedFactor(kDashFactor);
  // The monster or the look may be gone when the timer fires, so the callback holds references and
  // checks them.
  engine::Ref<MonsterPic> dashing = m;
  engine::Ref<engine::SkeletonGraphic> dashLook = spine;
  // The timer gets game time converted once at the start: 2 s at game speed 2 become 1 s. A speed
  // of 0 would divide by zero, so 1 is used.
  const float speed = GameSpeed() > 0 ? GameSpeed() : 1.0f;
  Singleton<TimerManager>::Instance().CreateTimer(skillStayTime / speed, [dashing, dashLook] {
    MonsterPic* still = dashing.get();
    if (!still) return;
    // Takes back only the dash's own factor, so slows that began during the dash stay in force.
    still->RemoveSpeedFactor(kDashFactor);
    if (engine::SkeletonGraphic* g = dashLook.get()) g->gameObject().SetActive(false);
  });
}

void MonsterAnimator::Init() {
  engine::Transform* look = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  engine::Transform* spine = look && look->childCount() > 0 ? look->GetChild(0) : nullptr;
  skeletonGraphic_Appare = spine ? spine->gameObject().GetComponent<engine::SkeletonGraphic>() : nullptr;
  v = GameSpeed();
  if (engine::SkeletonGraphic* g = skeletonGraphic_Appare.get()) g->timeScale = v;
}

void MonsterAnimator::OnUpdate() {
  engine::SkeletonGraphic* g = skeletonGraphic_Appare.get();
  if (!g) return;
  // A frozen look is held by its freeze; otherwise the look runs at the game speed, also after
  // a freeze that ended at another speed.
  MonsterPic* m = GetComponent<MonsterPic>();
  if (m && m->freezeCount() > 0) return;
  const float speed = GameSpeed();
  // The second test catches a timeScale changed elsewhere, such as by a freeze, while the game
  // speed stayed the same.
  if (speed != v || g->timeScale != speed) {
    g->timeScale = speed;
    v = speed;
  }
}

void MonsterShader::InitObj(MonsterPic* aimMonster, int monsterQuality) {
  aim = aimMonster;
  quality = monsterQuality;
  if (quality == 2) transform().SetLocalScale(transform().localScale() * 2.0f);
  ratio = kRatio;
}

void MonsterShader::OnUpdate() {
  MonsterPic* m = aim.get();
  // A monster handed back to its pool is gone from the field as well.
  if (!m || m->isIdle || !m->gameObject().activeInHierarchy()) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  const NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  // With length 40 and ratio 0.5 the shadow lies 20 units below the monster, or 40 for quality 2,
  // whose body is doubled too. Without a guide it lies at the monster's own position.
  const float drop = (guide ? guide->length : 0.0f) * ratio * (quality == 2 ? 2.0f : 1.0f);
  transform().SetPosition(m->transform().position() - engine::Vec3{0, drop, 0});
}
