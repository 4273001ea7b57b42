#pragma once
// The new-player guide; added to the root at start-up.
#include "engine/datetime.hpp"
#include "engine/world.hpp"

class NewPlayerGuideManger : public engine::Component {
 public:
  static NewPlayerGuideManger* instance;
  float widthRation = 0;
  float lengthRatio = 0;
  float length = 0;
  int guiteIndex = 0;
  engine::DateTime starNewGuiteTime;

  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Init();
  void SavePlayerGuiteIndex(int v);
  // The overlay is not built yet: a step is remembered and traced, a hole move traced.
  void ShowGuideWithID(int id);
  void SetCirPosWioutMask(float x, float y);
  static void ResetStatics() { instance = nullptr; }
};
