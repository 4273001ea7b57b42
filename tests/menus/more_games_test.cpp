// The more-games panel: the watched-video counts brought up to date from the save, an entry
// unlocked by its videos, and a side scene loaded over the hidden main scene and left again.
#include <gtest/gtest.h>

#include <string>

#include "data/DataManager.hpp"
#include "engine/audio.hpp"
#include "engine/automation_ad.hpp"
#include "engine/json.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/UIFacade.hpp"
#include "menus/MoreGamePanel.hpp"
#include "support/GameFixture.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using engine::automation::AdOutcome;
using engine::automation::NextAdOutcome;
using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;

namespace {

// The trailing slash lets a test append an entry's object name and its button, as in
// "Game1002/goBtn", to get the full path that ClickPath takes.
const std::string kPanel = "Canvas/MoreGamePanel(Clone)/body/";

// A game booted to the hub with its more-games panel looked up. If the hub is not reached the
// constructor returns early and panel stays null, so a test has to assert on panel before it uses
// any helper below.
struct GamesWorld {
  GameWorld g;
  MoreGamePanel* panel = nullptr;

  GamesWorld() {
    g.Boot();
    if (!RunToHub(g.player)) return;
    panel = Hub()->GetPanel<MoreGamePanel>("MoreGamePanel");
  }
  // A reference to the live dictionary, keyed by entry id, so writes made here before EnterPanel
  // are what the panel reads as the save. The dictionary object itself has to exist already.
  engine::IntDict<int>& watched() { return *DataManager::Instance()->otherGameData.LookVedioToUnlock; }
  // An id that no entry has yields the first entry, so pass only ids known to be in the panel. The
  // list must not be empty.
  MoreGameItem& Entry(int id) {
    for (const auto& ref : panel->moreGameItems)
      if (ref->id == id) return *ref;
    return *panel->moreGameItems.front();
  }
  // Folds the label's text and its visibility into one string, so a single comparison covers both.
  // Only the label's own active flag is read, so a hidden parent does not turn the result into
  // "hidden".
  std::string Counter(int id) {
    engine::Text* t = Entry(id).vedioNum.get();
    return t->gameObject().activeSelf() ? t->text : "hidden";
  }
};

TEST(MoreGames, AnEmptySaveGetsEveryEntryAtZeroAndAMissingEntryIsAddedWithAnError) {
  GamesWorld w;
  ASSERT_NE(w.panel, nullptr);
  engine::log::Capture cap;
  w.panel->EnterPanel();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "初始化其他游戏的广告数据"));
  EXPECT_EQ(w.watched().size(), 3u);
  // Entry 1001 shows no counter even at zero videos, as it is open from the start; the scene tests
  // below click it without any video for that reason.
  EXPECT_EQ(w.Counter(1001), "hidden");
  EXPECT_EQ(w.Counter(1002), "0/3");

  // Two entries remain after the erase, so the second EnterPanel meets a filled dictionary with
  // one gap, which is a different case from the empty one above.
  w.watched().erase(1002);
  w.watched()[1001] = 0;
  w.panel->ExitPanel();
  w.panel->EnterPanel();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "1002无数据"));
  EXPECT_TRUE(w.watched().contains(1002));
  EXPECT_EQ(w.Entry(1002).LookNum, 0);
}

TEST(MoreGames, WatchedVideosUnlockAnEntryAndAVideoClosedEarlyCountsNothing) {
  GamesWorld w;
  ASSERT_NE(w.panel, nullptr);
  // All three ids get a value so that EnterPanel finds no gap to fill. Entry 1002 starts at one
  // video of the three it needs.
  w.watched()[1001] = 0;
  w.watched()[1002] = 1;
  w.watched()[1003] = 0;
  w.panel->EnterPanel();
  w.g.player.Frame();
  EXPECT_EQ(w.Counter(1002), "1/3");
  const std::string go = kPanel + "Game1002/goBtn";
  // The outcome is set ahead of the click because the click is what asks for the video.
  NextAdOutcome::Of(w.g.world).Set(AdOutcome::Closed);
  ASSERT_TRUE(ClickPath(w.g.player, go));
  w.g.player.Frames(3);
  EXPECT_EQ(w.Counter(1002), "1/3");
  // From one video the two passes lead to 2 and then 3. At 3 of 3 the entry is unlocked, so its
  // counter disappears instead of reading "3/3".
  for (const char* expected : {"2/3", "hidden"}) {
    NextAdOutcome::Of(w.g.world).Set(AdOutcome::Watched);
    ASSERT_TRUE(ClickPath(w.g.player, go));
    w.g.player.Frames(3);
    EXPECT_EQ(w.Counter(1002), expected);
  }
  EXPECT_EQ(w.watched()[1002], 3);
  EXPECT_NE(w.g.store().GetString("OtherGameData.txt", "").find("3"), std::string::npos);
  // The click after the last video did not start the game.
  EXPECT_EQ(w.g.world.Find("DrawLineCanvas"), nullptr);
}

