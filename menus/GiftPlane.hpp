#pragma once
// The reward pop-up of the main scene: a row of tiles, one per fragment item and one per
// currency, with a ribbon, a close and a share button. It grants nothing: every caller adds
// what it shows to the records first. Closing it refreshes the hub, which saves.
#include <functional>
#include <vector>

#include "engine/int_dict.hpp"
#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "framework/GameStatic.hpp"

class MainToShopPlane;
namespace engine {
class Resources;
}

class GiftPlane : public engine::Component {
 public:
  static constexpr float kRestPadding = 56;

  engine::Ref<engine::Transform> par;
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Button> ShareBtn;
  engine::Ref<MainToShopPlane> mainToShopPlane;
  engine::Ref<engine::GridLayoutGroup> group;
  engine::Ref<engine::CanvasGroup> canvasGroup;
  engine::Ref<engine::GameObject> caidai;
  std::function<void()> ShareCallback;

  // Once, by the shop tab's set-up, on the component it has just added.
  void Init(MainToShopPlane* mainToShopPlane);
  // Hides the pop-up and refreshes the hub, without the close sound.
  void Close();
  void ShareBtnClick();
  void SucceedCallback(bool succeed);

  // Opening calls: show the pop-up on top and clear the row.
  void ShowItem(const engine::IntDict<int>& debrisNum, int rate, bool haveShare);
  void ShowItemWithBattleBox(const GameStatic::DebrisDraws& suiPian);
  void OnlyShowCoin(int v);
  void OnlyShowDiamond(int value);
  // Currency calls: one tile each, placed first in the open row.
  void ShowCoin(int value);
  void ShowDiamond(int diamondReward);
  void ShowPower(int value);
  void ShowPhysicalPower(int physicalPower);
  void ShowfreeAdCoupons(int value);

  // The tiles of the row, in row order (those destroyed this frame excluded).
  std::vector<engine::GameObject*> Tiles() const;
  // The left padding for a row of n tiles.
  static float PaddingFor(int tiles);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void CloseClick();
  void Open();
  engine::GameObject* AddTile();
  void AddFragmentTile(int itemId, int count, bool markFragment);
  void AddCurrencyTile(const char* picture, int value);
  // Hides the row for a frame while the destroyed tiles go and the new ones settle.
  void SetGronpSpace();
  engine::Tween settle_;
  // The row's tiles in row order, kept here because destroyed ones linger until the frame's end.
  std::vector<engine::Ref<engine::GameObject>> tiles_;
};

// An empty tile component; nothing adds it.
class GiftItem : public engine::Component {};

// The tile template "Prefabs/GamePrefabs/giftItem", the ribbon "Prefabs/GamePrefabs/Effect/彩带",
// the currency pictures and the towers' icon sheets.
void RegisterGiftPlaneTemplates(engine::Resources& resources);
// Builds the pop-up's children under `root` (the shop tab's child "Panel").
void BuildGiftPlaneChildren(engine::GameObject& root);
