// The reward pop-up: the row's tiles and their order, the padding that centres the row, the
// share button, and the close that refreshes the hub and saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "framework/GameAction.hpp"
#include "framework/UIFacade.hpp"
#include "menus/DailyCheckInPlane.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MoreGamePanel.hpp"
#include "support/recorded.hpp"
#include "support/shop_fixture.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::kGiftPlane;
using testing_support::ShopWorld;

namespace {

// One row of the pop-up and the left padding it must settle at. Only the total of tiles matters:
// one gives 450 and each further tile takes off 100, down to 150 for four; five, six and an empty
// row all get 56.
struct PaddingCase {
  int coins;  // currency tiles
  int fragments;
  float padding;
};

class GiftPlanePadding : public testing::TestWithParam<PaddingCase> {};

// Works in two stages: right after the calls the row is transparent with its layout group off, and
// only after Settle are the padding and the tile count final. Reading the padding before Settle
// would test an unfinished row.
TEST_P(GiftPlanePadding, TheRowIsCentredByItsTileCountOnceItSettles) {
  const PaddingCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  GiftPlane& gift = w.gift();
  engine::IntDict<int> fragments;
  const int items[] = {3001, 3002, 3003, 3004, 3005, 3006};
  // Each fragment gets its own type and a count above zero, so n entries must give n tiles.
  for (int i = 0; i < c.fragments; ++i) fragments[items[i]] = i + 1;
  gift.ShowItem(fragments, 1, false);
  // ShowItem has to come first, since it opens the pop-up; ShowCoin only adds a tile to the row
  // and would leave a hidden pop-up hidden.
  for (int i = 0; i < c.coins; ++i) gift.ShowCoin(10 * (i + 1));
  // Hidden while the layout is off for the frame.
  EXPECT_FLOAT_EQ(gift.canvasGroup->alpha, 0);
  EXPECT_FALSE(gift.group->enabled());
  w.Settle();
  EXPECT_TRUE(w.Active(kGiftPlane));
  EXPECT_FLOAT_EQ(gift.canvasGroup->alpha, 1);
  EXPECT_TRUE(gift.group->enabled());
  EXPECT_EQ(gift.group->padding.left, int(c.padding));
  EXPECT_EQ(int(gift.Tiles().size()), c.coins + c.fragments);
}

// For example {1, 2} makes three tiles and expects 250, while {1, 4} makes five and expects the
// same 56 as six.
INSTANTIATE_TEST_SUITE_P(Tiles, GiftPlanePadding,
                         testing::Values(PaddingCase{0, 0, 56}, PaddingCase{1, 0, 450}, PaddingCase{0, 2, 350},
                                         PaddingCase{1, 2, 250}, PaddingCase{2, 2, 150}, PaddingCase{1, 4, 56},
                                         PaddingCase{0, 6, 56}));

TEST(GiftPlane, CurrencyTilesComeFirstInReverseOrderAndFragmentCountsAreScaledByTheRate) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  GiftPlane& gift = w.gift();
  engine::IntDict<int> fragments{{3001, 3}, {3002, 5}};
  // The rate of 2 turns the counts 3 and 5 into x6 and x10. The last argument asks for the share
  // button, which the currency calls below then remove.
  gift.ShowItem(fragments, 2, true);
  EXPECT_TRUE(w.Active(kGiftPlane + "/ShareBtn"));
  gift.ShowDiamond(7);
  gift.ShowCoin(8);
  gift.ShowPower(9);
  gift.ShowfreeAdCoupons(1);
  w.Settle();
  // Each currency tile goes in front of those already there, so the last call, the coupon, leads
  // and the diamonds end next to the fragments. Currency texts carry a capital X, fragment texts a
  // small one.
  EXPECT_EQ(w.TileTexts(), (std::vector<std::string>{"X1", "X9", "X8", "X7", "x6", "x10"}));
  // Any currency tile takes the share button away.
  EXPECT_FALSE(w.Active(kGiftPlane + "/ShareBtn"));
}

TEST(GiftPlane, AnOpeningCallClearsTheRowEvenOfTilesAddedWhileHidden) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  GiftPlane& gift = w.gift();
  ASSERT_FALSE(w.Active(kGiftPlane));
  gift.ShowCoin(5);  // hidden row
  EXPECT_FALSE(w.Active(kGiftPlane));
  // The expected row is X150 alone: an X5 beside it would mean that the tile added while hidden
  // had survived the opening.
  gift.OnlyShowDiamond(150);
  w.Settle();
  EXPECT_EQ(w.TileTexts(), std::vector<std::string>{"X150"});
}

TEST(GiftPlane, ClosingPlaysTheCloseSoundHidesAndSavesTheRecordsThroughTheHub) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  w.gift().OnlyShowCoin(500);
  w.Settle();
  // Written to the live record only, so the stored 4321 and the hub's coin text below can come
  // only from the close.
  w.player().coin = 4321;  // granted by a caller, not yet saved
  // The count is taken first and compared as a difference, because the sound may have played
  // before this point.
  const int closes = testing_support::ClipPlays("2所有返回或关闭按钮");
  ASSERT_TRUE(w.Click(kGiftPlane + "/Button (Legacy)"));
  EXPECT_FALSE(w.Active(kGiftPlane));
  EXPECT_EQ(testing_support::ClipPlays("2所有返回或关闭按钮"), closes + 1);
  EXPECT_EQ(w.StoredPlayer().coin, 4321);
  EXPECT_EQ(w.TextAt("Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/topImage/Coin/text_Icon"), "4321");
}