TEST(MoreGames, AnUnlockedEntryLoadsItsSceneOverTheHiddenHubAndItsBackButtonReturns) {
  GamesWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  w.g.player.Frame();
  ASSERT_TRUE(ClickPath(w.g.player, kPanel + "Game1001/goBtn"));
  w.g.player.Seconds(1.5);
  ASSERT_NE(w.g.world.Find("DrawLineCanvas"), nullptr);
  // The hub's canvas is only switched off: it can still be reached through Hub() while the side
  // scene runs, and it is active again after the return.
  EXPECT_FALSE(Hub()->canvasTransform->gameObject().activeSelf());
  EXPECT_TRUE(GameStatic::isNeedChanceScene);
  ASSERT_TRUE(ClickPath(w.g.player, "DrawLineCanvas/back"));
  ASSERT_TRUE(RunToHub(w.g.player));
  EXPECT_FALSE(GameStatic::isNeedChanceScene);
  EXPECT_EQ(w.g.world.Find("DrawLineCanvas"), nullptr);
  EXPECT_TRUE(Hub()->canvasTransform->gameObject().activeSelf());
  // An entry without a scene does nothing.
  MoreGamePanel* again = Hub()->GetPanel<MoreGamePanel>("MoreGamePanel");
  again->EnterPanel();
  w.g.player.Frame();
  ASSERT_TRUE(ClickPath(w.g.player, kPanel + "Game1003/goBtn"));
  // The same wait that was enough for entry 1001's scene, so a missing canvas means nothing was
  // loaded and not that the check came too early.
  w.g.player.Seconds(1.5);
  EXPECT_EQ(w.g.world.Find("DrawLineCanvas"), nullptr);
}

TEST(MoreGames, UnderASideSceneTheRootKeepsItsTimersPauseAndQuitWithOnlyTheListenerAndInputOff) {
  GamesWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  w.g.player.Frame();
  ASSERT_TRUE(ClickPath(w.g.player, kPanel + "Game1001/goBtn"));
  w.g.player.Seconds(1.5);
  ASSERT_NE(w.g.world.Find("DrawLineCanvas"), nullptr);
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  // The root object has to stay active, as the timer, pause and quit checks below depend on it;
  // just its two components are turned off.
  EXPECT_TRUE(gm->gameObject().activeInHierarchy());
  EXPECT_FALSE(gm->audioListener->enabled());
  EXPECT_FALSE(gm->eventSystem->isActiveAndEnabled());
  // The side scene's own dispatcher takes the input.
  EXPECT_NE(engine::EventSystem::Current(w.g.world), gm->eventSystem.get());

  // The timer's callback writes to this local through a reference, so the timer has to fire before
  // the test ends. Half a second is ample for a delay of 0.2.
  bool ran = false;
  Singleton<TimerManager>::Instance().CreateTimer(0.2f, [&ran] { ran = true; });
  w.g.player.Seconds(0.5);
  EXPECT_TRUE(ran);
  // Time counted before the side scene, not saved yet: the background and the quit keep it.
  PlayerData& p = DataManager::Instance()->playerData;
  p.onelineTime = 30;
  w.g.world.SetApplicationPaused(true);
  // Reads and parses the store anew on each call, so the check after Quit sees what was written
  // last and not the value from the pause.
  auto stored = [&w] { return engine::json::FromJson<PlayerData>(w.g.store().GetString("PlayerData.txt", "")); };
  ASSERT_TRUE(stored());
  EXPECT_FLOAT_EQ(stored()->onelineTime, 30);
  // The game is resumed before the value becomes 45, which leaves the quit as the step that has to
  // store it.
  w.g.world.SetApplicationPaused(false);
  p.onelineTime = 45;
  w.g.world.Quit();
  EXPECT_FLOAT_EQ(stored()->onelineTime, 45);
}

TEST(MoreGames, BackFromASideSceneTheListenerAndTheInputAreOnAgain) {
  GamesWorld w;
  ASSERT_NE(w.panel, nullptr);
  w.panel->EnterPanel();
  w.g.player.Frame();
  ASSERT_TRUE(ClickPath(w.g.player, kPanel + "Game1001/goBtn"));
  w.g.player.Seconds(1.5);
  ASSERT_TRUE(ClickPath(w.g.player, "DrawLineCanvas/back"));
  ASSERT_TRUE(RunToHub(w.g.player));
  GameManager* gm = GameManager::Instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->audioListener->enabled());
  EXPECT_TRUE(gm->eventSystem->isActiveAndEnabled());
  // While the side scene ran, its own dispatcher was the current one. Comparing pointers shows
  // that the root's has taken over again, beyond merely being enabled.
  EXPECT_EQ(engine::EventSystem::Current(w.g.world), gm->eventSystem.get());
}

}  // namespace
