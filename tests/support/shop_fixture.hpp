#pragma once
// A booted game at the main hub with the shop tab, its reward pop-up and its daily state in
// hand; the next rewarded video's outcome is set per test.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "menus/MainToShopPlane.hpp"
#include "support/GameFixture.hpp"

class GiftPlane;

namespace testing_support {

inline const std::string kShopTab = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToShopPlane(Clone)";
inline const std::string kShopContent = kShopTab + "/Scroll View/Viewport/Content";
inline const std::string kGiftPlane = "Canvas/Panel";

class ShopWorld {
 public:
  ShopWorld();

  GameWorld game;
  MainToShopPlane* shop = nullptr;
  bool atHub = false;

  PlayerData& player() { return DataManager::Instance()->playerData; }
  BagData& bag() { return DataManager::Instance()->bagData; }
  GiftPlane& gift();
  // Shows the shop tab through its toggle in the hub's bottom bar.
  testing::AssertionResult OpenShop();
  testing::AssertionResult Click(const std::string& path);
  void NextVideo(engine::automation::AdOutcome outcome);
  // Runs frames so that the reward pop-up settles.
  void Settle(int frames = 3);
  std::string TextAt(const std::string& path);
  bool Active(const std::string& path);
  // The texts of the reward pop-up's tiles, in row order.
  std::vector<std::string> TileTexts();
  // The stored player record as the store holds it now.
  PlayerData StoredPlayer();
  BagData StoredBag();
  // Forgets the events sent so far.
  void ClearEvents();
  int Sent(const std::string& eventName);
};

// The fragments of one tower Type: the bag's count and its mirror.
int Fragments(const BagData& bag, int type);

}  // namespace testing_support
