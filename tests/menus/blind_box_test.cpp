// The blind boxes: the diamond and video ways in, the opening pop-up, the box level with its
// limits, the previews, and the fragments that reach the bag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/player.hpp"
#include "menus/BlindBoxes.hpp"
#include "menus/GiftPlane.hpp"
#include "support/recorded.hpp"
#include "support/shop_fixture.hpp"

using engine::automation::AdOutcome;
using testing_support::kShopContent;
using testing_support::kShopTab;
using testing_support::ShopWorld;
using testing_support::Tipped;

namespace {

// Under this path gift1 is the ordinary box and gift2 the premium one. In each, "Button (Legacy)
// (1)" pays with diamonds, "Button (Legacy)" plays a video and BoxImage opens the preview.
const std::string kBoxes = kShopContent + "/fruitMangHe";
const std::string kBoxTip = "Canvas/BoxTip";

// Opens the pop-up's box and lets its 1.5 s run out.
void TapAndWait(ShopWorld& w) {
  // A failed assertion here leaves only this helper, not the test that called it; the test is
  // still marked as failed.
  ASSERT_TRUE(w.Click(kBoxTip + "/button"));
  w.game.player.Seconds(1.6);
}

// Adds up the counts of all fragment types, so a test can check how many were drawn without
// knowing which. A bag that has no fragment record yet counts as 0.
int FragmentsInBag(const BagData& bag) {
  int n = 0;
  if (bag.debrisNum)
    for (const auto& [type, count] : *bag.debrisNum) n += count;
  return n;
}

// Follows one purchase from the shop button to the stored records. Paying and granting both happen
// when the animation ends, not when the pop-up opens.
TEST(BlindBoxes, APremiumBoxForDiamondsOpensOnATapAndGrantsItsRowOnceAfterTheAnimation) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  PlayerData& p = w.player();
  // Exactly the price of the premium box, so a second charge couldn't be paid and the balance must
  // end at 0.
  p.diamond = 150;
  const int coins = p.coin;
  const int fragments = FragmentsInBag(w.bag());
  ASSERT_TRUE(w.Click(kBoxes + "/gift2/Button (Legacy) (1)"));
  ASSERT_TRUE(w.Active(kBoxTip));
  EXPECT_EQ(w.TextAt(kBoxTip + "/title"), "精致盲盒");
  EXPECT_TRUE(w.Active(kBoxTip + "/jin/closed"));
  EXPECT_FALSE(w.Active(kBoxTip + "/yin"));
  // Nothing is paid before the tap and its animation.
  EXPECT_EQ(p.diamond, 150);
  ASSERT_TRUE(w.Click(kBoxTip + "/button"));
  EXPECT_TRUE(w.Active(kBoxTip + "/jin/opened"));
  EXPECT_FALSE(w.Active(kBoxTip + "/jin/closed"));
  // Whether this tap lands doesn't matter, so its result is dropped. The exact sums below would
  // show a second grant.
  w.Click(kBoxTip + "/button");  // a second tap during the animation
  w.game.player.Seconds(1.6);
  EXPECT_FALSE(w.Active(kBoxTip));
  // The level-1 premium row: 800 coins, 12 green, 5 blue and 1 purple draws, 50 experience.
  EXPECT_EQ(p.diamond, 0);
  EXPECT_EQ(p.coin, coins + 800);
  EXPECT_EQ(p.shopExp, 50);
  // The draws add up to 12 + 5 + 1 = 18 fragments, whichever types they fall on.
  EXPECT_EQ(FragmentsInBag(w.bag()), fragments + 18);
  w.Settle();
  const std::vector<std::string> tiles = w.TileTexts();
  ASSERT_FALSE(tiles.empty());
  EXPECT_EQ(tiles.front(), "X800");
  // Saved together: the spend, the coins, the experience and the fragments.
  EXPECT_EQ(w.StoredPlayer().diamond, 0);
  EXPECT_EQ(w.StoredPlayer().coin, coins + 800);
  // The stored records are checked apart from those in memory, because a grant that was never
  // saved would pass the checks above.
  EXPECT_EQ(FragmentsInBag(w.StoredBag()), fragments + 18);
}

// One try at buying a box with a given balance; opens says whether the pop-up may appear.
struct DiamondBoxCase {
  const char* name;
  bool premium;
  int diamonds;
  bool opens;
};
void PrintTo(const DiamondBoxCase& c, std::ostream* os) { *os << c.name; }

class BlindBoxPrices : public testing::TestWithParam<DiamondBoxCase> {};

// Each price is tried with exactly enough and with one diamond less: 20 and 19 for the ordinary
// box, 150 and 149 for the premium one.
TEST_P(BlindBoxPrices, ABoxOpensForItsPriceInDiamondsAndIsRefusedBelowIt) {
  const DiamondBoxCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  w.player().diamond = c.diamonds;
  ASSERT_TRUE(w.Click(kBoxes + (c.premium ? "/gift2" : "/gift1") + "/Button (Legacy) (1)"));
  EXPECT_EQ(w.Active(kBoxTip), c.opens);
  // A refused box has no pop-up to tap, so the case ends with the tip.
  if (!c.opens) {
    EXPECT_TRUE(Tipped("钻石不足"));
    return;
  }
  TapAndWait(w);
  EXPECT_EQ(w.player().diamond, c.diamonds - (c.premium ? 150 : 20));
}

