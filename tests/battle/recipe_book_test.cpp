// The recipe book of the battle screen: its rows of enabled and not yet enabled recipes with
// their pictures, names and unlock hints, the hybrid's detail on a tap, the opening through the
// recipe button and from the bag tab, and the book kept by the holder that outlives the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "board/SynthesisTips.hpp"
#include "data/DataManager.hpp"
#include "engine/automation.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/TipManger.hpp"
#include "support/battle_fixture.hpp"
#include "support/recorded.hpp"

using testing_support::BattleWorld;

namespace {

// A battle whose recipe book has been filled for a given line-up and set of locked cards. The book
// is not opened; tests do that through the screen.
struct BookWorld : BattleWorld {
  explicit BookWorld(std::vector<int> lineUp = {1071, 1051}, std::vector<int> lockedCards = {}) {
    OpenBattle(2, lineUp);
    // unLockTower takes the cards that are still locked, whatever its name suggests. It is written
    // after the battle has opened, so the rebuild has to come last for the rows to reflect it.
    DataManager::Instance()->bagData.unLockTower = lockedCards;
    // The bag tab's change of the line-up rebuilds the recipes and the book.
    plane->buffManager->GetBuffInTheLevel();
  }
  // The names under each part of every row of a list.
  static std::vector<std::vector<std::string>> Rows(engine::Transform& list) {
    std::vector<std::vector<std::string>> out;
    for (engine::Transform* row : list.children()) {
      // Rows destroyed by a refill can still be among the children, and counting them would list
      // recipes twice.
      if (row->gameObject().destroyed()) continue;
      std::vector<std::string> names;
      // A row has three parts, two ingredients and then the hybrid, and the text is the first
      // child of each. In a recipe not yet enabled the first part's text is the unlock hint
      // instead of a name.
      for (int i = 0; i < 3; ++i) names.push_back(row->GetChild(i)->GetChild(0)->gameObject().GetComponent<engine::Text>()->text);
      out.push_back(names);
    }
    return out;
  }
  // Goes through the screen's own reference, so it finds the book both before and after it has
  // moved to the holder.
  engine::GameObject& Book() const { return plane->sysPlanePar->gameObject(); }
};

TEST(RecipeBook, EnabledRecipesAreListedOnceAndTheOthersInBookOrder) {
  BookWorld w;
  w.player.Frame();
  // The names of the two lists read the wrong way round: lockSynSuccesPar holds the enabled
  // recipes and unlockSynSuccesPar those not enabled yet.
  EXPECT_EQ(BookWorld::Rows(*w.plane->lockSynSuccesPar),
            (std::vector<std::vector<std::string>>{{"玉米投手", "冰糖葫芦", "糖衣大炮"}}))
      << "the cannon is carried by both cards and shown once";
  const auto off = BookWorld::Rows(*w.plane->unlockSynSuccesPar);
  ASSERT_EQ(off.size(), 5u);
  std::vector<std::string> hybrids;
  for (const auto& row : off) hybrids.push_back(row[2]);
  EXPECT_EQ(hybrids, (std::vector<std::string>{"虾兵蟹将", "双肠汉堡王", "烤界双骄", "包参帝", "烈日双雄"}));
  // GetChild does not skip destroyed rows as Rows does, so this relies on the frame run at the
  // start of the test.
  engine::Transform* row = w.plane->lockSynSuccesPar->GetChild(0);
  const engine::Sprite* icon = row->GetChild(0)->gameObject().GetComponent<engine::Image>()->sprite;
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->name, "ym4_360");
  EXPECT_FALSE(w.Book().activeSelf()) << "a refill hides the book";
}

