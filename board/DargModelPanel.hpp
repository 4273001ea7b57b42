#pragma once
// The build phase of a battle: the panel over the battle screen between waves that holds the seat
// board, the tray under it, the temporary slot and the bottom bar (Battle, Refresh for coins, the
// video super refresh and the video cell). It hands the board over to the wave and takes it back,
// frames the unlocked area, dresses the board in the level's art, shows the idle hint and the drag
// mask, and leads the guided first battle of level 1.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class ContinueToChallengeDate;
struct VideoPlacement;
class DesertBattlePlane;
class ItemPool;
class ZonePool;
namespace engine {
class Resources;
}

class DargModelPanel : public BasePanel {
 public:
  static constexpr int kRefreshPrice = 15;
  // Video super refreshes per battle; the button refuses the one past it.
  static constexpr int kMaxSuperRefreshNum = 10;
  static constexpr float kHintSeconds = 12;
  // Battle-tower rows the guided first battle places and merges.
  static constexpr int kBaoZiId = 1021;
  static constexpr int kShuiJiaoId = 1991;

  // Set in the panel's template.
  engine::Ref<engine::GameObject> Bg;
  engine::Ref<engine::GameObject> Bottom;
  engine::Ref<engine::GameObject> ZanCun;
  engine::Ref<engine::RectTransform> GZBJ;
  engine::Ref<engine::GameObject> ItemZonePool;
  engine::Ref<engine::Transform> EffectParent;
  engine::Ref<ZonePool> zonePool;
  engine::Ref<engine::Transform> ScrollView;
  engine::Ref<ItemPool> itemPool;
  engine::Ref<engine::Button> battleBtn;
  engine::Ref<engine::Button> RefreshBtn;
  engine::Ref<engine::Button> SuperRefreshBtn;
  engine::Ref<engine::Button> GetGeZiBtn;
  engine::Ref<engine::Text> SuperRefreshText;
  engine::Ref<engine::Text> GetGeZiText;
  engine::Ref<engine::Text> refPoolText;
  std::vector<engine::Ref<engine::GameObject>> UIEffectRight;
  engine::Ref<engine::GameObject> DargMask;

  int SuperRefreshNum = 0;
  engine::Vec2 scrollViewPos;
  engine::Vec2 ItemZonePoolPos;
  float UIEffectTime = 0;
  // Found when the panel first starts.
  engine::Ref<engine::Image> SuperRefreshImage;
  engine::Ref<engine::Image> GetGeZiImage;
  engine::Ref<engine::Text> GeZiText;
  bool isStopGuide = false;
  // The cell-piece templates by name to their index in the tray's list.
  std::map<std::string, int> dic;

  // The panel registered as "DargModelPanel", or null.
  static DargModelPanel* Registered();

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void InitPanel() override;
  // A build phase begins: at a battle's start and after each wave.
  void EnterPanel() override;

  void clickBattleBtn();
  void CLickRefreshBtn();
  void CLickSuperRefreshBtn();
  void CLickGetGeZiBtn();

  // A wave of a normal level is over: the build view comes back and the build phase begins again.
  void RoundGameEnding();
  // On the way back from a wave the board shows before it may be touched: the panel's input
  // cover stays up until the build phase is entered.
  void CoverUntilEntered();
  // The furthest level and wave reached, for analytics; saves in every case.
  void BuringPointDateSend();
  // The record of the running battle, kept so that a stopped run can be continued.
  void SaveDate();
  // Restores a continued run from that record once the battle's build phase has opened: what the
  // record names that the tables or the board lack is dropped with a log line.
  void CreatItemWithData();
  // The template index of a cell piece by its object's name ("GeZi3_1(Clone)" is 4).
  int CellTemplateIndex(const std::string& objectName) const;

  void SetText();
  // The two texts of the Refresh button ("Text" and "TextNum").
  void SetRefreshTextColor(engine::Color color);
  void ChancefreeAdCouponsIcon(int obj);
  void DargMaskCallbak(bool obj);
  // Pieces on the board whose battle-tower row has Type 5.
  int GetBinJiLinCount() const;
  void ResetUIEffect();

  // Board framing and level art.
  void setGZBJSizePos();
  void ResetGZBJSizePos();
  // Brings back the build controls the edit mode hid.
  void Show();
  void SetLevelImage();
  void SetActivityImage(const std::string& path);
  void SetBgSpriet(const engine::Sprite* sprite);

  // Guide hooks of level 1.
  void ShowFishAndBaoZI();
  engine::Routine CheckSon();
  void ShowRefAudie();
  void ShowLevelUpGuite();
  engine::Routine CheckSonAndLevel();
  void ShowRefAudieWithToBattle();
  void CreatFiveTower();
  void CreatFourTower();
  engine::Vec3 GetFishPos() const;
  engine::Vec3 GetBaoZiPos() const;
  engine::Vec3 GetShuiJiaoPos() const;

 private:
  // The three refusals every bottom-bar button begins with.
  static bool ButtonsBlocked();
  DesertBattlePlane* BattlePlane() const;
  // A control of the battle screen beside the panel's parent ("tongji", "game_speed", ...).
  engine::GameObject* BattleControl(const char* name) const;
  void SetBattleControlsActive(bool active);
  void SetBottomButtons(bool battle, bool refresh, bool superRefresh, bool geZi);
  void BattleStart(bool destroySlotPiece);
  void ShowStartAnimation();
  void PointFinger();
  void ApplyArt(const std::string& set);
  // The pieces on the board, in child order.
  std::vector<engine::Transform*> BoardPieces() const;
  engine::Vec3 FirstBoardPiece(int rowId) const;
  void AfterBattleButton();
  // The flow of both video buttons: guards, the click report and the limit, the video, and on a
  // watched one the reward; `granted` is what the button has given in this run.
  void AskVideo(const VideoPlacement& v, int granted, int limit, std::function<void(DargModelPanel&)> reward);
  // Video type and wave of the analytics reports.
  int VideoType() const;
  int Stage() const;

  // The restore's steps; the first waits for the build phase to be entered.
  bool RestoreCanRun() const;
  void RestoreWhenEntered();
  void RestoreStepOne();
  void RestoreStepThree();
  engine::GameObject* RestoreMask() const;
  // The cover is up while either reason holds.
  void ShowCover();
  void EndRestore();

  static constexpr int kInTray = -1;
  static constexpr int kLockedInTray = -2;
  static constexpr float kRestoreDelay = 1.0f;
  static constexpr float kRestorePoll = 0.1f;
  static constexpr float kRestoreGiveUp = 10.0f;
  std::shared_ptr<ContinueToChallengeDate> restore_;
  bool coverUntilEntered_ = false;
  bool restoreCover_ = false;
  float restoreWait_ = 0;
  bool started_ = false;
  // The finger pointed at the first placement and not yet at the second.
  bool fingerPointed_ = false;
};

// The panel's object template "Prefabs/UIPanel/DargModelPanel", its start animation and its
// pictures.
void RegisterDargModelPanelTemplate(engine::Resources& resources);
