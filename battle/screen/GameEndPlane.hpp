#pragma once
// The result panel that ends a battle: the level's reward row for the waves passed, scaled by
// the outcome and by whether the level is the frontier, its doubling by a rewarded video, the
// level progress, the endless points, and the confirm back to the hub.
#include <string>
#include <utility>
#include <vector>

#include "engine/routine.hpp"
#include "engine/ui_controls.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

struct itemExcelItem;
struct FirstClearanceRewardExcelItem;
namespace engine {
class Resources;
}

class GameEndPlane : public BasePanel {
 public:
  engine::Ref<engine::GameObject> WinTarget;
  // Whether it is shown decides the reward tier.
  engine::Ref<engine::GameObject> FailTarget;
  engine::Ref<engine::Button> queRen;
  engine::Ref<engine::Button> doubleGift;
  engine::Ref<engine::Transform> Reward;
  engine::Ref<engine::GameObject> Item;
  engine::Ref<engine::Transform> jinagli_down;
  // Waves passed: the number of waves on a win; on a defeat the lost wave's index less one, as
  // the reward rows of a defeat are numbered (-1 for a loss in the first wave, which has none).
  int passRound = 0;
  std::vector<engine::Ref<engine::GameObject>> games;
  bool isSucesss = false;
  // Fragment items granted with their counts, in order of first draw.
  std::vector<std::pair<const itemExcelItem*, int>> SuiPian;
  int rewardCoin = 0;
  int rate = 1;

  void InitPanel() override;
  // A normal level won: passRound is the number of waves.
  void EnterPanel() override;
  // A normal level lost.
  void ShowFalsePlane();
  void ShowEndLess(bool cleared, int waves, int pointsPerWave);
  // Raises levelState on a full clear and the frontier's best wave otherwise.
  void SavePlayerLevelDate();
  void doubleGiftClick();
  void SucceedCallback(bool succeed, int error);
  void FailsCallback(int errorid, const std::string& data);
  void ToMainPlane();
  void SetPassRound(int value);
  // Reports a video that could not be shown, with the failure count as it stands.
  void CanNotCallBack();

  // The reward factor of a row: the outcome, whether the level was the frontier when the panel
  // opened, and for a defeat there the best wave reached before this run against the wave this
  // one reached, both counted as `LevelRoundNum` counts them.
  static float RewardFactor(bool defeat, bool frontier, int levelRoundNum, int waveReached);
  // The wave a defeat reached, by its passRound: the lost wave's number.
  static int WaveReachedByDefeat(int passRound) { return passRound + 2; }
  // value × factor in single precision, rounded up.
  static int Scaled(int value, float factor);
  // The first reward row of the level for that many waves, in table order, or none.
  static const FirstClearanceRewardExcelItem* RewardRow(int level, int waves);

  // The panel registered as "GameEndPlane", or null.
  static GameEndPlane* Registered();

 private:
  void ShowPanelOnTop();
  engine::Routine ShowReward(bool frontier, int levelRoundNum);
  engine::Routine ShowTowReward();
  void AddRows(int factor);
  void GetReward();
  engine::Routine LayoutAndScaleIn();
  void ClearRows();
  int BattleType() const;
  int BattleWave() const;
  // A press while the panel closes, or a second video while one is out, does nothing.
  bool closing_ = false;
  bool videoOut_ = false;
  bool doubled_ = false;
};

// "Prefabs/UIPanel/GameEndPlane".
void RegisterGameEndPlaneTemplate(engine::Resources& resources);