TEST(RecipeBook, ARecipeNotEnabledHintsAtTheChapterWhileItsFirstTowerIsLockedElseAtTheSkillLevel) {
  struct Case {
    const char* name;
    std::vector<int> locked;
    const char* hint;
  };
  // Both cases use the same line-up and lock one card each. Only card 1041 belongs to the first
  // row's recipe, so locking 1061 leaves that row with the skill hint.
  for (const Case& c : {Case{"the crayfish card is still locked", {1041}, "通关2章解锁"},
                        Case{"the crayfish card is open", {1061}, "外围技能3级解锁"}}) {
    BookWorld w({1071, 1051}, c.locked);
    w.player.Frame();
    const auto off = BookWorld::Rows(*w.plane->unlockSynSuccesPar);
    ASSERT_FALSE(off.empty()) << c.name;
    EXPECT_EQ(off[0], (std::vector<std::string>{c.hint, "红衣大闸蟹", "虾兵蟹将"})) << c.name;
  }
}

TEST(RecipeBook, TappingAHybridOpensItsDetail) {
  BookWorld w;
  engine::GameObject& holder = w.world.CreateObject("TowerDetail");
  engine::GameObject& popup = w.world.CreateObject("SysDeilInfoPlane", &holder.transform());
  BuildSysDeilInfoPlane(popup);
  SysDeilInfoPlane& detail = *popup.GetComponent<SysDeilInfoPlane>();
  // Taken before Init, so the last check of the test compares with the state before the popup
  // subscribed.
  const size_t listeners = GameAction::ShowSysTowerData.size();
  detail.Init();
  // Init moves the popup from the temporary holder to the one kept by TipManger and leaves it
  // hidden until a hybrid is tapped.
  EXPECT_EQ(detail.transform().parent(), TipManger::instance->sysDeilnfoPlane.get());
  EXPECT_FALSE(popup.activeSelf());
  w.player.Frame();
  engine::Transform* row = w.plane->unlockSynSuccesPar->GetChild(0);
  // The third part of a row, the hybrid, carries the button. The tap reaches the popup through
  // ShowSysTowerData, so Init must have run before it.
  row->GetChild(2)->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  w.player.Frame();
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_EQ(detail.nameText->text, "虾兵蟹将");
  EXPECT_EQ(detail.par->childCount(), 1) << "the hybrid's model";
  ASSERT_TRUE(detail.image && detail.image->sprite);
  EXPECT_EQ(detail.image->sprite->path, "Pictures/NewPlanePicture/HySkill/虾兵蟹将");
  detail.close->onClick.Invoke();
  EXPECT_FALSE(popup.activeSelf());
  EXPECT_EQ(testing_support::ClipPlays("2所有返回或关闭按钮"), 1);
  detail.Des();
  // The listener count is read a frame after Des, when the popup's removal has taken effect.
  w.player.Frame();
  EXPECT_EQ(GameAction::ShowSysTowerData.size(), listeners) << "gone, it listens no more";
}

TEST(RecipeBook, TheRecipeButtonOpensTheBookAfterTwoFramesOfLayoutAndHidesItsHighlight) {
  BookWorld w;
  // The book moves from the screen to the holder shortly after the battle opens, and this wait
  // covers the move.
  w.player.Seconds(0.2);
  TipManger& tips = *TipManger::instance;
  ASSERT_EQ(tips.tuJianPar->childCount(), 1);
  EXPECT_EQ(tips.tuJianPar->GetChild(0), w.plane->sysPlanePar.get()) << "the book moved to the holder";
  // The highlight is switched on first, so that finding it off after the tap means the button hid
  // it.
  w.plane->ShowHigtlightWithSynButton();
  w.plane->openSynPlane->onClick.Invoke();
  EXPECT_FALSE(w.plane->TujianEffect->gameObject().activeSelf());
  auto* group = w.Book().GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_TRUE(w.Book().activeSelf());
  // The book is already active here and only its alpha hides it, so activeSelf alone does not tell
  // that the player can see it.
  EXPECT_EQ(group->alpha, 0) << "shown unseen while the lists lay out";
  w.player.Frames(3);
  EXPECT_TRUE(w.Book().activeSelf());
  EXPECT_EQ(group->alpha, 1);
  const auto events = testing_support::SentEventNames();
  EXPECT_NE(std::find(events.begin(), events.end(), "UI_EquipSynthesis_Open"), events.end());
  w.plane->ShowSynDate();
  EXPECT_FALSE(w.Book().activeSelf()) << "refilling the open book hides it";
}

