#pragma once
// The ordinary projectile: made for one shot, it flies at its own target every frame, deals the
// shot's damage on contact with that monster and no other, and hands itself back to the
// game-object factory. The variants differ only in their trail or their orientation.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/physics2d.hpp"
#include "engine/resources.hpp"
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
  // 1 leaves the cannon's impact effect on the monster it hits.
  int type = 0;
  // Template values.
  const engine::AudioClip* audioClip = nullptr;  // none: the default firing sound
  const engine::AudioClip* hitClip = nullptr;    // none: a silent hit
  bool isHitEffect = false;
  bool isNotRotation = false;
  bool isNotTuoWei = false;
  engine::Ref<engine::AudioSource> source;
  bool isOne = false;

  // Attaches the trail of a card quality.
  virtual void SetTuoWei(int TuoWeiQu);
  void OnUpdate() override;
  // Hands the projectile back to the factory it came from; a second call does nothing.
  virtual void DestoryBullect();
  virtual void CreateEffect();
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void OnCreate() override;

  // The shot's value as the monster and the damage meter take it: truncated toward zero, held
  // at the ends of the range.
  static int HitValue(float attackValue);
  static int64_t MeterValue(float attackValue);

 protected:
  // Hand back on game over, stand still while paused, hand back without a live target;
  // false when the step ends there.
  bool StepGuards();
  // Moves towards the target by one step of game time, landing on it when it is that close.
  void MoveToTarget();
  void SpinImage();
  // A trail of a fixed template, as the variants with their own trail have.
  void SetNamedTuoWei(const char* templateName);

 private:
  bool handedBack_ = false;
};

class CrystalBullect : public Bullect {};
class TshitBullect : public Bullect {};
class WindmillBullect : public Bullect {};
class TangYiBullect : public Bullect {
 public:
  void OnStart() override {}
};

class FishBullect : public Bullect {
 public:
  void SetTuoWei(int TuoWeiQu) override;
};

class HumbleBullect : public Bullect {
 public:
  void SetTuoWei(int TuoWeiQu) override;
};

class WatermelonBullect : public Bullect {
 public:
  void SetTuoWei(int TuoWeiQu) override;
};

// Turns away from its target while far from it, so its skeleton picture reads the right way.
class SpineBullet : public Bullect {
 public:
  void OnUpdate() override;
};
