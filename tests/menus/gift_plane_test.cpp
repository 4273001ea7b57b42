// The reward pop-up: the row's tiles and their order, the padding that centres the row, the
// share button, and the close that refreshes the hub and saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "menus/GiftPlane.hpp"
#include "support/recorded.hpp"
#include "support/shop_fixture.hpp"

using testing_support::kGiftPlane;
using testing_support::ShopWorld;

namespace {

struct PaddingCase {
  int coins;  // currency tiles
  int fragments;
  float padding;
};

class GiftPlanePadding : public testing::TestWithParam<PaddingCase> {};

TEST_P(GiftPlanePadding, TheRowIsCentredByItsTileCountOnceItSettles) {
  const PaddingCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  GiftPlane& gift = w.gift();
  engine::IntDict<int> fragments;
  const int items[] = {3001, 3002, 3003, 3004, 3005, 3006};
  for (int i = 0; i < c.fragments; ++i) fragments[items[i]] = i + 1;
  gift.ShowItem(fragments, 1, false);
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

INSTANTIATE_TEST_SUITE_P(Tiles, GiftPlanePadding,
                         testing::Values(PaddingCase{0, 0, 56}, PaddingCase{1, 0, 450}, PaddingCase{0, 2, 350},
                                         PaddingCase{1, 2, 250}, PaddingCase{2, 2, 150}, PaddingCase{1, 4, 56},
                                         PaddingCase{0, 6, 56}));

TEST(GiftPlane, CurrencyTilesComeFirstInReverseOrderAndFragmentCountsAreScaledByTheRate) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  GiftPlane& gift = w.gift();
  engine::IntDict<int> fragments{{3001, 3}, {3002, 5}};
  gift.ShowItem(fragments, 2, true);
  EXPECT_TRUE(w.Active(kGiftPlane + "/ShareBtn"));
  gift.ShowDiamond(7);
  gift.ShowCoin(8);
  gift.ShowPower(9);
  gift.ShowfreeAdCoupons(1);
  w.Settle();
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
  gift.OnlyShowDiamond(150);
  w.Settle();
  EXPECT_EQ(w.TileTexts(), std::vector<std::string>{"X150"});
}

TEST(GiftPlane, ClosingPlaysTheCloseSoundHidesAndSavesTheRecordsThroughTheHub) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  w.gift().OnlyShowCoin(500);
  w.Settle();
  w.player().coin = 4321;  // granted by a caller, not yet saved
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

}  // namespace
