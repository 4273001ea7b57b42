#pragma once
// The moving parts of a monster: the boss dash, the look's animation speed and the ground
// shadow.
#include <cstdint>
#include <string>

#include "engine/skeleton.hpp"
#include "engine/world.hpp"

class MonsterPic;

// A skill that sits inside a monster's look; the wave starts it at the release.
class MonsterSkillBase : public engine::Component {
 public:
  engine::Ref<MonsterPic> monster;
  virtual void Init(MonsterPic* monsterPic) { monster = monsterPic; }
};

// The boss dash: every 2 s of game time the boss runs three times as fast for 2 s.
class PigToFoward : public MonsterSkillBase {
 public:
  static constexpr float kDashFactor = 3;

  float time1 = 0;
  float skillIceTime = 2;
  float skillStayTime = 2;
  // The dash look and its animation; set in the editor.
  engine::Ref<engine::SkeletonGraphic> spine;
  std::string anim = "animation";
  bool isStar = false;

  void Init(MonsterPic* monsterPic) override;
  void OnUpdate() override;
  void CreatSkill();
};

// Keeps the look's animation at the game speed.
class MonsterAnimator : public engine::Component {
 public:
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic_Appare;
  float v = 1;

  void Init();
  void OnUpdate() override;
};

// The shadow under a monster, on the back effect layer.
class MonsterShader : public engine::Component {
 public:
  static constexpr float kRatio = 0.01788269f;  // 50 / 2796

  engine::Ref<MonsterPic> aim;
  int32_t quality = 0;
  float ratio = 0;

  void InitObj(MonsterPic* aimMonster, int monsterQuality);
  void OnUpdate() override;
};
