// The seven-day check-in: today's cell claims its row once, a claimed or a later cell never
// pays, a new server day opens the next cell only, and the series ends after the seventh.
#include <gtest/gtest.h>

#include <string>

#include "data/DataManager.hpp"
#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameAction.hpp"
#include "menus/DailyCheckInPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "framework/UIFacade.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;

namespace {

const std::string kPanel = "Canvas/DailyCheckInPlane(Clone)";

struct CheckInWorld {
  GameWorld g;
  DailyCheckInPlane* panel = nullptr;

  CheckInWorld() {
    g.Boot();
    if (!RunToHub(g.player)) return;
    g.player.Frames(2);
    panel = Hub()->GetPanel<DailyCheckInPlane>("DailyCheckInPlane");
  }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  DailyCheckItem& Cell(int i) { return *panel->checkItems[size_t(i)]; }
  testing::AssertionResult ClickCell(int i) {
    return ClickPath(g.player, kPanel + "/body/Day" + std::to_string(i + 1) + "/cilckOver");
  }
  bool Claimable(int i) { return Cell(i).cilckOver->gameObject().activeSelf() && !Cell(i).mask->activeSelf(); }
  bool Glows(int i) { return Cell(i).effecttLight1 && Cell(i).effectLitgh2; }
  bool ButtonAnimates() {
    engine::GameObject* spine =
        g.world.Find("Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/MainToBattlePlane(Clone)/CheckInButton/Spine");
    return spine && spine->activeSelf();
  }
  void NewDay() { GameAction::refDailyCheck.Raise(); }
};

TEST(DailyCheckIn, ANewSaveClaimsCellZeroOnceForRowOne) {
  CheckInWorld w;
  ASSERT_NE(w.panel, nullptr);
  // The first start of a save is a new day.
  EXPECT_FALSE(w.player().isGetGift);
  EXPECT_TRUE(w.ButtonAnimates());
  w.panel->EnterPanel();
  EXPECT_TRUE(w.Claimable(0));
  EXPECT_TRUE(w.Glows(0));
  EXPECT_FALSE(w.Claimable(1));
  const int coins = w.player().coin;
  ASSERT_TRUE(w.ClickCell(0));
  EXPECT_EQ(w.player().coin, coins + 500);
  EXPECT_EQ(w.player().checkinDay, 1);
  EXPECT_TRUE(w.player().isGetGift);
  EXPECT_TRUE(w.panel->overText->gameObject().activeSelf());
  EXPECT_TRUE(w.Cell(0).mask->activeSelf());
  EXPECT_FALSE(w.Glows(0));
  EXPECT_FALSE(w.ButtonAnimates());
  EXPECT_NE(w.g.store().GetString("PlayerData.txt", "").find("\"checkinDay\":1,\"isGetGift\":true"), std::string::npos);
  // Cell 1 opens only on the next server day.
  EXPECT_FALSE(w.Claimable(1));
}

TEST(DailyCheckIn, NoPathClaimsAClaimedOrALaterCellOrTodaysCellTwice) {
  CheckInWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  ASSERT_TRUE(w.ClickCell(0));
  const int coins = w.player().coin, diamonds = w.player().diamond;
  struct Press {
    int cell;
    bool newDayFirst;
  };
  // Today's cell again, a later cell, and after a new day the claimed cell 0 and cell 2.
  for (const Press& p : {Press{0, false}, Press{1, false}, Press{3, false}, Press{0, true}, Press{2, false}}) {
    SCOPED_TRACE(p.cell);
    if (p.newDayFirst) w.NewDay();
    w.Cell(p.cell).Claim();
    EXPECT_EQ(w.player().coin, coins);
    EXPECT_EQ(w.player().diamond, diamonds);
    EXPECT_EQ(w.player().checkinDay, 1);
  }
  // The claimed cell's cover takes the touch meant for its claim.
  EXPECT_TRUE(w.Cell(0).mask->activeSelf());
  // Today's cell of the new day pays once.
  w.Cell(1).Claim();
  w.Cell(1).Claim();
  EXPECT_EQ(w.player().coin, coins + 800);
  EXPECT_EQ(w.player().diamond, diamonds + 20);
  EXPECT_EQ(w.player().freeAdCouponsCount, 1);
  EXPECT_EQ(w.player().checkinDay, 2);
}

TEST(DailyCheckIn, TwoDaysAwayOfferOnlyTheNextCell) {
  CheckInWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  ASSERT_TRUE(w.ClickCell(0));
  w.NewDay();
  w.NewDay();
  EXPECT_TRUE(w.Claimable(1));
  EXPECT_FALSE(w.Claimable(2));
  // Setting the cells up again keeps one claim action and one pair of glows.
  w.panel->refreshItems();
  w.panel->refreshItems();
  w.g.player.Frame();
  EXPECT_EQ(w.Cell(1).transform().childCount(), 6);
  EXPECT_EQ(w.Cell(0).transform().childCount(), 4);
}

TEST(DailyCheckIn, AfterTheSeventhClaimEveryCellIsCoveredAndANewDayOffersNone) {
  CheckInWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.player().checkinDay = 6;
  w.panel->refreshItems();
  w.panel->EnterPanel();
  const int diamonds = w.player().diamond;
  ASSERT_TRUE(w.Claimable(6));
  ASSERT_TRUE(w.ClickCell(6));
  EXPECT_EQ(w.player().diamond, diamonds + 200);
  EXPECT_EQ(w.player().checkinDay, 7);
  w.NewDay();
  EXPECT_FALSE(w.player().isGetGift);
  for (int i = 0; i < 7; ++i) {
    EXPECT_TRUE(w.Cell(i).mask->activeSelf()) << i;
    EXPECT_FALSE(w.Glows(i)) << i;
    w.Cell(i).Claim();
  }
  EXPECT_EQ(w.player().diamond, diamonds + 200);
  EXPECT_EQ(w.player().checkinDay, 7);
}

TEST(DailyCheckIn, ACellPicturesItsLastNonZeroOfDiamondsPurpleAndCoupons) {
  CheckInWorld w;
  ASSERT_NE(w.panel, nullptr);
  // Row 2: coins, 20 diamonds, 1 coupon: the coupon wins. Row 3: purple. Row 1: coins only.
  EXPECT_EQ(w.Cell(1).numText->text, "1");
  EXPECT_EQ(w.Cell(1).icon->sprite->path, "Pictures/NewPlanePicture/ShopPlane/免3 拷贝 5");
  EXPECT_EQ(w.Cell(2).numText->text, "1");
  EXPECT_EQ(w.Cell(2).icon->sprite->path, "Pictures/NewPlanePicture/ShopPlane/组 209@1x");
  // The seventh cell's own diamond picture carries row 7's diamonds.
  engine::Transform* gem = w.panel->transform().Find("body/Day7/Image (4)/Image (4)/Text (Legacy) (6)");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->gameObject().GetComponent<engine::Text>()->text, "200");
}

}  // namespace
