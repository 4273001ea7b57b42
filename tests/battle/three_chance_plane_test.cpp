// The pick-one-of-three panel: its three offers, the guided first card, the video, coin and free
// re-draws with their limits, the take-all, and the re-wrap of card descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/ThreeChancePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/automation_ad.hpp"
#include "framework/GameController.hpp"
#include "framework/TipManger.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/battle_fixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_pointer.hpp"

using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::BattleWorld;
using testing_support::ClickPath;
using testing_support::kThreeChancePlane;

namespace {

// This offer pays 30 coins when taken and is not kept among the held buffs.
constexpr int kCoinBuff = 9912;

class PickPanel : public ::testing::Test {
 protected:
  // The panel is fetched after the battle is opened, and the first test checks that it was found.
  PickPanel() {
    b.OpenBattle(1, {1011, 1071});
    choice = ThreeChancePlane::Registered();
  }
  // The ids come in card order, so index 0 is the first card, the one that the guide and the video
  // redraw decide.
  std::vector<int> Offers() const {
    std::vector<int> ids;
    for (const auto& card : choice->items) ids.push_back(card->buffId);
    return ids;
  }
  int Quality(int id) const { return DataManager::Instance()->buffExcelData.GetQuality(id); }
  testing::AssertionResult Press(const std::string& button) {
    return ClickPath(b.player, std::string(kThreeChancePlane) + "/" + button);
  }
  // Tips waiting in the queue or already on the tip canvas.
  bool Tipped(const std::string& text) const {
    // Both places are searched because a tip may not have left the queue yet. On the canvas only
    // active clones count, so a hidden one does not pass for a tip on show.
    std::vector<std::string> tips(TipManger::instance->queue.begin(), TipManger::instance->queue.end());
    for (engine::Transform* c : TipManger::instance->par->children())
      if (c->gameObject().name() == "stringTip(Clone)" && c->gameObject().activeSelf())
        tips.push_back(c->gameObject().GetComponentInChildren<engine::Text>(true)->text);
    return std::find(tips.begin(), tips.end(), text) != tips.end();
  }
  // Counts from the last time the sent list was cleared, so tests clear it just before the press
  // they want to measure.
  int Sent(const std::string& name) const {
    const std::vector<std::string> names = testing_support::SentEventNames();
    return int(std::count(names.begin(), names.end(), name));
  }
  // The path is relative to the panel and must lead to an object with a Text, as neither step is
  // checked.
  std::string Text(const char* path) const {
    return choice->transform().Find(path)->gameObject().GetComponent<engine::Text>()->text;
  }
  BattleWorld b;
  ThreeChancePlane* choice = nullptr;
};

TEST_F(PickPanel, EachSetOffersThreeDifferentBuffsEachShownInItsQualityWithItsDescription) {
  ASSERT_NE(choice, nullptr);
  // The offers vary from set to set, so the rule is tried thirty times. The list of drawn ids must
  // be empty after each set, or earlier draws would carry over into the next one.
  for (int set = 0; set < 30; ++set) {
    choice->EnterPanel();
    const std::vector<int> ids = Offers();
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), 3u) << "set " << set;
    EXPECT_TRUE(b.plane->buffManager->selectedBuffId.empty()) << "the draws are forgotten after each set";
  }
  const ThreePlaneBuffItem& card = *choice->items[0];
  const BuffExcelItem* row = DataManager::Instance()->buffExcelData.GetBuffExcelItem(card.buffId);
  ASSERT_NE(row, nullptr);
  // A row of quality 0 is shown with the pictures of quality 1.
  const int q = std::max(row->Quality, 1);
  EXPECT_EQ(card.imageBg->sprite, choice->GetBgSprite(q));
  EXPECT_EQ(card.imageIconBg->sprite, choice->GetIconBgSprite(q));
  ASSERT_NE(card.imageIcon->sprite, nullptr);
  EXPECT_EQ(card.imageIcon->sprite->path.find("small"), std::string::npos) << "cards show the big icon";
  b.player.Frames(2);  // the re-wrap waits for the layout
  std::string shown = card.buffDesText->text;
  // The re-wrap may put line breaks into the description, so they are taken out before the text is
  // compared with the row.
  shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
  EXPECT_EQ(shown, row->Des);
  EXPECT_TRUE(GameController::Instance->isPause());
}

TEST_F(PickPanel, AtGuideStepNineTheFirstCardIs9051AndThePickStepIsShown) {
  // The guide index is set by hand; opening the panel at 9 must move it on to 10, and 9051 must
  // not turn up again on the other two cards.
  NewPlayerGuideManger::instance->guiteIndex = 9;
  choice->EnterPanel();
  EXPECT_EQ(Offers()[0], 9051);
  EXPECT_NE(Offers()[1], 9051);
  EXPECT_NE(Offers()[2], 9051);
  EXPECT_EQ(NewPlayerGuideManger::instance->guiteIndex, 10);
  EXPECT_TRUE(NewPlayerGuideManger::instance->guidePlane->activeSelf());
  b.player.Frame();
  // The overlay stays above the panel.
  engine::Transform* parent = choice->transform().parent();
  // The last child is drawn on top and has index childCount - 1, so the panel belongs directly
  // below it: with five children the panel is at 3 and the overlay at 4.
  EXPECT_EQ(choice->transform().GetSiblingIndex(), parent->childCount() - 2);
}

