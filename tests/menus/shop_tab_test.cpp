// The shop tab: the free coins and their videos, the coin packs, the daily resets on the device
// date and on the server day, the coin "+" of the hub, and the fragment draws.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/player.hpp"
#include "engine/ui_controls.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/OfferShelf.hpp"
#include "support/recorded.hpp"
#include "support/shop_fixture.hpp"

using engine::automation::AdOutcome;
using testing_support::kShopContent;
using testing_support::ShopWorld;
using testing_support::TestNow;
using testing_support::Tipped;

namespace {

const std::string kFreeCoin = kShopContent + "/CanHe1/Button (Legacy) (2)";
const std::string kHubCoinPlus = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/topImage/Coin/but_AddIcon";

// One attempt to buy a pack. big picks both the button and the expected price: 1000 diamonds for
// 8000 coins, otherwise 200 for 1000. bought is the expected outcome, not an input to the shop.
struct PackCase {
  const char* name;
  bool big;
  int diamonds;
  bool bought;
};
// GoogleTest finds this by the argument's type and prints the case's name in failure messages;
// without it the struct would appear as raw bytes.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class ShopCoinPacks : public testing::TestWithParam<PackCase> {};

TEST_P(ShopCoinPacks, APackSpendsItsDiamondsForItsCoinsOrRefusesWithATip) {
  const PackCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.OpenShop());
  w.shop->ShowUnder();
  w.Settle(2);
  // The balance of 7 shows that the pack adds to the coins rather than setting them: the small one
  // must end at 1007. allcoin is a separate running figure, so its start is read instead of set.
  w.player().diamond = c.diamonds;
  w.player().coin = 7;
  const int allcoin = w.player().allcoin;
  ASSERT_TRUE(w.Click(kShopContent + (c.big ? "/CanHe3" : "/CanHe2") + "/Button (Legacy) (2)"));
  const int price = c.big ? 1000 : 200, coins = c.big ? 8000 : 1000;
  if (c.bought) {
    EXPECT_EQ(w.player().diamond, c.diamonds - price);
    EXPECT_EQ(w.player().coin, 7 + coins);
    EXPECT_EQ(w.player().allcoin, allcoin + coins);
    EXPECT_TRUE(Tipped("购买成功"));
    w.Settle();
    EXPECT_EQ(w.TileTexts(), std::vector<std::string>{"X" + std::to_string(coins)});
    // The spend and the grant are in the store together.
    EXPECT_EQ(w.StoredPlayer().diamond, c.diamonds - price);
    EXPECT_EQ(w.StoredPlayer().coin, 7 + coins);
  } else {
    EXPECT_EQ(w.player().diamond, c.diamonds);
    EXPECT_EQ(w.player().coin, 7);
    EXPECT_TRUE(Tipped("钻石不足"));
    EXPECT_FALSE(w.Active(testing_support::kGiftPlane));
  }
}

