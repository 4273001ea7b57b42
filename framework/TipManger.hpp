#pragma once
// Short floating messages for the player, queued and released one at a time (at most one a
// frame and one per 0.2 s of scaled time); each rises from a fixed point of the tip canvas and
// fades out within 2.5 s. Also holds the tip canvas's layers that other parts parent to.
#include <deque>
#include <string>
#include <string_view>

#include "engine/world.hpp"

class TipManger : public engine::Component {
 public:
  std::deque<std::string> queue;
  engine::Ref<engine::Transform> par;
  engine::Ref<engine::Transform> synthersisPar;
  engine::Ref<engine::Transform> tuJianPar;
  engine::Ref<engine::Transform> sysDeilnfoPlane;
  engine::Vec3 starPos;
  bool isCreat = false;
  static TipManger* instance;

  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void OnUpdate() override;
  void AddTip(std::string_view s) { queue.emplace_back(s); }
  void Init();
  static void ResetStatics() { instance = nullptr; }

 private:
  void CreatTip(const std::string& s);
  engine::Routine WaitStarPos();
};
