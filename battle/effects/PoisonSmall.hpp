#pragma once
// The markers that follow a monster while a debuff acts on it: the animated one of the poisons,
// burns, bleeds and freezes, and the slow marker inside the monster.
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

class MonsterPic;

class PoisonSmall : public engine::Component {
 public:
  engine::Ref<MonsterPic> monster;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic_Appare;
  engine::Ref<engine::SkeletonGraphic> skeletonGraphic_Stay;
  // Appear, stay, stay loop, end; set in the editor.
  std::vector<std::string> animations = {"appear", "stay", "loop", "end"};
  bool isDeath = false;
  engine::Vec3 pos;

  // v = 0: the marker only follows; otherwise it plays its appearance.
  void Init(MonsterPic* monsterPic, int v);
  void OnUpdate() override;
  // The debuff ended: the marker plays its end and goes.
  void Des();

 private:
  void Vanish(bool monsterGone);
  void Play(engine::Ref<engine::SkeletonGraphic>& graphic, size_t animation, bool loop);
};

class IceEffect : public engine::Component {
 public:
  engine::Ref<MonsterPic> monster;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  void Init(MonsterPic* monsterPic);
  void OnUpdate() override;
};
