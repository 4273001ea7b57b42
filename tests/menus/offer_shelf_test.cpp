// The special-offer shelf: discounted prices, purchases at their boundaries, sold-out goods,
// the re-roll and its limit, a table too small for a shelf, and the daily free diamonds.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/player.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/OfferShelf.hpp"
#include "support/recorded.hpp"
#include "support/shop_fixture.hpp"

using engine::automation::AdOutcome;
using testing_support::kShopContent;
using testing_support::kShopTab;
using testing_support::ShopWorld;
using testing_support::Tipped;

namespace {

// The shelf's slots lie below this path as good0 to good5. Slot 0 holds the daily diamonds, so
// slot k + 1 shows the good at position k of the saved lists.
const std::string kShelf = kShopContent + "/bgTop";
// The detail pane belongs to the shop tab and not to the shelf, so its path starts elsewhere.
const std::string kDetail = kShopTab + "/SpecialGoodDataPlane";

// A discount class, a list price and the price expected from the two.
struct PriceCase {
  int discountClass;
  int listPrice;
  int price;
};

class ShelfPrices : public testing::TestWithParam<PriceCase> {};

TEST_P(ShelfPrices, ThePriceIsTheDiscountOfTheListPriceCutTowardZero) {
  const PriceCase& c = GetParam();
  EXPECT_EQ(DiscountedPrice(c.discountClass, c.listPrice), c.price);
}

// Classes 0 to 3 stand for the factors 0.5, 0.705, 0.905 and 1. The fraction is dropped, not
// rounded: 150 at 0.705 is 105.75 and costs 105, and 1 at 0.5 costs 0.
INSTANTIATE_TEST_SUITE_P(Classes, ShelfPrices,
                         testing::Values(PriceCase{1, 150, 105}, PriceCase{0, 1000, 500}, PriceCase{1, 1000, 705},
                                         PriceCase{2, 1000, 905}, PriceCase{3, 1000, 1000}, PriceCase{2, 60, 54},
                                         PriceCase{0, 1, 0}));

// The shelf as a test wants it: goods by id, classes per position, nothing bought.
void PutShelf(ShopWorld& w, std::vector<int> ids, std::vector<int> classes) {
  PlayerData& p = w.player();
  // The three lists run in parallel: position k holds a good's id, whether it is sold and its
  // discount class. They need the same length of five.
  p.goodID = ids;
  p.buyState = std::vector<bool>(5, false);
  p.discountDate = classes;
  w.shop->GetShopDate();
  // Has to follow GetShopDate, so that the slots are drawn from the lists just set.
  w.shop->UpdateSpecialGood();
}

// Returns the live table row, so a test can change a price in place. An id that is not in the
// table throws, which fails the test at once instead of going on with a wrong row.
GiftBoxExcelItem& Good(int id) {
  for (GiftBoxExcelItem& row : DataManager::Instance()->giftBoxExcelData.items)
    if (row.id == id) return row;
  throw std::runtime_error("no good " + std::to_string(id));
}

// Goes through two tables: the good's Level finds an item row, and that row's Level finds the
// tower row whose Type names the fragments. Both lookups must succeed, as the results are
// dereferenced directly.
int TypeOf(const GiftBoxExcelItem& good) {
  DataManager* dm = DataManager::Instance();
  return dm->towersData.GettowersExcelItem(dm->itemExcelData.GetitemExcelItem(good.Level)->Level)->Type;
}

struct BuyCase {
  const char* name;
  bool coins;
  // What the player owns of the currency in question before the purchase.
  int held;
  bool bought;
};
void PrintTo(const BuyCase& c, std::ostream* os) { *os << c.name; }

class ShelfPurchases : public testing::TestWithParam<BuyCase> {};

TEST_P(ShelfPurchases, HoldingExactlyTheCutPriceBuysTheGoodOnceAndLessIsRefused) {
  const BuyCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  // A coin good of list price 150 at 0.705 costs 105; a diamond good of 60 at 0.905 costs 54.
  GiftBoxExcelItem& coinGood = Good(4001);
  // Prices are changed before PutShelf, since the slots are drawn there.
  coinGood.OriginalGold = 150;
  GiftBoxExcelItem& gemGood = Good(4002);
  gemGood.OriginalDiamond = 60;
  // Good 4001 is at position 0 with class 1 and good 4002 at position 2 with class 2, so they
  // appear in slots 1 and 3. The others have class 3, the full price.
  PutShelf(w, {4001, 4003, 4002, 4004, 4005}, {1, 3, 2, 3, 3});
  const std::string slot = kShelf + (c.coins ? "/good1" : "/good3");
  const int price = c.coins ? 105 : 54;
  EXPECT_EQ(w.TextAt(slot + "/Button (Legacy)/Text (Legacy)"), std::to_string(price));
  PlayerData& p = w.player();
  (c.coins ? p.coin : p.diamond) = c.held;
  const GiftBoxExcelItem& good = c.coins ? coinGood : gemGood;
  const int type = TypeOf(good);
  // Counted beforehand because the bag may already hold some of these fragments; the checks look
  // at the difference.
  const int before = testing_support::Fragments(w.bag(), type);
  // The button on the shelf only opens the detail pane. The payment happens with the pane's own
  // buy button.
  ASSERT_TRUE(w.Click(slot + "/Button (Legacy)"));
  ASSERT_TRUE(w.Active(kDetail));
  EXPECT_EQ(w.TextAt(kDetail + "/buy/textPrice"), std::to_string(price));
  ASSERT_TRUE(w.Click(kDetail + "/buy"));
  const int left = c.coins ? p.coin : p.diamond;
  // A refusal must change nothing: the currency and the fragments stay, and the pane remains open.
  if (!c.bought) {
    EXPECT_TRUE(Tipped("购买失败"));
    EXPECT_EQ(left, c.held);
    EXPECT_EQ(testing_support::Fragments(w.bag(), type), before);
    EXPECT_TRUE(w.Active(kDetail));
    return;
  }
  EXPECT_EQ(left, c.held - price);
  EXPECT_EQ(testing_support::Fragments(w.bag(), type), before + good.GoodsQuantity);
  EXPECT_FALSE(w.Active(kDetail));
  EXPECT_TRUE(Tipped("购买成功"));
  EXPECT_EQ(w.TextAt(slot + "/Button (Legacy)/Text (Legacy)"), "已售罄");
  // A sold slot no longer reacts, which is what limits a good to one purchase.
  EXPECT_FALSE(w.game.world.Find(slot + "/Button (Legacy)")->GetComponent<engine::Button>()->interactable);
  EXPECT_TRUE((*p.buyState)[c.coins ? 0 : 2]);
  // The payment, the fragments and the sold-out mark are in the store together.
  const PlayerData stored = w.StoredPlayer();
  EXPECT_EQ(c.coins ? stored.coin : stored.diamond, c.held - price);
  EXPECT_TRUE((*stored.buyState)[c.coins ? 0 : 2]);
  EXPECT_EQ(testing_support::Fragments(w.StoredBag(), type), before + good.GoodsQuantity);
}

// One below the price, exactly the price and, for coins, one above it. The case names become part
// of the test names, so they use underscores.
INSTANTIATE_TEST_SUITE_P(Boundaries, ShelfPurchases,
                         testing::Values(BuyCase{"coins_104", true, 104, false}, BuyCase{"coins_105", true, 105, true},
                                         BuyCase{"coins_106", true, 106, true},
                                         BuyCase{"diamonds_53", false, 53, false},
                                         BuyCase{"diamonds_54", false, 54, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpecialShelf, ARollHoldsTwoCoinGoodsAndThreeShelfGoodsNeverTwiceTheSame) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  // The roll is random, so the rules are checked over many rolls.
  for (int roll = 0; roll < 50; ++roll) {
    // An empty id list is what makes GetShopDate roll a new shelf; a filled one, as PutShelf
    // writes, is kept.
    w.player().goodID = std::vector<int>{};
    w.shop->GetShopDate();
    const std::vector<int> shelf = *w.player().goodID;
    ASSERT_EQ(shelf.size(), 5u);
    // A set drops duplicates, so five elements mean five different goods.
    EXPECT_EQ(std::set<int>(shelf.begin(), shelf.end()).size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      const GiftBoxExcelItem& good = Good(shelf[k]);
      if (k < 2)
        EXPECT_NE(good.OriginalGold, 0);
      else
        EXPECT_EQ(good.GoodsShelf, 1);
    }
    const std::vector<int>& classes = *w.player().discountDate;
    // Class 3 is the full price, so each roll must have at least one good that is really reduced.
    EXPECT_GE(std::count_if(classes.begin(), classes.end(), [](int c) { return c < 3; }), 1);
  }
}

TEST(SpecialShelf, TooFewGoodsForAShelfEndTheRollWithAShortShelf) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  // The pools a roll draws from are cut down to fewer goods than a shelf needs. The roll has to
  // stop rather than look for a fifth good forever, and it ends with 4001 alone.
  w.shop->canBuyByCoin = {4001};
  w.shop->allBuySpecial = {4001, 4002};
  w.player().goodID = std::vector<int>{};
  w.shop->GetShopDate();
  w.shop->UpdateSpecialGood();
  EXPECT_EQ(*w.player().goodID, std::vector<int>{4001});
  // Slot 1 shows position 0, the one good there is. Slot 2 has no good behind it and must be
  // hidden.
  EXPECT_TRUE(w.shop->goods[1]->gameObject().activeSelf());
  EXPECT_FALSE(w.shop->goods[2]->gameObject().activeSelf());
}

struct RerollCase {
  const char* name;
  // Re-rolls left for today before the click.
  int left;
  AdOutcome outcome;
  bool rolled;
};
void PrintTo(const RerollCase& c, std::ostream* os) { *os << c.name; }

class ShelfRerolls : public testing::TestWithParam<RerollCase> {};

TEST_P(ShelfRerolls, AWatchedVideoRerollsTheShelfAndClearsItsSoldOutGoods) {
  const RerollCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  PlayerData& p = w.player();
  p.refCount = c.left;
  // All five goods start as sold, so a re-roll that failed to clear the marks would be noticed.
  p.buyState = std::vector<bool>(5, true);
  // Drops the events sent so far, so that the count below covers this click alone.
  w.ClearEvents();
  w.NextVideo(c.outcome);
  ASSERT_TRUE(w.Click(kShopContent + "/ref/refBut"));
  EXPECT_EQ(p.refCount, c.left - (c.rolled ? 1 : 0));
  EXPECT_EQ(w.Sent("Ad_SpecialShop_Refresh_Success"), c.rolled ? 1 : 0);
  // With none left the click is refused, even though the next video was set to be watched.
  if (c.left == 0) {
    EXPECT_TRUE(Tipped("刷新失败"));
  }
  // Reads both ways: the marks are all cleared after a re-roll, and still set when there was none.
  EXPECT_EQ(*p.buyState == std::vector<bool>(5, false), c.rolled);
  if (!c.rolled) return;
  EXPECT_TRUE(Tipped("刷新成功"));
  EXPECT_EQ(w.TextAt(kShopContent + "/ref/Text (Legacy)"), "今日剩余" + std::to_string(c.left - 1));
  // The Unlock object appears once the count reaches 0, which here happens only when the last
  // re-roll was used.
  EXPECT_EQ(w.Active(kShopContent + "/ref/Unlock"), c.left == 1);
  EXPECT_EQ(w.StoredPlayer().refCount, c.left - 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ShelfRerolls,
                         testing::Values(RerollCase{"watched", 20, AdOutcome::Watched, true},
                                         RerollCase{"last_one", 1, AdOutcome::Watched, true},
                                         RerollCase{"closed", 5, AdOutcome::Closed, false},
                                         RerollCase{"none_left", 0, AdOutcome::Watched, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FreeDiamondCase {
  const char* name;
  // Whether today's gift without a video is still to be had; it goes before the videos.
  bool free;
  int videos;
  AdOutcome outcome;
  int gained;
  const char* label;  // slot 0's text afterwards
};
void PrintTo(const FreeDiamondCase& c, std::ostream* os) { *os << c.name; }

class ShelfFreeDiamonds : public testing::TestWithParam<FreeDiamondCase> {};

TEST_P(ShelfFreeDiamonds, SlotZeroGivesTheDailyDiamondsThenVideoDiamondsThenRefuses) {
  const FreeDiamondCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  PlayerData& p = w.player();
  p.canGetDiamond = c.free;
  p.freeDiamondCount = c.videos;
  // A date far in the past, so that a claim, which writes a new time, is sure to change it.
  p.timeDiamond = "2000/1/1 0:00:00";
  // Slot 0 has to read the changed player data again before the click, as the shop was already
  // open when it was edited.
  w.shop->goods[0]->InitOnlyHaveCoin();
  const int diamonds = p.diamond;
  w.ClearEvents();
  w.NextVideo(c.outcome);
  ASSERT_TRUE(w.Click(kShelf + "/good0/Button (Legacy)"));
  EXPECT_EQ(p.diamond, diamonds + c.gained);
  EXPECT_EQ(w.TextAt(kShelf + "/good0/Button (Legacy)/Text (Legacy)"), c.label);
  // A video is involved only when the daily gift is gone and videos remain, so only then may the
  // success event be sent.
  const bool video = !c.free && c.videos > 0;
  EXPECT_EQ(w.Sent("Ad_SpecialShop_GetGem_Success"), video && c.gained ? 1 : 0);
  if (c.free) {
    EXPECT_FALSE(p.canGetDiamond);
    EXPECT_NE(*p.timeDiamond, "2000/1/1 0:00:00");
  }
  if (c.gained) {
    EXPECT_EQ(w.StoredPlayer().diamond, diamonds + c.gained);
    w.Settle();
    EXPECT_EQ(w.TileTexts(), std::vector<std::string>{"X150"});
  }
  if (!c.free && c.videos == 0) {
    EXPECT_TRUE(Tipped("购买失败"));
  }
}

// The daily gift does not use up a video, so the label stays at 10. A watched video lowers it to
// 9, and one closed early gives nothing and costs nothing. With no videos left the purchase is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Ways, ShelfFreeDiamonds,
    testing::Values(FreeDiamondCase{"free_once_a_day", true, 10, AdOutcome::Watched, 150, "免费(10)"},
                    FreeDiamondCase{"video_watched", false, 10, AdOutcome::Watched, 150, "免费(9)"},
                    FreeDiamondCase{"video_closed", false, 10, AdOutcome::Closed, 0, "免费(10)"},
                    FreeDiamondCase{"none_left", false, 0, AdOutcome::Watched, 0, "免费(0)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpecialShelf, ADescriptionLineMayNotStartWithAMarkTheNumberBeforeItMovesDown) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  SpecialGoodDataPlane& detail = *w.shop->specialGoodDataPlane;
  // A line of 800 pixels holds 19 full-width characters and "15" at 40: the "%" starts line 2.
  std::string text;
  for (int i = 0; i < 19; ++i) text += "攻";
  text += "15%提升";
  detail.textDes->text = text;
  detail.gameObject().SetActive(true);
  // The check runs as a routine, so the text is corrected over the next frames and is read only
  // after they have passed.
  detail.StartRoutine(detail.CheckBiaoDian(detail.textDes));
  w.Settle(3);
  std::string expected;
  for (int i = 0; i < 19; ++i) expected += "攻";
  // The break goes before the whole number and not just before the mark, so "15" and "%" stay
  // together on the second line.
  expected += "\n15%提升";
  EXPECT_EQ(detail.textDes->text, expected);
}

}  // namespace
