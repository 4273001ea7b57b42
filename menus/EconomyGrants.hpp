#pragma once
// What every panel of the main scene that grants or spends shares: the hub refresh that saves,
// the currency grants with their reports and sounds, and the fragment grants into the bag.
#include <string_view>

#include "data/records.hpp"
#include "engine/int_dict.hpp"

class GiftPlane;
class UIFacade;
struct itemExcelItem;

namespace economy {

// The UI hub of the running game, or null before it exists.
UIFacade* CurrentUI();
// The hub redraws its balances and saves every record; without a hub the records are saved.
void RefreshHub();
// The reward pop-up of the main scene: the `giftPlane` of the shop tab.
GiftPlane* SceneGiftPlane();

void Tip(std::string_view text);

// coin and allcoin grow by n; the coin reports are sent; the coin sound plays when `sound`.
void GrantCoins(PlayerData& p, int n, bool sound = true);
// diamond and alldiamond grow by n; the diamond reports are sent; the diamond sound plays when `sound`.
void GrantDiamonds(PlayerData& p, int n, bool sound = true);

// Adds each (item id, count) to the bag under the Type of the item's tower, then mirrors the
// counts into debrisType. An item or tower the tables lack is logged and its count dropped.
void GrantFragments(BagData& bag, const engine::IntDict<int>& fragments);
void MirrorDebris(BagData& bag);

}  // namespace economy
