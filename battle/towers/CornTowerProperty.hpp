#pragma once
// The corn tower: its shots hit harder the farther they fly; a picked buff switches on a speed
// ramp that shortens the cooldown shot by shot.
#include "battle/towers/TowerPersonalProperty.hpp"

class CornTowerProperty : public TowerPersonalProperty {
 public:
  bool isAddAtkSpeed = false;
  // Ramp steps taken so far, at most maxCount.
  int addSpeedCount = 0;
  int maxCount = 0;
  // Percent of the base cooldown each step removes.
  int speedAddRote = 0;

  void InitValue(const ::battleTowersExcelItem& item) override;
  void Attack() override;
  // A monster left the wave list at current: the turn-by-turn index follows, so no monster is
  // skipped.
  void ChanceIndex(int current);
  void OnDestroy() override;

  // The damage factor of a shot that flies distance units.
  static float DistanceFactor(float distance);

 private:
  bool subscribed_ = false;
};
