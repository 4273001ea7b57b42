#pragma once
// The tower detail pop-up of the build phase: a tapped piece's name, picture, attack, interval,
// target choice, skill and the texts of its card and its level, numbers highlighted, and for
// the level that leads to a hybrid the hybrid's name as a picture. The guided first battle opens
// it on two pieces and goes on when it is closed.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class DargModelPanel;
class UISpineMono;
struct towersExcelItem;
struct battleTowersExcelItem;
namespace engine {
class Resources;
}

class BattleTowerDetailPlane : public BasePanel {
 public:
  engine::Ref<engine::Text> Title;
  engine::Ref<engine::Text> AttackValue;
  engine::Ref<engine::Text> CDValue;
  engine::Ref<engine::Text> AimValue;
  engine::Ref<engine::Text> SkillTitle;
  engine::Ref<engine::Text> SkillValue;
  engine::Ref<engine::Text> DesTextOne;
  engine::Ref<engine::Text> DesTextTwo;
  engine::Ref<engine::Image> Tower;
  engine::Ref<engine::Image> SkillIcon;
  std::vector<engine::Ref<engine::Image>> ContenBg;
  engine::Ref<engine::Image> fiveImage;
  engine::Ref<engine::Button> BackBtn;
  engine::Ref<UISpineMono> TowerBg;

  // The hybrid names a level text may carry, each with the prefix "装备".
  std::vector<std::string> names = {"装备包参帝", "装备烈日双雄", "装备烤界双骄",
                                    "装备糖衣大炮", "装备虾兵蟹将", "装备双肠汉堡王"};
  std::map<std::string, std::pair<float, float>> dicPos = {
      {"烈日双雄", {0, -803}}, {"虾兵蟹将", {0, -803}}, {"糖衣大炮", {0, -803}},
      {"双肠汉堡王", {0, -803}}, {"烤界双骄", {0, -803}}, {"包参帝", {0, -803}}};

  void OnCreate() override;
  void OnDestroy() override;

  void ShowBattleTowerDetailPlane(const towersExcelItem* card, const battleTowersExcelItem* row);
  void BackBtnClick();
  static std::string GetSkillValeu(const towersExcelItem& item, float addSkillValue);
  void SetImagePos(const std::string& name);

  // The guided first battle of level 1.
  void ShowBaoZi(DargModelPanel* dargModelPanel);
  void ShowJiaoZi(DargModelPanel* dargModelPanel);
  void ShowNewPlayGuide();
  void ShowNewPlayGuideWithJiaoZi();

  // Every run of digits, with a "%" right after it, wrapped in the green large look.
  static std::string Highlight(const std::string& text);
  // A number in general form without trailing zeros: 12, 0.5, 37.5.
  static std::string Number(float value);

  // The panel registered as "BattleTowerDetail", or null.
  static BattleTowerDetailPlane* Registered();

 private:
  void ShowGuided(DargModelPanel* dargModelPanel, const char* shownChild, int cardId, int rowId,
                  void (BattleTowerDetailPlane::*onClose)());
  void GuideOnClose(int step, const char* marker, void (BattleTowerDetailPlane::*self)());
  // The running open or close; a new one replaces it, so a close never hides a refilled pop-up.
  engine::Tween scale_;
};

// "Prefabs/UIPanel/BattleTowerDetail", its backgrounds and the hybrid name pictures.
void RegisterBattleTowerDetailTemplate(engine::Resources& resources);
// The sheet "NewPlanePicture/TowerIcon360px" with every tower icon the shipped tables name.
void RegisterTowerIconSheet(engine::Resources& resources);
