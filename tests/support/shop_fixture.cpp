/*
 * Boots the whole game, brings it to the hub and gives tests a handle on the shop. Actions go
 * through clicks on scene paths followed by a frame, and results are read from the scene's texts,
 * the saved JSON or the sent analytics events.
 */
#include "support/shop_fixture.hpp"

#include <algorithm>

#include "engine/json.hpp"
#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/UIFacade.hpp"
#include "menus/GiftPlane.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

namespace testing_support {

ShopWorld::ShopWorld() {
  game.Boot();
  atHub = RunToHub(game.player);
  // The shop pointer is set only if the hub is there, so tests should check atHub and shop before
  // calling gift(), which dereferences it.
  if (UIFacade* ui = Hub()) shop = ui->GetPanel<MainToShopPlane>("MainToShopPlane");
  game.player.Frames(2);
}

GiftPlane& ShopWorld::gift() { return *shop->giftPlane; }

testing::AssertionResult ShopWorld::OpenShop() {
  auto r = ClickPath(game.player, "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/downImage/ShopToggle");
  game.player.Frames(1);
  return r;
}

testing::AssertionResult ShopWorld::Click(const std::string& path) {
  auto r = ClickPath(game.player, path);
  game.player.Frames(1);
  return r;
}

void ShopWorld::NextVideo(engine::automation::AdOutcome outcome) {
  engine::automation::NextAdOutcome::Of(game.world).Set(outcome);
}

void ShopWorld::Settle(int frames) { game.player.Frames(frames); }

std::string ShopWorld::TextAt(const std::string& path) {
  engine::GameObject* go = game.world.Find(path);
  engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
  // The marker tells a missing object or text component apart from a text that is empty.
  return t ? t->text : "<none>";
}

bool ShopWorld::Active(const std::string& path) {
  engine::GameObject* go = game.world.Find(path);
  return go && go->activeInHierarchy();
}

// A tile's text is read from its second child; tiles without one are skipped, so positions here
// may differ from tile positions.
std::vector<std::string> ShopWorld::TileTexts() {
  std::vector<std::string> out;
  for (engine::GameObject* tile : gift().Tiles())
    if (tile->transform().childCount() > 1)
      if (auto* t = tile->transform().GetChild(1)->gameObject().GetComponent<engine::Text>()) out.push_back(t->text);
  return out;
}

// Reads the saved text, not the live data, and gives a default player when it does not parse.
PlayerData ShopWorld::StoredPlayer() {
  auto p = engine::json::FromJson<PlayerData>(game.store().GetString("PlayerData.txt", ""));
  return p ? *p : PlayerData{};
}

BagData ShopWorld::StoredBag() {
  auto b = engine::json::FromJson<BagData>(game.store().GetString("BagData.txt", ""));
  return b ? *b : BagData{};
}

// The list belongs to a singleton, so clearing it before an action lets Sent count that action's
// events alone.
void ShopWorld::ClearEvents() { TDAnalyticsManager::instance().sent.clear(); }

int ShopWorld::Sent(const std::string& eventName) {
  const std::vector<std::string> names = SentEventNames();
  return int(std::count(names.begin(), names.end(), eventName));
}

// The bag keeps fragment counts in a map and in a list, and -1 reports that they disagree. With 5
// in the map and 5 in the list the result is 5; with no map entry and 2 in the list it is -1.
int Fragments(const BagData& bag, int type) {
  int count = 0;
  if (bag.debrisNum)
    if (auto it = bag.debrisNum->find(type); it != bag.debrisNum->end()) count = it->second;
  if (bag.debrisType && size_t(type) < bag.debrisType->size() && (*bag.debrisType)[size_t(type)] != count) return -1;
  return count;
}

}  // namespace testing_support
