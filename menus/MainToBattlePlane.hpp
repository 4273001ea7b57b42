#pragma once
// The battle tab of the hub: the carousel of levels with its steps of 1, 5 and 10, the locked,
// cleared and next texts, the start of a battle for 5 power, the side buttons, the unlock
// preview and the reward preview pop-up. A brand-new save starts level 1 by itself, and a saved
// unfinished run is handed to the continue prompt once per run of the application.
#include <map>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class NeedToConyiuePlanne;
class MopUpPlane;
class TongZhiPlane;
class UISpineAnimator;
struct KeyWaveRewardExcelItem;
namespace engine {
class Resources;
}

// One thing that clearing a level unlocks: its icon under "NewPlanePicture/" and its name.
struct LevelUnLockItem {
  std::string icon;
  std::string name;
};

// One cell of the unlock preview, centred in its row with the others.
class LevelItem : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> des;
  float space = 200;

  // Draws cell i of count cells.
  void Init(const LevelUnLockItem& levelUnLockItem, int count, int i);
  // Where cell i of count cells stands along the row.
  static float CellX(float space, int count, int i);
};

class MainToBattlePlane : public BasePanel {
 public:
  static constexpr int kPowerCost = 5;

  engine::Ref<engine::Button> start;
  engine::Ref<engine::Button> but_right;
  engine::Ref<engine::Button> but_left;
  engine::Ref<engine::GameObject> RightRedPoint;
  engine::Ref<engine::GameObject> LeftRedPoint;
  // Left, middle, right; rotated by the slides.
  std::vector<engine::Ref<engine::Image>> images;
  std::vector<engine::Vec3> imageMovePos;
  engine::Ref<engine::GameObject> Unlock;
  engine::Ref<engine::Text> levelNameText;
  engine::Ref<engine::Text> lockText;
  engine::Ref<engine::Text> jiLuText;
  engine::Ref<engine::Button> ceBianLanGuangGao;
  engine::Ref<engine::Button> MoreGameBtn;
  engine::Ref<engine::Button> CreatBtn_DouYin;
  engine::Ref<engine::Button> CreatBtn_Wx;
  engine::Ref<engine::Button> ShareBtn_Wx;
  engine::Ref<engine::Button> SettingBtn;
  engine::Ref<engine::Button> GameClubBtn;
  engine::Ref<engine::Transform> boxGiftpar;
  std::vector<engine::Ref<engine::Transform>> BoxBtnsParent;
  bool isMoveing = false;
  bool boxIsOpening = false;
  engine::Ref<engine::Button> openMopUpPlaneButton;
  engine::Ref<NeedToConyiuePlanne> needToConyiuePlanne;
  engine::Ref<MopUpPlane> mopUpPlane;
  engine::Ref<TongZhiPlane> tongZhiPlane;
  engine::Ref<engine::GameObject> mask;
  int levelChanceValue = 1;
  engine::Ref<engine::Button> chanceLevelSpeed;
  engine::Ref<engine::Image> chanceLevelText;
  // The step pictures: step 1, 5, 10.
  std::vector<const engine::Sprite*> sprites;
  engine::Ref<engine::Button> toRankingButton;
  engine::Ref<engine::Button> openOnLineButton;
  engine::Ref<engine::GameObject> openOnLineRedImage;
  engine::Ref<engine::Image> openOnLineRwaImage;
  engine::Ref<engine::Button> openCheckInButton;
  engine::Ref<engine::Transform> levelUnLockItemsPar;
  std::map<int, std::vector<LevelUnLockItem>> levelUnLockItems;
  // What clearing each level unlocks, by level, as the unlock preview shows it.
  static std::map<int, std::vector<LevelUnLockItem>> LevelUnLockTable();

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Starts a normal battle of GameManager::nowLevel after the power and line-up checks; false
  // when a check refused it (the battle panels are then never entered).
  bool GameStar();
  // Puts the carousel back on the frontier level.
  void SetNowLevelImage();
  void UpdateUI();
  void ChanceLevelToRight();
  void ChanceLevelToLeft();
  void ChanceLevelSpeed();
  // Shows the step stored in the player's record.
  void ShowStoredStep();
  void ShowButtonAnim(bool v);
  void HideCeBianLan();
  void ShowYuLanGift(int gold, int dimid, int green, int bule, int pur, engine::RectTransform* rect);
  void CreatGame(const std::string& v, int gold);
  void RefershRedPoint(int num);

  // The key-wave boxes of the level shown, and the badges they light.
  void ShowSweepReward();
  void ShowSweepRedPoint();
  void lockBtnClick(const KeyWaveRewardExcelItem& getItem, int index, engine::RectTransform* rect);
  void SweepOpenClick();
  void SweepGetClick(const KeyWaveRewardExcelItem& getItem, int index, UISpineAnimator* OpenAnimator);
  // Undoes an opening whose animation has not paid yet; the box can be opened again.
  void StopBoxOpening();

  // The number of levels, N.
  static int LevelCount();
  // What a level is for the player: above the frontier, the frontier, or cleared.
  enum class LevelLook { Locked, Frontier, Cleared };
  static LevelLook LookOf(int level);
  // A brand-new save at the hub: level 1 starts by itself.
  static bool IsFirstStart();
  // The hand-over of a saved unfinished run to the continue prompt.
  void ShowContinuePrompt();

 private:
  // The animation of the box being opened, until it pays.
  engine::Ref<UISpineAnimator> openingAnimator_;
  void PlaceOnFrontier();
  // Shows a level on a picture: its sprite, or the "_lock" one and the overlay above the frontier.
  void ShowLevelOn(engine::Image* image, int level, bool byLockRule);
  void ButtowShow();
  void ShowUnlockGood();
  engine::Routine Slide(bool right);
  void OpenPanel(const char* name);
  void BindSideButtons();
  // The start, once the mask has faded.
  void EnterBattle();
  // The box's payout once its opening animation has played.
  void PayKeyWaveBox(const KeyWaveRewardExcelItem& row, int index);
};

// "Prefabs/UIPanel/MainToBattlePlane" and the pictures it shows.
void RegisterMainToBattlePlaneTemplate(engine::Resources& resources);