TEST(RecipeBook, TheOpenBookAndTheHybridDetailTakeEveryTouchMeantForTheBattleBelow) {
  BookWorld w;
  engine::GameObject& holder = w.world.CreateObject("TowerDetail");
  engine::GameObject& popup = w.world.CreateObject("SysDeilInfoPlane", &holder.transform());
  BuildSysDeilInfoPlane(popup);
  popup.GetComponent<SysDeilInfoPlane>()->Init();
  w.player.Seconds(0.2);
  engine::GameObject& pause = w.plane->PauseBtn->gameObject();
  // The point is taken while the button is free and used again for both later checks, so all three
  // ask about the same spot on the screen.
  const engine::Vec2 at = *engine::automation::ScreenPointOf(pause);
  // An empty string means that the press would reach the button. Without this check the later ones
  // could pass at a spot where the button was never pressable.
  ASSERT_EQ(engine::automation::CheckPress(w.world, pause, at, true), "") << "the pause button is pressable at first";
  w.plane->openSynPlane->onClick.Invoke();
  w.player.Frames(3);
  ASSERT_TRUE(w.Book().activeInHierarchy());
  // The pause button lies outside the book's page, under its backdrop.
  engine::GameObject* top = engine::RaycastTop(w.world, at);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->transform().IsChildOf(w.Book().transform())) << "the touch lands on " << engine::automation::PathOf(*top);
  // The detail is opened from a row of the open book, so it has to lie above the book as well as
  // above the battle.
  w.plane->unlockSynSuccesPar->GetChild(0)->GetChild(2)->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  w.player.Frame();
  ASSERT_TRUE(popup.activeInHierarchy());
  top = engine::RaycastTop(w.world, at);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(top->transform().IsChildOf(popup.transform())) << "the touch lands on " << engine::automation::PathOf(*top);
}

TEST(RecipeBook, FromTheBagTabTheHiddenScreenShowsForTheOpeningAndHidesAgain) {
  BookWorld w;
  w.player.Seconds(0.2);
  // By now the book sits under the holder and is no longer a child of the screen, so switching the
  // screen off does not take the book with it.
  w.plane->gameObject().SetActive(false);
  w.plane->ShowSynPlane();
  // The screen is on as soon as the call returns and off again within three frames, by which time
  // the book has its full alpha.
  EXPECT_TRUE(w.plane->gameObject().activeSelf());
  w.player.Frames(3);
  EXPECT_FALSE(w.plane->gameObject().activeSelf());
  EXPECT_TRUE(w.Book().activeSelf());
  EXPECT_EQ(w.Book().GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST(RecipeBook, TheNextBattleScreenReplacesTheBookTheHolderKept) {
  BookWorld w;
  w.player.Seconds(0.2);
  DesertBattlePlane* first = w.plane;
  // Watches the old book itself, since w.Book() goes through the first screen, which must not be
  // used once the battle has been left.
  engine::Ref<engine::GameObject> oldBook(&w.Book());
  first->ExitBattle();
  ASSERT_TRUE(w.player.RunUntil(
      [&] {
        DesertBattlePlane* p = DesertBattlePlane::Registered();
        // The old screen may stay registered for a while after the exit, so the wait is for a
        // different one. The pointer first is only compared here, not followed.
        return p && p != first;
      },
      600));
  w.player.Seconds(0.5);
  TipManger& tips = *TipManger::instance;
  EXPECT_EQ(oldBook.get(), nullptr);
  // A single child shows that the new book took the old one's place instead of being added beside
  // it.
  ASSERT_EQ(tips.tuJianPar->childCount(), 1);
  EXPECT_EQ(tips.tuJianPar->GetChild(0), DesertBattlePlane::Registered()->sysPlanePar.get());
}

}  // namespace