// Both prices are tried exactly and one diamond short. 200 diamonds buy the small pack and leave
// 0, while 199 are refused, so the shop's test has to include equality.
INSTANTIATE_TEST_SUITE_P(Boundaries, ShopCoinPacks,
                         testing::Values(PackCase{"small_exactly_200", false, 200, true},
                                         PackCase{"small_199", false, 199, false},
                                         PackCase{"big_exactly_1000", true, 1000, true},
                                         PackCase{"big_999", true, 999, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first claim of the day is granted without a video: it clears canGetCoin but leaves the ten
// videos unused, which is why the label turns from the bare word to the one with 10 in brackets.
TEST(ShopFreeCoins, TheDailyFreeCoinsStampTodaySoASecondSetUpTheSameDayKeepsThemTaken) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.player().canGetCoin);
  ASSERT_TRUE(w.OpenShop());
  EXPECT_EQ(w.TextAt(kFreeCoin + "/Text (Legacy) (3)"), "免费");
  w.shop->ShowUnder();
  w.Settle(2);
  const int coins = w.player().coin;
  ASSERT_TRUE(w.Click(kFreeCoin));
  EXPECT_EQ(w.player().coin, coins + 500);
  EXPECT_FALSE(w.player().canGetCoin);
  EXPECT_EQ(w.player().freeCoinCount, 10);
  EXPECT_EQ(w.TextAt(kFreeCoin + "/Text (Legacy) (3)"), "免费(10)");
  EXPECT_EQ(w.StoredPlayer().coin, coins + 500);
  // The next set-up on the same day leaves the free coins taken.
  w.shop->InitAllData();
  EXPECT_FALSE(w.player().canGetCoin);
}

struct CoinVideoCase {
  const char* name;
  int videosLeft;
  AdOutcome outcome;
  bool granted;
};
void PrintTo(const CoinVideoCase& c, std::ostream* os) { *os << c.name; }

class ShopCoinVideos : public testing::TestWithParam<CoinVideoCase> {};

TEST_P(ShopCoinVideos, AfterTheFreeCoinsAWatchedVideoGivesFiveHundredAndIsReportedAsASuccessOnlyThen) {
  const CoinVideoCase& c = GetParam();
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  w.player().canGetCoin = false;
  w.player().freeCoinCount = c.videosLeft;
  const int coins = w.player().coin;
  const int watchedBefore = DataManager::Instance()->buryingPointDate.clickFreeCoinCount;
  w.NextVideo(c.outcome);
  w.ClearEvents();
  w.shop->GetFreeCoin();
  w.Settle();
  EXPECT_EQ(w.player().coin, coins + (c.granted ? 500 : 0));
  EXPECT_EQ(w.player().freeCoinCount, c.videosLeft - (c.granted ? 1 : 0));
  EXPECT_EQ(w.Sent("Ad_Shop_GetCoin_Success"), c.granted ? 1 : 0);
  EXPECT_EQ(w.Sent("Ad_Shop_GetCoin_GetReward"), c.granted ? 1 : 0);
  // The click is reported whenever a video is left, even if it is then closed or unavailable; the
  // two reward events need a full watch. With none left there is no click event either.
  EXPECT_EQ(w.Sent("Ad_Shop_GetCoin_Click"), c.videosLeft > 0 ? 1 : 0);
  EXPECT_EQ(DataManager::Instance()->buryingPointDate.clickFreeCoinCount, watchedBefore + (c.granted ? 1 : 0));
  if (c.videosLeft == 0) {
    EXPECT_TRUE(Tipped("购买失败"));
  }
  if (c.granted) {
    EXPECT_EQ(w.TileTexts(), std::vector<std::string>{"X500"});
    // Saved with the video's count at once, not only when the pop-up closes.
    EXPECT_EQ(w.StoredPlayer().coin, coins + 500);
    EXPECT_EQ(w.StoredPlayer().freeCoinCount, c.videosLeft - 1);
  }
}

// last_one_watched goes from 1 to 0 and still pays. none_left is given a video that would be
// watched, so its refusal can come only from the count.
INSTANTIATE_TEST_SUITE_P(Outcomes, ShopCoinVideos,
                         testing::Values(CoinVideoCase{"watched", 3, AdOutcome::Watched, true},
                                         CoinVideoCase{"last_one_watched", 1, AdOutcome::Watched, true},
                                         CoinVideoCase{"closed_early", 3, AdOutcome::Closed, false},
                                         CoinVideoCase{"none_ready", 3, AdOutcome::Unavailable, false},
                                         CoinVideoCase{"none_left", 0, AdOutcome::Watched, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShopDailyResets, ANewDeviceDayRestoresEveryDailyCounterAndStampsEachReset) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  PlayerData& p = w.player();
  // The free coins are left untaken here, so the video count must go from 3 back to 10 on the new
  // date alone, not because a claim was used.
  p.canGetCoin = true;
  p.freeCoinCount = 3;
  p.canGetDiamond = false;
  p.freeDiamondCount = 0;
  p.refCount = 0;
  p.buyState = std::vector<bool>(5, true);
  EndLessDate& e = DataManager::Instance()->endLessDate;
  e.exp = 900;
  e.count = 0;
  // Date drops the time of day, so this is one minute past the next midnight. The reset has to
  // follow the change of date, even when fewer than 24 hours have passed.
  w.game.clock->Set(TestNow().AddDays(1).Date().AddSeconds(60));
  w.shop->InitAllData();
  EXPECT_TRUE(p.canGetCoin);
  EXPECT_EQ(p.freeCoinCount, 10);
  EXPECT_TRUE(p.canGetDiamond);
  EXPECT_EQ(p.freeDiamondCount, 10);
  EXPECT_EQ(p.refCount, 20);
  EXPECT_EQ(*p.buyState, std::vector<bool>(5, false));
  EXPECT_EQ(e.exp, 0);
  EXPECT_EQ(e.count, 3);
  const std::string today = w.game.clock->LocalNow().ToGeneralString();
  EXPECT_EQ(p.time, today);
  EXPECT_EQ(p.timeDiamond, today);
  EXPECT_EQ(p.specialRefTime, today);
  EXPECT_EQ(e.time, today);
  EXPECT_EQ(w.shop->timeText->text, "23:58:59");
  // Used again, then the same day's second set-up changes nothing.
  p.freeCoinCount = 4;
  const std::vector<int> shelf = *p.goodID;
  w.shop->InitAllData();
  EXPECT_EQ(p.freeCoinCount, 4);
  EXPECT_EQ(*p.goodID, shelf);
}

TEST(ShopDailyResets, TheServerDayResetRunsOnceADayHoweverOftenItIsRaised) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  PlayerData& p = w.player();
  const engine::DateTime tomorrow = TestNow().AddDays(1).Date().AddSeconds(5);
  // Only the server time moves; the device clock still shows the old day, so the reset can come
  // only from the event's handler reading severTime.
  GameManager::Instance->severTime = tomorrow;
  p.freeCoinCount = 2;
  p.refCount = 1;
  GameAction::RefShopAndActivityPlane.Raise();
  EXPECT_EQ(p.freeCoinCount, 10);
  EXPECT_EQ(p.refCount, 20);
  EXPECT_EQ(p.time, tomorrow.ToGeneralString());
  EXPECT_EQ(w.StoredPlayer().freeCoinCount, 10);
  // The same day again: by the event or by a reload's device check, nothing runs twice.
  p.freeCoinCount = 6;
  p.refCount = 7;
  const std::vector<int> shelf = *p.goodID;
  GameAction::RefShopAndActivityPlane.Raise();
  // The device clock now reaches the day the event stamped. InitAllData must accept that stamp as
  // its own, or it would reset the counters from 6 and 7 to 10 and 20 again.
  w.game.clock->Set(tomorrow.AddSeconds(3600));
  w.shop->InitAllData();
  EXPECT_EQ(p.freeCoinCount, 6);
  EXPECT_EQ(p.refCount, 7);
  EXPECT_EQ(*p.goodID, shelf);
}

TEST(ShopTab, TheHubsCoinPlusOpensTheShopScrolledToTheCoinOffers) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  ASSERT_TRUE(w.Click(kHubCoinPlus));
  EXPECT_TRUE(w.Active(testing_support::kShopTab));
  // A normalized position of 0 is the bottom of the list. No ShowUnder call is made here, so the
  // button itself has to do the scrolling.
  EXPECT_FLOAT_EQ(w.shop->scrollRect->verticalNormalizedPosition(), 0);
  // The free coins at the bottom can now be touched.
  EXPECT_TRUE(w.Click(kFreeCoin));
}

