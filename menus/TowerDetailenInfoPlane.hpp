#pragma once
// The tower card's detail: one level of a tower with its stats, skill texts and four skill rows,
// the fragments and coins of the next level, the upgrade, and the deploy or remove button.
#include <map>
#include <string>
#include <vector>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class BagData;
class DataManager;
class SysDeilInfoPlane;
class PlayerData;
class TowerBuffItem;
struct towersExcelItem;
namespace engine {
class Resources;
}

// Where the hybrid button of a hybrid skill stands, and the battle tower it shows.
struct sysTowerDate {
  int battleTowerId = 0;
  float lockPosX = 0;
  float lockPosY = 0;
  float posX = 0;
  float posY = 0;
};

class TowerDetailenInfoPlane : public BasePanel {
 public:
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Button> removeTowerButton;
  engine::Ref<engine::GameObject> isOnToBattle;
  engine::Ref<engine::GameObject> remToBattle;
  engine::Ref<engine::Text> lockType;
  engine::Ref<engine::Button> towerLeverUp;
  engine::Ref<engine::Text> levelUpCoin;
  engine::Ref<engine::Text> levelUpDebris;
  engine::Ref<engine::Image> suiPianJinDu;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Image> iconBg;
  engine::Ref<engine::Image> towerType;
  engine::Ref<engine::Text> towerLevelName;
  engine::Ref<engine::Text> towerName;
  engine::Ref<engine::Text> towerSkillName;
  engine::Ref<engine::Text> atkValue;
  engine::Ref<engine::Text> iceValue;
  engine::Ref<engine::Text> targetTypeValue;
  engine::Ref<engine::Text> skillHitValue;
  engine::Ref<engine::Image> towerSkillIcon;
  engine::Ref<engine::Text> skillJieShao;
  std::vector<engine::Ref<TowerBuffItem>> towerBuffs;
  engine::Ref<engine::GameObject> sysFoodName;
  engine::Ref<engine::Text> sysName;
  std::vector<const engine::Sprite*> QualitySprites;
  std::vector<const engine::Sprite*> buffQualitySprites;
  std::vector<const engine::Sprite*> seatType;
  std::vector<const engine::Sprite*> sprites;
  const engine::Sprite* graySprite = nullptr;
  const engine::Sprite* suiPianBgSp = nullptr;
  engine::Ref<SysDeilInfoPlane> sysDeilInfoPlane;
  int towerId = 0;
  const towersExcelItem* item = nullptr;
  bool isToRemTower = false;
  int showBuffCount = 0;
  engine::Ref<engine::GameObject> LevelUpEffect;
  std::map<int, sysTowerDate> dic;
  std::map<int, int> dic2;

  TowerDetailenInfoPlane();
  void InitPanel() override;
  void OnDestroy() override;

  void ShowTower(int toweRId);
  // The deploy look, for a benched tower.
  void ChanceToShangZheng();
  // The look of a tower still locked.
  void HidBut();
  void TowerLevel();
  void OneTowerRem();
  void CloseThis();
  void ShowSysButton(int buffId, bool reached);
  const engine::Sprite* GetBuffBgSprite(int quality) const;

  // Why the upgrade of row r cannot be paid now ("金币不足", "碎片不足"), or empty.
  static std::string UpgradeRefusal(const PlayerData& player, const BagData& bag, const towersExcelItem& r);
  // Pays for the next level of r and puts it in place of r everywhere, saved in one save: a
  // stop at any moment leaves the old card with its coins and fragments, or the new card
  // without them. False, changing nothing, when r cannot be paid or has no next level.
  static bool LevelUpInRecords(DataManager& dm, const towersExcelItem& r);
  // Every line-up and bench entry of oldId becomes newId; the fragment array follows the counts.
  static void ChanceBag(BagData& bag, int oldId, int newId);
  // Puts a benched tower into the first empty line-up entry: Added; Full when every open slot
  // is taken (the replace mode is the way in); NoEntry when slots are open but no entry is 0.
  enum class AddResult { Added, Full, NoEntry };
  static AddResult BattleListAddItem(BagData& bag, int id);

  // The texts of the attack, attack speed and skill value of a row and its next level.
  static std::string AtkText(const towersExcelItem& row, const towersExcelItem* next);
  static std::string SpeedText(const towersExcelItem& row);
  static std::string SkillValueText(const towersExcelItem& row, const towersExcelItem* next);

 private:
  void ShowGrayBuff(int toweRId);
  std::string AnalyticsName() const;
  void RefreshHub();
  void RebuildBag();
};

// "Prefabs/UIPanel/TowerDetailenInfoPlane" and its pictures.
void RegisterTowerDetailenInfoPlaneTemplate(engine::Resources& resources);
