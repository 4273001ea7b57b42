// Experience on the battle screen: the level text and bar, the hand-over to the pick-one-of-three
// panel and back (level-ups queued behind an open choice), a picked buff, and the strip of picked
// buffs with its tooltip.
#include <gtest/gtest.h>

#include <set>

#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/BuffPoolItem.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/ThreeChancePlane.hpp"
#include "engine/input.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_pointer.hpp"

using testing_support::BattleWorld;
using testing_support::ClickPath;
using testing_support::kThreeChancePlane;

namespace {

constexpr int kGeneralBuff = 9001;  // all towers attack 10 % faster
constexpr int kSpecialBuff = 9011;  // a zongzi's own buff
// Picking this id pays coins and never enters buffManager->buffs, so tests that take whatever card
// is offered must treat it apart from the other ids.
constexpr int kCoinBuff = 9912;

// Each test gets a freshly opened battle. The null check on choice sits in a test body, because
// gtest's fatal ASSERT_ macros cannot be used in a constructor.
class Experience : public ::testing::Test {
 protected:
  Experience() {
    b.OpenBattle(1, {1011});
    choice = ThreeChancePlane::Registered();
  }
  GameController& gc() { return *GameController::Instance; }
  std::string LevelText() const { return b.plane->playerLevelText->text; }
  float Bar() const { return b.plane->expImage->gameObject().GetComponent<engine::Image>()->fillAmount(); }
  // Ids come back in panel order, counted from 0, while TakeCard counts slots from 1: Offers()[0]
  // is the card that TakeCard(1) clicks.
  std::vector<int> Offers() const {
    std::vector<int> ids;
    for (const auto& card : choice->items) ids.push_back(card->buffId);
    return ids;
  }
  // Clicks through the UI path instead of calling the card's handler. Returning the
  // AssertionResult lets ASSERT_TRUE print why a click failed.
  testing::AssertionResult TakeCard(int slot) {
    return ClickPath(b.player, std::string(kThreeChancePlane) + "/CenterBuff/buffItem" + std::to_string(slot));
  }
  BattleWorld b;
  ThreeChancePlane* choice = nullptr;
};

// One AddExp call: the state before it, the gain before any bonus, and the state expected after
// it. expAfter is what remains once the threshold of the old level has been subtracted.
struct ExpCase {
  const char* what;
  bool bonus;
  int level, exp, gain;
  int levelAfter, expAfter;
  bool choiceOpens;
};

TEST_F(Experience, AKillRaisesAtMostOneLevelAtLevelTimesFifteenPlusHundredAndShowsTheBar) {
  ASSERT_NE(choice, nullptr);
  // The threshold is level * 15 + 100, so 115 at level 1 and 130 at level 2. Reaching it exactly
  // is enough: 110 + 10 = 120 leaves 5. A gain of 300 at level 1 leaves 185, which already exceeds
  // 130, yet the level rises only once per call.
  const ExpCase cases[] = {
      {"just below 115 at level 1", false, 1, 0, 114, 1, 114, false},
      {"110 + 10 reaches 115", false, 1, 110, 10, 2, 5, true},
      {"exactly 130 at level 2", false, 2, 0, 130, 3, 0, true},
      {"300 in one kill stays above the next threshold", false, 1, 0, 300, 2, 185, true},
      {"x1.5 of 9 truncates to 13", true, 1, 0, 9, 1, 13, false},
      {"x1.5 of 7 truncates to 10", true, 1, 0, 7, 1, 10, false},
  };
  for (const ExpCase& c : cases) {
    // All rows share one battle, so the open offer, the pause flags and the queued level-ups of
    // the previous row are cleared first. Otherwise a row that expects no choice would still see
    // the last one open.
    choice->DropOffer();
    b.plane->isPasueWithBuffPlane = false;
    b.plane->waitingLevelUps = 0;
    gc().SetIsPause(false);
    gc().isAddEXP = c.bonus;
    b.plane->playerLevel = c.level;
    b.plane->playerExp = c.exp;
    b.plane->AddExp(c.gain);
    EXPECT_EQ(b.plane->playerLevel, c.levelAfter) << c.what;
    EXPECT_EQ(b.plane->playerExp, c.expAfter) << c.what;
    EXPECT_EQ(LevelText(), "Lv." + std::to_string(c.levelAfter)) << c.what;
    // The bar is measured against the threshold of the new level and capped at full: 185 of 130
    // shows 1.0, while 5 of 130 shows about 0.04.
    EXPECT_FLOAT_EQ(Bar(), std::min(1.0f, float(c.expAfter) / float(c.levelAfter * 15 + 100))) << c.what;
    EXPECT_EQ(b.plane->isPasueWithBuffPlane, c.choiceOpens) << c.what;
    EXPECT_EQ(choice->gameObject().activeSelf(), c.choiceOpens) << c.what;
    EXPECT_EQ(gc().isPause(), c.choiceOpens) << c.what;
  }
}

TEST_F(Experience, ALevelUpHoldsTheWaveUntilACardIsTakenThenTheWaveRunsOn) {
  b.StartWave();
  ASSERT_TRUE(b.RunUntilWaveRuns());
  b.plane->AddExp(115);
  ASSERT_TRUE(choice->isOffering());
  EXPECT_EQ(testing_support::ClipPlays("弹出三选界面声音1"), 1);
  MonsterPic* first = b.wave()->monsters.front().get();
  // time1 changes while the wave runs, so an unchanged value over 30 frames shows that the
  // monsters are held.
  const float held = first->time1;
  b.player.Frames(30);
  EXPECT_FLOAT_EQ(first->time1, held);
  // Read before the click, while the offer the card belongs to is still open.
  const int offered = Offers()[0];
  ASSERT_TRUE(TakeCard(1));
  EXPECT_FALSE(choice->gameObject().activeSelf());
  EXPECT_FALSE(b.plane->isPasueWithBuffPlane);
  EXPECT_FALSE(gc().isPause());
  if (offered != kCoinBuff) {
    ASSERT_EQ(b.plane->buffManager->buffs.size(), 1u);
    EXPECT_EQ(b.plane->buffManager->buffs[0].id, offered);
  }
  b.player.Frames(5);
  EXPECT_NE(first->time1, held);
}

TEST_F(Experience, TwoLevelUpsBeforeAPickAreOfferedOneAfterTheOther) {
  b.plane->AddExp(300);  // level 2 with 185, above the next threshold
  ASSERT_TRUE(choice->isOffering());
  const std::vector<int> firstSet = Offers();
  // 185 + 1 = 186 passes 130, which gives level 3 with 56 left. The extra level-up has to wait
  // behind the open choice.
  b.plane->AddExp(1);  // level 3 while the first choice is open
  EXPECT_EQ(b.plane->playerLevel, 3);
  EXPECT_EQ(Offers(), firstSet) << "the open offer is kept, not replaced";
  ASSERT_TRUE(TakeCard(2));
  EXPECT_TRUE(choice->isOffering()) << "the second level-up's choice follows";
  EXPECT_TRUE(b.plane->isPasueWithBuffPlane);
  EXPECT_TRUE(gc().isPause());
  // The offer is read again because the panel now shows the second set. Index 2 pairs with the
  // click on card 3.
  const int secondPick = Offers()[2];
  ASSERT_TRUE(TakeCard(3));
  EXPECT_FALSE(choice->isOffering());
  EXPECT_FALSE(b.plane->isPasueWithBuffPlane);
  EXPECT_FALSE(gc().isPause());
  // Multisets ignore the order of the picks but still count an id taken from both offers twice.
  std::multiset<int> held;
  for (const Buff& buff : b.plane->buffManager->buffs) held.insert(buff.id);
  std::multiset<int> taken;
  for (int id : {firstSet[1], secondPick})
    if (id != kCoinBuff) taken.insert(id);
  EXPECT_EQ(held, taken);
  // 56 + 1 = 57 stays below the 145 needed at level 3, so a choice opening here could only be a
  // leftover from the queue.
  b.plane->AddExp(1);
  EXPECT_FALSE(choice->isOffering()) << "no third choice without a third level-up";
}

TEST_F(Experience, LeavingWithoutAPickReleasesTheBattleAndOffersAWaitingLevelUp) {
  b.plane->AddExp(300);
  b.plane->AddExp(1);
  // The first click closes the first choice and brings up the queued one, and the second click
  // closes that. Neither may add a buff.
  ASSERT_TRUE(ClickPath(b.player, std::string(kThreeChancePlane) + "/downButton/huanYiPi (1)"));
  EXPECT_TRUE(choice->isOffering()) << "the waiting level-up gets its own choice";
  ASSERT_TRUE(ClickPath(b.player, std::string(kThreeChancePlane) + "/downButton/huanYiPi (1)"));
  EXPECT_FALSE(choice->isOffering());
  EXPECT_FALSE(b.plane->isPasueWithBuffPlane);
  EXPECT_FALSE(gc().isPause());
  EXPECT_TRUE(b.plane->buffManager->buffs.empty());
}

TEST_F(Experience, ASecondPressOnACardWhileThePanelClosesTakesNothingMore) {
  b.plane->AddExp(115);
  ThreePlaneBuffItem* card = choice->items[0].get();
  const int offered = card->buffId;
  // The handler is called directly, twice with no frame in between, so the second press arrives
  // before the panel can finish closing.
  choice->ChanceClikBuff(card->id, offered);
  choice->ChanceClikBuff(card->id, offered);
  const size_t held = offered == kCoinBuff ? 0u : 1u;
  EXPECT_EQ(b.plane->buffManager->buffs.size(), held);
  // The battle starts with 15 coins. One coin card makes 45, and a second payout would show as 75.
  EXPECT_EQ(b.plane->coinNum, offered == kCoinBuff ? 45 : 15);
}

TEST_F(Experience, TheCoinCardAddsThirtyCoinsWithAFlightAndLeavesTheStripAlone) {
  // No panel was opened here, so the flag is set by hand to show that GetAbuff itself clears it.
  b.plane->isPasueWithBuffPlane = true;
  b.plane->GetAbuff(kCoinBuff);
  EXPECT_EQ(b.plane->coinNum, 45);
  EXPECT_FALSE(b.plane->isPasueWithBuffPlane);
  EXPECT_TRUE(b.plane->buffManager->buffs.empty());
  EXPECT_TRUE(b.plane->poolItems.empty());
  EXPECT_EQ(testing_support::ClipPlays("7金币掉落"), 1);
  EXPECT_NE(b.plane->transform().Find("GetCoin(Clone)"), nullptr);
}

TEST_F(Experience, GeneralPicksStackIntoOneIconAndSpecialPicksEachGetTheirOwn) {
  // Five picks end as three icons: the three general ones share one with a count of 3, and the two
  // special ones stay separate although their ids are equal.
  for (int i = 0; i < 3; ++i) b.plane->GetAbuff(kGeneralBuff);
  b.plane->GetAbuff(kSpecialBuff);
  b.plane->GetAbuff(kSpecialBuff);
  ASSERT_EQ(b.plane->poolItems.size(), 3u);
  // In id order: the General 9001 first, then the two Special 9011.
  BuffPoolItem* general = b.plane->poolItems[0].get();
  EXPECT_EQ(general->id, kGeneralBuff);
  EXPECT_EQ(general->count, 3);
  EXPECT_EQ(general->CountText()->text, "X3");
  EXPECT_EQ(b.plane->poolItems[1]->id, kSpecialBuff);
  EXPECT_EQ(b.plane->poolItems[2]->id, kSpecialBuff);
  EXPECT_EQ(b.plane->poolItems[1]->count, 1);
  b.player.Frame();  // the icons of earlier rebuilds are gone at the frame's end
  EXPECT_EQ(b.plane->buffPar->childCount(), 3);
  EXPECT_EQ(general->image->sprite->path, "Pictures/NewPlanePicture/DesertBattlePlane/bg_1");
  EXPECT_EQ(general->buffIcon->sprite->name, "9001");
}

TEST_F(Experience, ThePickedBuffsAreEmptiedWhenTheNextRunIsSetUp) {
  b.plane->GetAbuff(kGeneralBuff);
  b.plane->playerLevel = 4;
  b.plane->playerExp = 50;
  gc().isAddEXP = true;
  b.plane->GetLevlelItem(1);
  EXPECT_TRUE(b.plane->buffManager->buffs.empty());
  EXPECT_TRUE(b.plane->poolItems.empty());
  // Removed icons still count as children until the frame ends, so a frame must pass before
  // childCount is checked.
  b.player.Frame();
  EXPECT_EQ(b.plane->buffPar->childCount(), 0);
  EXPECT_EQ(b.plane->playerExp, 0);
  EXPECT_FALSE(gc().isAddEXP);
}

// Adds pointer helpers to the same battle set-up. IconAt needs an icon in the strip, so a buff
// must be picked first.
class Tooltip : public Experience {
 protected:
  engine::Vec2 IconAt(size_t i) { return testing_support::ScreenCenterOf(b.plane->poolItems[i]->gameObject()); }
  bool Shown() { return b.plane->buffTip->gameObject().activeSelf(); }
  engine::Input& input() { return engine::Input::Of(b.world); }
};

TEST_F(Tooltip, APressShowsTheDescriptionWhereTheIconIsAndItHidesThreeSecondsAfterRelease) {
  gc().SetIsPause(false);
  b.plane->GetAbuff(kSpecialBuff);
  b.player.Frame();
  const engine::Vec2 at = IconAt(0);
  input().PointerDown(at);
  b.player.Frame();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(b.plane->buffTip->text->text, "攻击速度提升20%");
  EXPECT_EQ(b.plane->buffTip->transform().position(), b.plane->poolItems[0]->transform().position());
  // Five seconds is longer than the three-second delay, so the tip would be gone by now if the
  // countdown began at the press instead of the release.
  b.player.Seconds(5);
  EXPECT_TRUE(Shown()) << "it stays while the finger is down";
  input().PointerUp(at);
  // 2.9 s and then 0.2 s more bracket the three-second limit, with a margin for frame steps on
  // both sides.
  b.player.Seconds(2.9);
  EXPECT_TRUE(Shown());
  b.player.Seconds(0.2);
  EXPECT_FALSE(Shown());
}

TEST_F(Tooltip, ItHidesAtOnceWhenTheStripIsRebuiltUnderIt) {
  b.plane->GetAbuff(kSpecialBuff);
  b.player.Frame();
  const engine::Vec2 at = IconAt(0);
  input().PointerDown(at);
  b.player.Frame();
  input().PointerUp(at);
  b.player.Frame();
  ASSERT_TRUE(Shown());
  b.plane->GetAbuff(kGeneralBuff);  // another pick rebuilds the strip
  // Two frames are far less than three seconds, so the tip can only have been hidden by the
  // rebuild, not by its countdown.
  b.player.Frames(2);
  EXPECT_FALSE(Shown());
}

}  // namespace