TEST(ShopFragmentDraws, DrawsGrantWhatTheyReturnOnTheTowersType) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  EXPECT_TRUE(w.shop->GetSuiPian(0, 0, 0).empty());
  EXPECT_TRUE(w.shop->GetSuiPian(424242, 5).empty());

  // A green list of one row: three draws are that row three times.
  const std::vector<const itemExcelItem*> greens = w.shop->greenItem;
  ASSERT_FALSE(greens.empty());
  // A pool of one row takes the chance out of the draw. The result is keyed by item, so three
  // draws give one entry with the count 3, not three entries.
  w.shop->greenItem = {greens.front()};
  const itemExcelItem* item = greens.front();
  // The Level of a fragment item holds a tower id; that tower's Type is the key under which the
  // bag counts the fragments.
  const int type = DataManager::Instance()->towersData.GettowersExcelItem(item->Level)->Type;
  const int before = testing_support::Fragments(w.bag(), type);
  const engine::IntDict<int> three = w.shop->GetSuiPian(3, 0, 0);
  ASSERT_EQ(three.size(), 1u);
  EXPECT_EQ(three.at(item->id), 3);
  EXPECT_EQ(testing_support::Fragments(w.bag(), type), before + 3);

  // A named tower's fragments: its first item row.
  const engine::IntDict<int> named = w.shop->GetSuiPian(item->Level, 4);
  // This overload takes a tower id and an amount. Its 4 come on top of the earlier 3, hence the 7
  // below.
  EXPECT_EQ(named.at(item->id), 4);
  EXPECT_EQ(testing_support::Fragments(w.bag(), type), before + 7);
}

TEST(ShopFragmentDraws, DrawsWithReplacementCountEachItemAndStayInTheirQuality) {
  ShopWorld w;
  ASSERT_TRUE(w.atHub);
  const engine::IntDict<int> drawn = w.shop->GetSuiPian(20, 10, 5);
  // The counts are added up, not the entries, because one item can be drawn several times. Any
  // quality besides 1 and 2 falls to purple, so a stray row would break its total of 5.
  int green = 0, blue = 0, purple = 0;
  for (const auto& [id, count] : drawn) {
    const itemExcelItem* row = DataManager::Instance()->itemExcelData.GetitemExcelItem(id);
    ASSERT_NE(row, nullptr);
    (row->Quality == 1 ? green : row->Quality == 2 ? blue : purple) += count;
  }
  EXPECT_EQ(green, 20);
  EXPECT_EQ(blue, 10);
  EXPECT_EQ(purple, 5);
}

}  // namespace
