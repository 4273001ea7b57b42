#pragma once
// The ordinary projectile: flies at its own target every frame, deals the shot's damage on
// contact with that monster and no other, and hands itself back to the game-object factory.
// Sounds, trails and hit effects come with the projectile family.
#include <string>
#include <vector>

#include "engine/physics2d.hpp"
#include "engine/world.hpp"

class Bullect : public engine::Component, public engine::TriggerHandler2D {
 public:
  engine::Ref<engine::Transform> targetTrans;
  int moveSpeed = 0;
  // Negative marks a critical hit.
  float attackValue = 0;
  int towerLevel = 0;
  std::string path;
  engine::Ref<engine::Transform> parent;
  int towerType = 0;
  std::vector<int> buffsId;
  engine::Ref<engine::Transform> BullectImage;
  int type = 0;
  bool isHitEffect = false;
  bool isNotRotation = false;
  bool isNotTuoWei = false;
  bool isOne = false;

  virtual void SetTuoWei(int TuoWeiQu);
  void OnUpdate() override;
  virtual void DestoryBullect();
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void OnCreate() override;

 private:
  bool handedBack_ = false;
};
