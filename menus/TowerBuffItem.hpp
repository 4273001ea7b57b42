#pragma once
// One skill row of the tower detail: the Buff's picture, a frame by its quality, and its
// description as rich text, with the unlocking level in front while the shown level lacks it.
#include <string>
#include <vector>

#include "engine/routine.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class TowerDetailenInfoPlane;
struct BuffExcelItem;

class TowerBuffItem : public engine::Component {
 public:
  engine::Ref<TowerDetailenInfoPlane> towerDetailenInfoPlane;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> buffbg;
  engine::Ref<engine::Image> buffIcon;
  engine::Ref<engine::Text> buffDes;
  engine::Ref<engine::GameObject> effect;
  const BuffExcelItem* thisItem = nullptr;
  // The hybrid towers' names: the detail shows them on its own button.
  std::vector<std::string> names = {"包参帝", "烈日双雄", "烤界双骄", "糖衣大炮", "虾兵蟹将", "双肠汉堡王"};

  void Init(TowerDetailenInfoPlane* plane);
  void ShowBuffWithId(int id, bool reached);
  void ShowEffect();
  void HideEffect();
  void ToGray();
  // The description as the row shows it, before the line-start fix.
  std::string DescriptionText(const BuffExcelItem& row, bool reached) const;

 private:
  engine::Routine CheckBiaoDian(engine::Ref<engine::Text> text);
};