struct VideoCase {
  const char* what;
  std::optional<AdOutcome> outcome;
  bool redrawn;
};

TEST_F(PickPanel, AVideoRedrawGivesATopQualityFirstCardOnlyWhenWatchedAndReportsEveryClose) {
  const VideoCase cases[] = {
      {"watched", AdOutcome::Watched, true},
      {"closed", AdOutcome::Closed, false},
  };
  for (const VideoCase& c : cases) {
    // Each case opens a new set but keeps the panel's video count, so the numbers are compared
    // with the count read just before the press: 10 falls to 9 when watched, and the closed video
    // then leaves 9.
    choice->EnterPanel();
    TDAnalyticsManager::instance().sent.clear();
    const int left = choice->vidoNum;
    const std::vector<int> before = Offers();
    NextAdOutcome::Of(b.world).Set(*c.outcome);
    ASSERT_TRUE(Press("CenterButton/green_huan")) << c.what;
    // The event is sent once whether the video was watched or closed; only the count and the cards
    // depend on the outcome.
    EXPECT_EQ(Sent("ChanceCharacteristic"), 1) << c.what;
    EXPECT_EQ(choice->vidoNum, left - (c.redrawn ? 1 : 0)) << c.what;
    if (c.redrawn) {
      EXPECT_EQ(Quality(Offers()[0]), 3) << c.what;
      EXPECT_EQ(Text("Text (Legacy) (2)"), std::to_string(left - 1) + "/ 10") << c.what;
    } else {
      EXPECT_EQ(Offers(), before) << c.what;
    }
    EXPECT_TRUE(choice->isOffering()) << c.what;
  }
}

TEST_F(PickPanel, TheTenthVideoRedrawLeavesARedZeroAndTheEleventhIsRefused) {
  choice->EnterPanel();
  // Setting the count to 1 stands for nine redraws already used, and the label is refreshed by
  // hand because the field alone does not change it.
  choice->vidoNum = 1;
  choice->UpdateChanceCountUI();
  EXPECT_EQ(Text("Text (Legacy) (2)"), "1/ 10");
  ASSERT_TRUE(Press("CenterButton/green_huan"));
  EXPECT_EQ(Text("Text (Legacy) (2)"), "<color=red>0</color>/ 10");
  // This outcome is a probe: a video request would use it up, so finding it still there after the
  // press proves that none was made.
  NextAdOutcome::Of(b.world).Set(AdOutcome::Watched);
  ASSERT_TRUE(Press("CenterButton/green_huan"));
  EXPECT_TRUE(Tipped("次数不足"));
  EXPECT_TRUE(NextAdOutcome::Of(b.world).Peek().has_value()) << "no video was asked for";
  EXPECT_EQ(choice->vidoNum, 0);
}

struct CoinCase {
  int coins;
  bool redrawn;
  int left;
};

TEST_F(PickPanel, TheCoinRedrawNeedsMoreThanThirtyCoins) {
  // A redraw costs 30 but is refused at exactly 30: 31 coins leave 1, and 100 leave 70.
  const CoinCase cases[] = {{29, false, 29}, {30, false, 30}, {31, true, 1}, {100, true, 70}};
  for (const CoinCase& c : cases) {
    choice->EnterPanel();
    b.player.Seconds(3);  // the tip of the case before is gone
    b.plane->coinNum = c.coins;
    // The panel's opening sound serves as the sign of a redraw. Comparing ids would be weaker,
    // since a new set may happen to repeat the old one.
    const int sounds = testing_support::ClipPlays("弹出三选界面声音1");
    ASSERT_TRUE(Press("downButton/huanYiPi"));
    EXPECT_EQ(b.plane->coinNum, c.left) << c.coins;
    EXPECT_EQ(Tipped("金币不足"), !c.redrawn) << c.coins;
    EXPECT_EQ(testing_support::ClipPlays("弹出三选界面声音1"), sounds + (c.redrawn ? 1 : 0)) << c.coins;
  }
}

TEST_F(PickPanel, TheFreeRedrawDrawsANewSetAtNoCost) {
  choice->EnterPanel();
  b.plane->coinNum = 15;
  const int sounds = testing_support::ClipPlays("弹出三选界面声音1");
  // Twelve presses are more than the ten video redraws, and 15 coins are too few for a paid one,
  // so neither limit can be at work here.
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(Press("downButton/ref"));
  EXPECT_EQ(testing_support::ClipPlays("弹出三选界面声音1"), sounds + 12);
  EXPECT_EQ(b.plane->coinNum, 15);
  EXPECT_EQ(choice->vidoNum, 10);
  EXPECT_TRUE(choice->isOffering());
}