INSTANTIATE_TEST_SUITE_P(Boundaries, BlindBoxPrices,
                         testing::Values(DiamondBoxCase{"ordinary_20", false, 20, true},
                                         DiamondBoxCase{"ordinary_19", false, 19, false},
                                         DiamondBoxCase{"premium_150", true, 150, true},
                                         DiamondBoxCase{"premium_149", true, 149, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The price is checked twice, on opening and again when the animation ends. Here 20 diamonds pass
// the first check, and the drop to 19 during the animation must fail the second without taking the
// 19 or paying out coins.
TEST(BlindBoxes, ABalanceThatFellDuringTheAnimationGrantsAndSpendsNothing) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  w.player().diamond = 20;
  ASSERT_TRUE(w.Click(kBoxes + "/gift1/Button (Legacy) (1)"));
  ASSERT_TRUE(w.Click(kBoxTip + "/button"));
  w.player().diamond = 19;
  const int coins = w.player().coin;
  w.game.player.Seconds(1.6);
  EXPECT_EQ(w.player().diamond, 19);
  EXPECT_EQ(w.player().coin, coins);
  EXPECT_TRUE(Tipped("钻石不足"));
}

// One box opened at a given box level and experience, with the level, the experience left over and
// the tip that must follow. An empty tip means that no tip is looked for.
struct LevelCase {
  const char* name;
  int level;
  int exp;
  int boxExperience;  // given by the row used
  int need;
  int levelAfter;
  int expAfter;
  const char* tip;
};
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class BlindBoxLevels : public testing::TestWithParam<LevelCase> {};

// Grants the box by a direct call, without pop-up or animation, since only the experience sums
// matter here.
TEST_P(BlindBoxLevels, ABoxRaisesTheBoxLevelAtMostOnceAndHoldsItAtTen) {
  const LevelCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  PlayerData& p = w.player();
  p.shopBoxLevel = c.level;
  p.shopExp = c.exp;
  // The ordinary box of the row's level with the experience of the case.
  SpecialShopExcelItem* row = nullptr;
  // The loop takes the rows by reference because the matching one is rewritten below. This gives
  // each case round numbers that don't depend on the shipped table.
  for (SpecialShopExcelItem& r : DataManager::Instance()->specialShopExcelData.items)
    if (r.boxType == BoxType::OrdinaryBox && r.BoxLevel == std::min(c.level, 10)) {
      row = &r;
      break;
    }
  ASSERT_NE(row, nullptr);
  row->BoxExperience = c.boxExperience;
  row->BoxUpgradeExperience = c.need;
  w.shop->GetGigtWithPlayerLevel(1, 0);
  // One box raises the level by one at most. From 50 with 200 more the sum is 250; one need of 100
  // is taken off, so level 4 starts with 150, although that would pay for another level.
  EXPECT_EQ(p.shopBoxLevel, c.levelAfter);
  EXPECT_EQ(p.shopExp, c.expAfter);
  if (*c.tip) {
    EXPECT_TRUE(Tipped(c.tip));
  }
}

// Reaching the need exactly is enough: 90 + 10 = 100 gives level 4 with 0 left. At level ten the
// bar stops at the need, so 95 + 10 = 105 is kept as 100, and a full bar stays at 100.
INSTANTIATE_TEST_SUITE_P(
    Experience, BlindBoxLevels,
    testing::Values(LevelCase{"below_the_need", 3, 10, 10, 100, 3, 20, ""},
                    LevelCase{"exactly_the_need", 3, 90, 10, 100, 4, 0, "礼盒等级提升"},
                    LevelCase{"two_needs_at_once", 3, 50, 200, 100, 4, 150, "礼盒等级提升"},
                    LevelCase{"level_ten_fills", 10, 95, 10, 100, 10, 100, "礼盒等级已达最高"},
                    LevelCase{"level_ten_full_again", 10, 100, 10, 100, 10, 100, "礼盒等级已达最高"}),
    [](const auto& info) { return std::string(info.param.name); });

// Drawing the experience bar also corrects the player data: a level of 12 is written back as 10,
// so later code that reads it finds a level the table has.
TEST(BlindBoxes, ARecordAboveTheTopLevelIsDrawnAndGrantedAsLevelTen) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  w.player().shopBoxLevel = 12;
  w.shop->UpdateExpUI();
  EXPECT_EQ(w.player().shopBoxLevel, 10);
  EXPECT_EQ(w.shop->playerGiftLevelExpText->text, "Lv.10");
}

// One free box: which box, whether it is asked for in the shop or in its preview, and how the
// video ends.
struct VideoBoxCase {
  const char* name;
  bool premium;
  bool fromPreview;
  AdOutcome outcome;
};
void PrintTo(const VideoBoxCase& c, std::ostream* os) { *os << c.name; }

class BlindBoxVideos : public testing::TestWithParam<VideoBoxCase> {};

// Only a video watched to its end opens the box. The click is reported once in each case, the
// success only after a watched video.
TEST_P(BlindBoxVideos, AFreeBoxOpensOnlyForAWatchedVideoFromTheShopOrItsPreview) {
  const VideoBoxCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  w.ClearEvents();
  // The outcome has to be set before the click, because the click is what asks for the video.
  w.NextVideo(c.outcome);
  const std::string gift = c.premium ? "/gift2" : "/gift1";
  if (c.fromPreview) {
    ASSERT_TRUE(w.Click(kBoxes + gift + "/BoxImage"));
    const std::string preview = kShopTab + (c.premium ? "/ShopPlaneBoxYuLan2" : "/ShopPlaneBoxYuLan1");
    ASSERT_TRUE(w.Active(preview));
    ASSERT_TRUE(w.Click(preview + "/vidoOpen"));
    // The preview closes on the press itself, before the outcome is known, so it is gone even when
    // the video brings no box.
    EXPECT_FALSE(w.Active(preview));
  } else {
    ASSERT_TRUE(w.Click(kBoxes + gift + "/Button (Legacy)"));
  }
  w.Settle();
  const bool watched = c.outcome == AdOutcome::Watched;
  EXPECT_EQ(w.Active(kBoxTip), watched);
  const char* success = c.premium ? "Ad_PremiumBox_Success" : "Ad_OrdinaryBox_Success";
  EXPECT_EQ(w.Sent(success), watched ? 1 : 0);
  // The two click events aren't named alike: the ordinary one has "Buy" in it and the premium one
  // doesn't.
  EXPECT_EQ(w.Sent(c.premium ? "Ad_PremiumBox_Click" : "Ad_BuyOrdinaryBox_Click"), 1);
  if (!watched) return;
  const int diamonds = w.player().diamond;
  TapAndWait(w);
  // The same pop-up runs for a paid box, so the unchanged balance shows that this one was opened
  // free of charge. The experience gained below shows that it was really granted.
  EXPECT_EQ(w.player().diamond, diamonds);
  EXPECT_GT(w.player().shopExp, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, BlindBoxVideos,
    testing::Values(VideoBoxCase{"ordinary_watched", false, false, AdOutcome::Watched},
                    VideoBoxCase{"ordinary_closed", false, false, AdOutcome::Closed},
                    VideoBoxCase{"premium_watched", true, false, AdOutcome::Watched},
                    VideoBoxCase{"premium_unavailable", true, false, AdOutcome::Unavailable},
                    VideoBoxCase{"ordinary_preview_watched", false, true, AdOutcome::Watched},
                    VideoBoxCase{"ordinary_preview_closed", false, true, AdOutcome::Closed},
                    VideoBoxCase{"premium_preview_closed", true, true, AdOutcome::Closed}),
    [](const auto& info) { return std::string(info.param.name); });

// The box preview reads the row of the player's own box level, while the level preview opens on
// level 1 whatever that level is and is then stepped by its arrows.
TEST(BlindBoxes, ThePreviewsShowThePresentLevelAndTheLevelPreviewStepsBetweenOneAndTen) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  w.player().shopBoxLevel = 2;
  ASSERT_TRUE(w.Click(kBoxes + "/gift2/BoxImage"));
  const SpecialShopExcelItem* premium2 = nullptr;
  // The expected number comes from the level-2 premium row itself, so the test holds when the
  // table is retuned.
  for (const SpecialShopExcelItem& r : DataManager::Instance()->specialShopExcelData.items)
    if (r.boxType == BoxType::PremiumBox && r.BoxLevel == 2) premium2 = &r;
  ASSERT_NE(premium2, nullptr);
  EXPECT_EQ(w.TextAt(kShopTab + "/ShopPlaneBoxYuLan2/text3"), "+" + std::to_string(premium2->PurpleQuantity));
  ASSERT_TRUE(w.Click(kShopTab + "/ShopPlaneBoxYuLan2/close"));

  ASSERT_TRUE(w.Click(kBoxes + "/openYuLan"));
  EXPECT_EQ(w.TextAt(kShopTab + "/yuanPlane/textLevle"), "LV1");
  ASSERT_TRUE(w.Click(kShopTab + "/yuanPlane/left"));
  EXPECT_EQ(w.shop->nowLevel, 1);
  // Nine steps lead from 1 to 10 and the other three have to change nothing. The clicks aren't
  // asserted, since the arrow need not take them at the end.
  for (int i = 0; i < 12; ++i) w.Click(kShopTab + "/yuanPlane/right");
  EXPECT_EQ(w.shop->nowLevel, 10);
  EXPECT_EQ(w.TextAt(kShopTab + "/yuanPlane/textLevle"), "LV10");
}

}  // namespace
