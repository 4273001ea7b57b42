#pragma once
// The pick-one-of-three panel: at each battle level-up it holds the battle and offers three
// buffs; the player takes one by touching its card. It also re-draws for a rewarded video (the
// new set's first card of the top quality), takes all three for a video, re-draws for 30 battle
// coins or for free, and lets the player leave without a pick.
#include <string>
#include <vector>

#include "engine/resources.hpp"
#include "engine/routine.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class DesertBattlePlane;
class ThreeChancePlane;

// One card of the panel.
class ThreePlaneBuffItem : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Image> imageBg;
  engine::Ref<engine::Image> imageIconBg;
  engine::Ref<engine::Image> imageIcon;
  engine::Ref<engine::Text> buffDesText;
  engine::Ref<ThreeChancePlane> threeChancePlane;
  int id = 0;
  int buffId = 0;

  // Caches the card's images and text; id is the slot, 1 to 3.
  void Init(int slotId);
  // Shows one offer.
  void Init(int offeredBuffId, ThreeChancePlane* panel);
  void OnPointerClick(engine::PointerEventData& eventData) override;
  // Moves a line's first character, with the digits before it, onto the next line, so that no
  // line starts with a punctuation mark, a sign or a digit.
  engine::Routine CheckBiaoDian(engine::Ref<engine::Text> text);
  // The re-wrap of laid-out text: lineStarts are byte offsets of the lines' first characters.
  static std::string Rewrap(const std::string& text, const std::vector<size_t>& lineStarts);
};

class ThreeChancePlane : public BasePanel {
 public:
  static constexpr int kVideoRedraws = 10;
  static constexpr int kTakeAlls = 3;
  static constexpr int kCoinRedrawPrice = 30;
  // The guide steps of the first level-up: the first card is forced, then the pick is shown.
  static constexpr int kGuideForcedStep = 9;
  static constexpr int kGuidePickStep = 10;
  static constexpr int kGuideBuff = 9051;

  std::vector<engine::Ref<ThreePlaneBuffItem>> items;
  std::vector<const engine::Sprite*> bgSprite;
  std::vector<const engine::Sprite*> iconBg;
  int clikId = -1;
  engine::Ref<engine::Button> but_change;
  engine::Ref<engine::Button> but_allGet;
  engine::Ref<engine::Button> but_ref;
  engine::Ref<engine::Button> but_coinChange;
  engine::Ref<engine::Button> but_Battle;
  engine::Ref<engine::Text> vidoNumText;
  engine::Ref<engine::Text> allChanceNumText;
  int vidoNum = kVideoRedraws;
  int allChanceNum = kTakeAlls;
  engine::Ref<engine::Image> juan1;
  engine::Ref<engine::Image> juan2;

  // The panel registered as "ThreeChancePlane", or null.
  static ThreeChancePlane* Registered();

  void InitPanel() override;
  // Shows a new set of three offers and pauses the game.
  void EnterPanel() override;
  // Takes one buff: the panel hides, the game runs on and the battle screen grants the buff.
  void ChanceClikBuff(int slotId, int offeredBuffId);
  const engine::Sprite* GetBgSprite(int quality) const;
  const engine::Sprite* GetIconBgSprite(int quality) const;
  void UpdateChanceCountUI();
  void ChancefreeAdCouponsIcon(int obj);

  void SeeInformercialRefPool();
  void GetAllBuff();
  void SeeInformercialRefPoolButGetAQualityTwoBuff();
  void ReduceCoinRefPool();
  void StarBattle();

  void OnUpdate() override;
  void OnDestroy() override;

  // Three offers are shown and not yet answered.
  bool isOffering() const { return offering_; }
  // The battle screen's last wave ended under an open choice: the offer is dropped unanswered.
  void DropOffer();

 private:
  static DesertBattlePlane* Battle();
  void GrantBuff(int offeredBuffId);
  void Hide();
  bool offering_ = false;
  // A rewarded video of this panel is out; its buttons wait for its answer.
  bool videoOut_ = false;
};

// "Prefabs/UIPanel/ThreeChancePlane", its card sprites, and the strip's icon
// "Prefabs/GamePrefabs/buffItem".
void RegisterThreeChancePlaneTemplates(engine::Resources& resources);
