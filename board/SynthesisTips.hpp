#pragma once
// The hints of the hybrid recipes during the build phase: a marker on each of two partner
// towers, a badge between them that merges them when tapped, and the detail pop-up of a hybrid
// opened from the recipe book.
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

struct battleTowersExcelItem;
namespace engine {
class Resources;
}

class SynthesisTip : public engine::Component {
 public:
  engine::Ref<engine::GameObject> tower;
  engine::Ref<engine::GameObject> otherTower;

  void Init(engine::GameObject* tower, engine::GameObject* otherTower);
  void Des();
  void OnUpdate() override;
  void OnDestroy() override;
};

class SynthesisHeTip : public engine::Component {
 public:
  // The tower built last, and its partner.
  engine::Ref<engine::GameObject> trans1;
  engine::Ref<engine::GameObject> trans2;

  void Init(engine::GameObject* position, engine::GameObject* pos);
  void Des();
  void OnUpdate() override;
  void OnDestroy() override;
  // Merges the two pieces that carry the towers.
  void Click();
};

class SysDeilInfoPlane : public engine::Component {
 public:
  engine::Ref<engine::Transform> par;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Text> skillText;
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Image> image;

  void Init();
  void Show(const battleTowersExcelItem& excelItem);
  void ShowTowerInfoData(int obj);
  void Des();
  void OnDestroy() override;
};

// The hybrid detail pop-up as its owner's template carries it.
void BuildSysDeilInfoPlane(engine::GameObject& root);
// The markers "Synthesis/{seat type}", the badge "Synthesis/Synthesis", the hybrids' display
// models and skill pictures.
void RegisterSynthesisTemplates(engine::Resources& res);