TEST_F(PickPanel, TakingAllThreeGrantsEveryCardAsOneAnswer) {
  b.plane->AddExp(300);
  b.plane->AddExp(1);  // a second level-up waits behind the first
  ASSERT_TRUE(choice->isOffering());
  // The ids are copied before the press, because the waiting level-up replaces the cards as soon
  // as this offer is answered.
  std::vector<int> offered = Offers();
  TDAnalyticsManager::instance().sent.clear();
  ASSERT_TRUE(Press("CenterButton/yellow_allGet"));
  EXPECT_EQ(Sent("GetAllCharacteristic"), 1);
  std::multiset<int> held;
  for (const Buff& buff : b.plane->buffManager->buffs) held.insert(buff.id);
  std::multiset<int> granted;
  int coins = 15;
  // Starting from 15 coins, a set with the coin card ends at 45 with two buffs held; a set without
  // it stays at 15 with three. Multisets make the comparison independent of order.
  for (int id : offered) id == kCoinBuff ? void(coins += 30) : void(granted.insert(id));
  EXPECT_EQ(held, granted);
  EXPECT_EQ(b.plane->coinNum, coins);
  EXPECT_EQ(choice->allChanceNum, 2);
  EXPECT_EQ(Text("Text (Legacy) (3)"), "2/ 3");
  EXPECT_TRUE(choice->isOffering()) << "the waiting level-up opens its own choice once";
  // Three cards taken together use up one answer, so the single waiting level-up is spent on the
  // choice now open.
  EXPECT_EQ(b.plane->waitingLevelUps, 0);
}

TEST_F(PickPanel, AClosedTakeAllVideoGrantsNothingAndKeepsTheOffer) {
  choice->EnterPanel();
  NextAdOutcome::Of(b.world).Set(AdOutcome::Closed);
  ASSERT_TRUE(Press("CenterButton/yellow_allGet"));
  EXPECT_TRUE(b.plane->buffManager->buffs.empty());
  EXPECT_EQ(choice->allChanceNum, 3);
  EXPECT_TRUE(choice->isOffering());
}

TEST_F(PickPanel, TheCouponCountSwapsTheVideoMarksForTheCouponMark) {
  choice->ChancefreeAdCouponsIcon(0);
  EXPECT_EQ(choice->juan1->sprite->path, "Pictures/NewPlanePicture/JuanChance/icon_video_y_l");
  EXPECT_FLOAT_EQ(choice->juan1->transform().localScale().x, 1.35f);
  EXPECT_EQ(choice->juan2->sprite->path, "Pictures/NewPlanePicture/JuanChance/icon_video_ora@1x");
  EXPECT_FLOAT_EQ(choice->juan2->transform().localScale().x, 1.2f);
  // The coupon picture has its own scale, so the second mark must shrink from 1.2 to 0.5 along
  // with the change of sprite.
  choice->ChancefreeAdCouponsIcon(2);
  EXPECT_EQ(choice->juan1->sprite->path, "Pictures/NewPlanePicture/ShopPlane/免3 拷贝 5");
  EXPECT_EQ(choice->juan2->sprite, choice->juan1->sprite);
  EXPECT_FLOAT_EQ(choice->juan2->transform().localScale().x, 0.5f);
}

struct WrapCase {
  const char* what;
  std::string text;
  // Byte offsets into the unwrapped text at which the layout began each line; the first is 0.
  std::vector<size_t> lineStarts;
  std::string wrapped;
};

TEST(PickCardText, NoLineStartsWithAMarkASignOrADigit) {
  // "攻击力提升" is 15 bytes; each Chinese character 3.
  const WrapCase cases[] = {
      {"a percent sign takes its number down", "攻击力提升25%", {0, 17}, "攻击力提升\n25%"},
      {"a line starting with a digit takes the character before it", "攻击力提升25%", {0, 16}, "攻击力提升\n25%"},
      {"a full-width comma takes the character before it", "命中敌人，持续", {0, 12}, "命中敌\n人，持续"},
      {"a line starting with a letter stays", "攻击力提升25%", {0, 6}, "攻击力提升25%"},
      {"one line is not changed", "攻击力提升25%", {0}, "攻击力提升25%"},
      {"every line is mended where the layout put it", "提升5%，提升6%", {0, 7, 17}, "提升\n5%，提\n升6%"},
  };
  // In the last case the start at 7 is the percent sign, so the break moves back to 6, before the
  // 5. The start at 17 is the digit 6, so that break moves back one three-byte character to 14.
  // Both offsets refer to the text as it was before a newline went in. Where a start needs no
  // mending, no newline is added and the layout's own break stands.
  for (const WrapCase& c : cases) EXPECT_EQ(ThreePlaneBuffItem::Rewrap(c.text, c.lineStarts), c.wrapped) << c.what;
}

}  // namespace
