#pragma once
// The laser hybrid (sausage and hamburger): charges at its two muzzles, fires two rays at its
// target and hits it once 0.1 s after the rays; its cooldown is at least 3.9 s.
#include <vector>

#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"
#include "engine/routine.hpp"
#include "engine/skeleton.hpp"

class DoubleChangAndHumble : public HybridizeTowerPeosonalProperty {
 public:
  // The two muzzles.
  engine::Ref<engine::Transform> atkPos1;
  engine::Ref<engine::Transform> atkPos2;
  // Launchers of the missile routine.
  engine::Ref<engine::SkeletonGraphic> left1;
  engine::Ref<engine::SkeletonGraphic> left2;
  engine::Ref<engine::SkeletonGraphic> right1;
  engine::Ref<engine::SkeletonGraphic> right2;
  // Template references; only two and four are read, at set-up.
  engine::Ref<engine::SkeletonGraphic> skeleton;
  engine::Ref<engine::SkeletonGraphic> one;
  engine::Ref<engine::SkeletonGraphic> two;
  engine::Ref<engine::SkeletonGraphic> three;
  engine::Ref<engine::SkeletonGraphic> four;
  std::vector<engine::AnimationReference> animations;
  // Missile shots fired; alternates the muzzle.
  int index = 0;
  engine::SkeletonBone* bone = nullptr;
  engine::SkeletonBone* bone2 = nullptr;
  // The missile routine is running; a laser shot starts only while it is not.
  bool isAtk = false;

  static constexpr float kCooldownFloor = 3.9f;
  static constexpr int kBulletBuff = 2003;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void ResetValue() override;
  void Attack() override;
  void EnterBuilding() override;
  void OnDestroy() override;

  // At every battle start the piece carrying the tower is drawn over the other pieces.
  void SetFirst();
  void AtkMonster();
  // The charge, then the rays and the hit.
  engine::Routine AnimShow();
  engine::Routine BullectShow();
  void CreatXuLiEffect(float x);
  void CreatRay(float x);

  // The missile attack, which nothing starts.
  engine::Routine AtkAnim();
  void SetAnimSpeed(float x);
  engine::Transform* GetDesertWithBullet();
  void SetPar(bool one) { (void)one; }

 private:
  // The cooldown the sequences' timing divides by: attackCD, floored as the firing step floors it.
  float FiringCooldown() const;
  // The battle is still on: not over and not back in the build phase.
  static bool InBattle();
  bool subscribed_ = false;
};

// Keeps what a ray was aimed at; the ray does not follow its target after it is made.
class BoneTracking : public engine::Component {
 public:
  engine::Ref<engine::Transform> desert;
  engine::SkeletonBone* bone = nullptr;
  engine::Ref<engine::SkeletonComponent> skeletonGraphic;
  engine::Vec3 pos;

  void Init(engine::Transform* desert, engine::SkeletonBone* b2, engine::SkeletonComponent* skeletonGraphic);
};