TEST(GiftPlane, AShareThatSucceedsHidesTheButtonAndRunsTheCallbackOnce) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  int runs = 0;
  w.gift().ShareCallback = [&runs] { ++runs; };
  w.gift().ShowItem(engine::IntDict<int>{{3001, 1}}, 1, true);
  // A failed share must leave the button up and the callback unused, so that the player can try
  // again.
  w.gift().SucceedCallback(false);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(w.Active(kGiftPlane + "/ShareBtn"));
  w.gift().SucceedCallback(true);
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(w.Active(kGiftPlane + "/ShareBtn"));
}

TEST(GiftPlane, ARibbonIsThereOnlyWhileThePopUpIsShown) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  EXPECT_FALSE(w.gift().caidai);
  w.gift().OnlyShowCoin(1);
  EXPECT_TRUE(w.gift().caidai);
  w.gift().Close();
  EXPECT_FALSE(w.gift().caidai);
}

// Adds up the fragments of all types, with a bag that has no fragment record counting as zero.
// Totals let a test check a grant without knowing which types were given.
int AllFragments(const BagData& bag) {
  int n = 0;
  if (bag.debrisNum)
    for (const auto& [type, count] : *bag.debrisNum) n += count;
  return n;
}

TEST(GiftPlane, ADailyClaimShowsWhatItGrantedWithoutAShareAndIsSavedAtOnce) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  auto* checkIn = testing_support::Hub()->GetPanel<DailyCheckInPlane>("DailyCheckInPlane");
  ASSERT_NE(checkIn, nullptr);
  checkIn->EnterPanel();
  const int coins = w.player().coin, fragments = AllFragments(w.bag());
  // Row 1: 500 coins and 2 blue fragments.
  checkIn->checkItems[0]->Claim();
  w.Settle();
  ASSERT_TRUE(w.Active(kGiftPlane));
  EXPECT_FALSE(w.Active(kGiftPlane + "/ShareBtn"));
  std::vector<std::string> texts = w.TileTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "X500");
  int shown = 0;
  // Starts past the coin tile and drops the leading x of each text. Two fragments may arrive as
  // one x2 tile or as two x1 tiles; the sum is 2 either way.
  for (size_t i = 1; i < texts.size(); ++i) shown += std::stoi(texts[i].substr(1));
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(AllFragments(w.bag()), fragments + 2);
  // The pop-up is still open here, so the save seen in the store comes from the claim and not from
  // the close.
  EXPECT_EQ(AllFragments(w.StoredBag()), fragments + 2);
  EXPECT_EQ(w.StoredPlayer().coin, coins + 500);
  // Row 2 on the next day: 800 coins, 20 diamonds, a coupon, no fragments.
  GameAction::refDailyCheck.Raise();
  checkIn->checkItems[1]->Claim();
  w.Settle();
  // Row 1's pop-up was never closed, so this also shows that the second claim replaces the old
  // tiles instead of adding to them.
  EXPECT_EQ(w.TileTexts(), (std::vector<std::string>{"X1", "X800", "X20"}));
  EXPECT_EQ(w.StoredPlayer().freeAdCouponsCount, 1);
}

// Counts direct children of the canvas by exact name. A lookup by path yields a single object and
// would not reveal a duplicate.
int CanvasChildrenNamed(engine::World& world, const std::string& name) {
  int n = 0;
  if (engine::GameObject* canvas = world.Find("Canvas"))
    for (engine::Transform* child : canvas->transform().children())
      if (child->gameObject().name() == name) ++n;
  return n;
}

TEST(GiftPlane, LoadingTheMainSceneAgainLeavesOnePopUpOfEachUnderTheCanvas) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  // Each pass leaves the main scene for a mini game and comes back; two passes would show copies
  // piling up with every load.
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE(load);
    auto* games = testing_support::Hub()->GetPanel<MoreGamePanel>("MoreGamePanel");
    ASSERT_NE(games, nullptr);
    games->EnterPanel();
    w.Settle(1);
    ASSERT_TRUE(testing_support::ClickPath(w.game.player, "Canvas/MoreGamePanel(Clone)/body/Game1001/goBtn"));
    w.game.player.Seconds(1.5);
    ASSERT_TRUE(testing_support::ClickPath(w.game.player, "DrawLineCanvas/back"));
    ASSERT_TRUE(testing_support::RunToHub(w.game.player));
    w.Settle();
  }
  for (const char* name : {"Panel", "BoxTip", "YuLanGift", "TongZhiPlane"})
    EXPECT_EQ(CanvasChildrenNamed(w.game.world, name), 1) << name;
  // The one left is the new shop tab's, the one a grant opens.
  GiftPlane* popup = economy::SceneGiftPlane();
  ASSERT_NE(popup, nullptr);
  popup->OnlyShowCoin(1);
  // Compares the objects themselves, so a grant that opened a pop-up other than the one under the
  // canvas would fail here.
  EXPECT_EQ(&popup->gameObject(), w.game.world.Find(kGiftPlane));
}

}  // namespace
