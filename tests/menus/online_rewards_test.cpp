// The online-time slots: the badge and the slot states at their thresholds, the progress text,
// a claim paying its row once, and the panel hidden behind everything while its clock runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/json.hpp"
#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameAction.hpp"
#include "menus/OnlineRewardsPlane.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "support/save_log.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::RunToHub;

namespace {

const std::string kPanel = "Canvas/OnlineRewardsPlane(Clone)";

// If the run to the hub fails, the constructor returns early and panel stays null, which is why
// each test asserts on it before going on.
struct OnlineWorld {
  GameWorld g;
  OnlineRewardsPlane* panel = nullptr;
  std::vector<int> badges;
  HandlerToken badgeToken;

  explicit OnlineWorld(std::unique_ptr<engine::SettingsStore> store = nullptr) : g(std::move(store)) {
    g.Boot();
    if (!RunToHub(g.player)) return;
    g.player.Frames(2);
    panel = OnlineRewardsPlane::Registered();
    // Time is counted only once the first level is cleared; without this CountedAt would stop
    // short of its value.
    player().levelState = 1;
    // The handler captures this, while the event is reached statically and can outlive the
    // fixture, so the destructor removes it by its token.
    badgeToken = GameAction::ShowOnLinePlaneRed.Add([this](int n) { badges.push_back(n); });
  }
  ~OnlineWorld() { GameAction::ShowOnLinePlaneRed.Remove(badgeToken); }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  // Finds a slot by its maxTime, which serves here as the slot's number from 0 to 5. The child
  // position would not do, since a claimed slot moves to the end of the list. Null when no child
  // matches.
  RewardItem* Slot(int k) {
    for (engine::Transform* t : panel->itemPar->children())
      if (RewardItem* item = t->gameObject().GetComponent<RewardItem>(); item && item->maxTime == k) return item;
    return nullptr;
  }
  // Counted time set just short of the value; one frame brings it there.
  void CountedAt(float seconds) {
    // For 600 this sets about 599.992, so the threshold is crossed by the game's own step and not
    // by the assignment.
    player().onelineTime = seconds - 1.0f / 120;
    // Emptied just before the frame, so that badges then holds what this one frame announced.
    badges.clear();
    g.player.Frame();
  }
  static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }
  std::string State(int k) {
    RewardItem* s = Slot(k);
    if (!s) return "none";
    // The first active button in this order names the state. activeSelf looks at the button alone,
    // not at its parents.
    return Shown(s->green) ? "green" : Shown(s->gray) ? "gray" : Shown(s->gray2) ? "gray2" : "none";
  }
};

TEST(OnlineRewards, HiddenItIsTransparentBehindEverythingAndTakesNoTouch) {
  OnlineWorld w;
  ASSERT_NE(w.panel, nullptr);
  EXPECT_TRUE(w.panel->gameObject().activeInHierarchy());
  engine::GameObject* hub = w.g.world.Find("Canvas/MainPlaneCopyWithQuillaroPlane(Clone)");
  ASSERT_NE(hub, nullptr);
  // A lower sibling index is drawn earlier, so the hub covers the panel.
  EXPECT_LT(w.panel->transform().GetSiblingIndex(), hub->transform().GetSiblingIndex());
  EXPECT_EQ(w.panel->group->alpha, 0);
  EXPECT_FALSE(w.panel->group->blocksRaycasts);
  EXPECT_FALSE(w.panel->isShow);
  w.panel->EnterPanel();
  EXPECT_EQ(w.panel->group->alpha, 1);
  EXPECT_TRUE(w.panel->isShow);
  EXPECT_TRUE(ClickPath(w.g.player, kPanel + "/close"));
  EXPECT_FALSE(w.panel->isShow);
  EXPECT_EQ(w.panel->group->alpha, 0);
  EXPECT_EQ(testing_support::ClipPlays("2所有返回或关闭按钮"), 1);
}

TEST(OnlineRewards, SixSlotsFromTheTaskTableWithTheirIconsAndAmounts) {
  OnlineWorld w;
  ASSERT_NE(w.panel, nullptr);
  ASSERT_EQ(w.panel->itemPar->childCount(), 6);
  const char* amounts[] = {"X300", "X20", "X10", "X5", "X3", "X2"};
  // Gold, diamonds, power, green and blue fragments, coupons.
  const int icons[] = {0, 1, 2, 3, 4, 6};
  // The sprite numbers skip 5, so slot 5 expects sprite 6 and not its own number.
  for (int k = 0; k < 6; ++k) {
    RewardItem* slot = w.Slot(k);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->num->text, amounts[k]);
    EXPECT_EQ(slot->icon->sprite, w.panel->GetSprite(icons[k])) << k;
    // The fragment rows show the fragment mark.
    EXPECT_EQ(slot->icon->transform().GetChild(0)->gameObject().activeSelf(), k == 3 || k == 4) << k;
  }
  EXPECT_FLOAT_EQ(w.Slot(5)->icon->transform().localScale().x, 0.8f);
  EXPECT_EQ(w.Slot(0)->des->text, "在线10分钟");
}

TEST(OnlineRewards, TheBadgeAndTheSlotsAtTheirThresholds) {
  OnlineWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  // 599 s hold 9 full minutes and the text drops the rest, hence 9/10. One second more makes slot
  // 0 due.
  w.CountedAt(599);
  EXPECT_TRUE(w.badges.empty());
  EXPECT_EQ(w.State(0), "gray2");
  EXPECT_EQ(w.Slot(0)->sliveText->text, "9/10");
  w.CountedAt(600);
  EXPECT_EQ(w.badges, std::vector<int>{1});
  EXPECT_EQ(w.State(0), "green");
  EXPECT_EQ(w.State(1), "gray2");
  // Slot 0 at 25 minutes shows no more than its own target.
  w.CountedAt(1500);
  EXPECT_EQ(w.Slot(0)->sliveText->text, "10/10");
  EXPECT_EQ(w.Slot(1)->sliveText->text, "20/20");
  EXPECT_EQ(w.Slot(2)->sliveText->text, "25/30");
  // 1500 s of the 1800 s that slot 2 needs fill about 0.833 of its bar.
  EXPECT_NEAR(w.Slot(2)->slive->fillAmount(), 1500.0f / 1800, 1e-3);
  // All six due and claimed: the badge carries 0, also above an hour.
  w.player().getOnLineGitf = std::vector<bool>(6, true);
  w.CountedAt(5000);
  EXPECT_EQ(w.badges, std::vector<int>{0});
  EXPECT_EQ(w.State(5), "gray");
}

TEST(OnlineRewards, BeforeTheFirstLevelIsClearedNoTimeIsCounted) {
  OnlineWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.player().levelState = 0;
  w.player().onelineTime = 0;
  w.g.player.Seconds(2);
  EXPECT_EQ(w.player().onelineTime, 0);
  w.player().levelState = 1;
  w.g.player.Seconds(2);
  // The sum grows by whole frames, so it may miss 2 s by a little.
  EXPECT_NEAR(w.player().onelineTime, 2, 0.05);
}

TEST(OnlineRewards, AClaimPaysItsRowOnceAndSavesAndAnUndueSlotPaysNothing) {
  OnlineWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  // 1300 s are 21 min 40 s: slots 0 and 1, at 10 and 20 minutes, are due, and slot 2, at 30, is
  // not.
  w.CountedAt(1300);
  const int coins = w.player().coin, diamonds = w.player().diamond, allDiamonds = w.player().alldiamond;
  ASSERT_EQ(w.State(0), "green");
  // The clones share one name, so the path cannot say which slot is meant; the 300 coins and the
  // first flag below show that it was slot 0.
  ASSERT_TRUE(ClickPath(w.g.player, kPanel + "/Scroll View/Viewport/Content/RewardItem(Clone)/green"));
  EXPECT_EQ(w.player().coin, coins + 300);
  EXPECT_EQ((*w.player().getOnLineGitf)[0], true);
  // Looks into the stored text, so a flag set merely in memory would not pass.
  EXPECT_NE(w.g.store().GetString("PlayerData.txt", "").find("\"getOnLineGitf\":[true,false"), std::string::npos);
  EXPECT_EQ(w.State(0), "gray");
  // The claimed slot went to the end of the list.
  EXPECT_EQ(w.Slot(0)->transform().GetSiblingIndex(), 5);
  // Pressed again by any path, and a slot not yet due: nothing more.
  w.Slot(0)->Claim();
  w.Slot(2)->Claim();
  EXPECT_EQ(w.player().coin, coins + 300);
  // Slot 2 would have paid 10 power; the unchanged 30 shows that it did not.
  EXPECT_EQ(w.player().power, 30);
  w.Slot(1)->Claim();
  EXPECT_EQ(w.player().diamond, diamonds + 20);
  EXPECT_EQ(w.player().alldiamond, allDiamonds + 20);
}

TEST(OnlineRewards, AMissingOrShortFlagListIsMadeWhole) {
  OnlineWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.player().getOnLineGitf = std::nullopt;
  w.CountedAt(700);
  EXPECT_EQ(w.badges, std::vector<int>{1});
  EXPECT_EQ(w.player().getOnLineGitf->size(), 6u);
  w.player().getOnLineGitf = std::vector<bool>{true};
  // Slot 0 is marked claimed, so the 1 comes from slot 1, due at 1200 s. The list is filled up to
  // six with false and keeps its first flag.
  w.CountedAt(1300);
  EXPECT_EQ(w.badges, std::vector<int>{1});
  EXPECT_EQ(*w.player().getOnLineGitf, (std::vector<bool>{true, false, false, false, false, false}));
}

TEST(OnlineRewards, NoSaveEverHoldsASlotsRewardWithTheSlotStillOpen) {
  // Each completed save is what a process killed right after it leaves for the next start.
  std::vector<testing_support::SaveLogStore::State> saves;
  // The store writes into saves through the pointer, so saves is declared first and outlives the
  // world.
  OnlineWorld w(std::make_unique<testing_support::SaveLogStore>(std::vector<std::string>{"PlayerData.txt"}, &saves));
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  w.CountedAt(1300);
  const int coins = w.player().coin;
  // Drops the saves made on the way here, leaving those of the claim.
  saves.clear();
  ASSERT_TRUE(ClickPath(w.g.player, kPanel + "/Scroll View/Viewport/Content/RewardItem(Clone)/green"));
  bool paid = false;
  for (size_t i = 0; i < saves.size(); ++i) {
    const auto p = engine::json::FromJson<PlayerData>(saves[i]["PlayerData.txt"]);
    ASSERT_TRUE(p && p->getOnLineGitf) << "save " << i;
    // A save with no more coins than before does not hold the reward, so its slot may still be
    // open. The paid flag keeps the loop from passing for want of a paying save.
    if (p->coin <= coins) continue;
    paid = true;
    EXPECT_TRUE((*p->getOnLineGitf)[0]) << "save " << i << " holds the slot's coins with the slot open";
  }
  EXPECT_TRUE(paid) << "the claim's coins were saved";
}

TEST(OnlineRewards, TheTaskTabsOnlyTipComingSoon) {
  OnlineWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  EXPECT_TRUE(ClickPath(w.g.player, kPanel + "/dayWork"));
  EXPECT_TRUE(testing_support::Tipped("敬请期待"));
  // The title is still that of the online rewards, so the press did not switch tabs.
  EXPECT_EQ(w.panel->titleText->text, "在线奖励");
}

}  // namespace
