/*
 * Drives the confirm pop-up through real clicks in a booted game and checks what its two questions
 * do: the start question, with a toggle that a yes stores, and the exit question, with its own
 * reports. A press plays a sound, answers the caller's callback at once and starts a close of 0.3
 * s, after which the pop-up is hidden but kept for the next show. PopWorld boots the game and
 * records the answers, both in a list and among the analytics events, so that one comparison fixes
 * their order. Later tests cover repeated shows, presses during the close, questions asked from a
 * callback, a scene reload and a broken template.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.hpp"
#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"
#include "framework/SceneStates.hpp"
#include "framework/UIFacade.hpp"
#include "menus/NormalPopPanel.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "support/GameFixture.hpp"
#include "support/recorded.hpp"
#include "support/ui_hub.hpp"
#include "support/ui_pointer.hpp"

using testing_support::ClickPath;
using testing_support::GameWorld;
using testing_support::Hub;
using testing_support::RunToHub;

namespace {

std::vector<std::string> EventNames() { return testing_support::SentEventNames(); }
// Plays of the clip at pitch 1.
int Plays(const char* clip) { return testing_support::ClipPlays(clip, 1.0f); }

// A click on this button serves as the probe for whether the hub takes touches. It has an effect
// of its own: it opens the power panel.
const std::string kHubButton = "Canvas/MainPlaneCopyWithQuillaroPlane(Clone)/topImage/Power/but_AddPower";
const std::string kPopUp = "Canvas/NormalPopPanel(Clone)";
const char* kStartQuestion = "存放处中还有美食，开战后不保留确定要开战吗？";
const char* kExitQuestion = "退出战斗将没有任何奖励及体力返还";
const char* kClick = "1按钮点击";
const char* kBack = "2所有返回或关闭按钮";
// Stands in for the saved player record, so any save shows.
const char* kUnsaved = "not saved since";

// The two ways in. ZanCun asks the start question and shows the toggle; Normal asks the exit
// question and hides it.
enum class Entry { ZanCun, Normal };

// Each test builds its own world, and the loops build one per round, so no answer, toggle or
// pop-up carries over. The callbacks from Recorder point back to this object, so it has to outlive
// any show that uses them.
struct PopWorld {
  GameWorld g;
  bool atHub = false;
  std::vector<std::string> answers;

  PopWorld() {
    g.Boot();
    atHub = RunToHub(g.player);
  }
  PlayerData& player() { return DataManager::Instance()->playerData; }
  std::string Saved() { return g.store().GetString("PlayerData.txt", ""); }
  // Overwrites only the stored text, not the player data in memory. The next save replaces it, so
  // finding it still there proves that nothing was saved since.
  void MarkUnsaved() { g.store().SetString("PlayerData.txt", kUnsaved); }

  // The callers' callback; each answer also lands in the analytics stream to show its order.
  NormalPopPanel::ClickCallback Recorder(std::string who = "") {
    return [this, who](bool yes) {
      std::string a = who + (yes ? "yes" : "no");
      answers.push_back(a);
      TDAnalyticsManager::instance().TrackEvent("answer " + a);
    };
  }
  void Show(Entry entry, NormalPopPanel::ClickCallback cb) {
    if (entry == Entry::ZanCun)
      NormalPopPanel::instance().ShowZanCunPanel(kStartQuestion, std::move(cb));
    else
      NormalPopPanel::instance().ShowNormalPanel(kExitQuestion, std::move(cb));
  }
  testing::AssertionResult Click(const std::string& name) { return ClickPath(g.player, kPopUp + "/PopBg/" + name); }
  // Null while the pop-up is hidden, although the object lives on. The helpers below go through
  // instance() instead, so they can also read the hidden one.
  engine::GameObject* Shown() { return g.world.Find(kPopUp); }
  engine::Toggle* Toggle() {
    engine::Transform* t = NormalPopPanel::instance().transform().Find("PopBg/toggle");
    return t ? t->gameObject().GetComponent<engine::Toggle>() : nullptr;
  }
  float BoxScale() { return NormalPopPanel::instance().transform().Find("PopBg")->localScale().x; }
  float Alpha() { return NormalPopPanel::instance().gameObject().GetComponent<engine::CanvasGroup>()->alpha; }
};

// One button pressed on one of the two questions, with the sound, the full list of events and the
// saving it must cause.
struct ButtonCase {
  const char* name;
  Entry entry;
  const char* button;
  bool toggleOn;
  const char* sound;
  std::vector<std::string> events;  // from the press on, the callback's answer included
  bool saves;                       // and stores the toggle into the flag
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class ConfirmPopupButtons : public testing::TestWithParam<ButtonCase> {};

// The order is fixed by comparing whole event lists, and the closing by looking at it 0.2 s and
// 0.35 s after the press.
TEST_P(ConfirmPopupButtons, SoundReportAnswerAndSaveInTheirOrderThenCloseAfterThreeTenths) {
  const ButtonCase& c = GetParam();
  PopWorld w;
  ASSERT_TRUE(w.atHub);
  // The opposite of what the toggle shows, so a store shows.
  w.player().CunFangPingBi = !c.toggleOn;
  w.Show(c.entry, w.Recorder());
  ASSERT_NE(w.Toggle(), nullptr);
  // Sets the toggle without its change callback, which also works on the exit question, where it
  // is hidden and can't be clicked.
  w.Toggle()->SetIsOnWithoutNotify(c.toggleOn);
  // The pop-up takes 0.3 s to grow, so after 0.35 s it stands at full size and the shrinking below
  // is measured from there.
  w.g.player.Seconds(0.35);
  const int clicks = Plays(kClick);
  const int backs = Plays(kBack);
  // Drops the events of booting and opening, so the list compared below starts with the press.
  TDAnalyticsManager::instance().sent.clear();
  w.MarkUnsaved();
  ASSERT_TRUE(w.Click(c.button));

  // No time has passed since the click, so the answer has to come with the press and not wait for
  // the close.
  EXPECT_EQ(EventNames(), c.events);
  EXPECT_EQ(Plays(kClick) - clicks, std::string(c.sound) == kClick ? 1 : 0);
  EXPECT_EQ(Plays(kBack) - backs, std::string(c.sound) == kBack ? 1 : 0);
  if (c.saves) {
    EXPECT_EQ(w.player().CunFangPingBi, c.toggleOn);
    // Looks in the stored text, since the flag in memory alone wouldn't show that it was saved.
    EXPECT_NE(w.Saved().find(std::string("\"CunFangPingBi\":") + (c.toggleOn ? "true" : "false")), std::string::npos);
  } else {
    EXPECT_EQ(w.player().CunFangPingBi, !c.toggleOn);
    EXPECT_EQ(w.Saved(), kUnsaved);
  }

  // Shrinking and fading, still in front and taking touches, until the scaling ends.
  w.g.player.Seconds(0.2);
  ASSERT_NE(w.Shown(), nullptr);
  EXPECT_LT(w.BoxScale(), 1);
  EXPECT_GT(w.BoxScale(), 0.5f);
  EXPECT_LT(w.Alpha(), 1);
  EXPECT_FALSE(ClickPath(w.g.player, kHubButton));
  w.g.player.Seconds(0.15);
  EXPECT_EQ(w.Shown(), nullptr);
  // The close leaves the pop-up at half size and fully clear, and the next show grows from there.
  EXPECT_FLOAT_EQ(w.BoxScale(), 0.5f);
  EXPECT_FLOAT_EQ(w.Alpha(), 0);
  // Counted again after the close, so that an answer given a second time when the animation ends
  // would show.
  EXPECT_EQ(w.answers.size(), 1u);
  if (!c.saves) {
    EXPECT_EQ(w.Saved(), kUnsaved);
  }
}

// Only a yes to the start question saves. On the exit question a yes reports nothing, a cancel
// reports after the answer, and the close button reports both before and after it. The close
// button is also the one with the back sound.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmPopupButtons,
    testing::Values(
        ButtonCase{"StartConfirmWithToggleOnStoresTrue", Entry::ZanCun, "SureBtn", true, kClick, {"answer yes"}, true},
        ButtonCase{"StartConfirmWithToggleOffStoresFalse", Entry::ZanCun, "SureBtn", false, kClick, {"answer yes"}, true},
        ButtonCase{"StartCancelNeitherStoresNorSaves", Entry::ZanCun, "CancelBtn", true, kClick, {"answer no"}, false},
        ButtonCase{"StartCloseNeitherStoresNorSaves", Entry::ZanCun, "CloseBtn", true, kBack, {"answer no"}, false},
        ButtonCase{"ExitConfirmReportsNothing", Entry::Normal, "SureBtn", true, kClick, {"answer yes"}, false},
        ButtonCase{"ExitCancelReportsAfterTheAnswer", Entry::Normal, "CancelBtn", false, kClick,
                   {"answer no", "UI_EC_Activity_Exit_Confirm_Close"}, false},
        ButtonCase{"ExitCloseReportsBeforeAndAfterTheAnswer", Entry::Normal, "CloseBtn", false, kBack,
                   {"UI_Battle_OneExit_Close", "answer no", "UI_EC_Activity_Exit_Confirm_Close"}, false}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// The callback reads the store while it is being called, so the save has to come before the
// answer. A caller that leaves the scene on a yes can then rely on the choice being kept.
TEST(ConfirmPopup, TheStartConfirmHasSavedTheChoiceWhenTheCallerHearsTheAnswer) {
  PopWorld w;
  ASSERT_TRUE(w.atHub);
  bool savedFirst = false;
  w.Show(Entry::ZanCun, [&](bool) { savedFirst = w.Saved().find("\"CunFangPingBi\":true") != std::string::npos; });
  ASSERT_TRUE(w.Click("toggle"));
  // Placed after the toggle click, so only a save made by the confirm button can satisfy the
  // check.
  w.MarkUnsaved();
  ASSERT_TRUE(w.Click("SureBtn"));
  EXPECT_TRUE(savedFirst);
}

TEST(ConfirmPopup, OpensInFrontOfEveryPanelWithTheQuestionAndBlocksTheHubBelow) {
  PopWorld w;
  ASSERT_TRUE(w.atHub);
  // Creates the pop-up early, so that the power panel opened next comes after it on the canvas.
  // The show then has to move it to the front to pass.
  NormalPopPanel::instance();
  ASSERT_TRUE(ClickPath(w.g.player, kHubButton));  // the power pop-up, made after it, over the hub
  TDAnalyticsManager::instance().sent.clear();
  w.Show(Entry::Normal, w.Recorder());
  EXPECT_EQ(EventNames(), std::vector<std::string>{"UI_Battle_OneExit_Open"});
  engine::Transform& canvas = *Hub()->canvasTransform;
  ASSERT_NE(w.Shown(), nullptr);
  // On a canvas the last child is drawn on top and is first to take touches.
  EXPECT_EQ(w.Shown()->transform().GetSiblingIndex(), canvas.childCount() - 1);
  EXPECT_EQ(w.Shown()->transform().Find("PopBg/des")->gameObject().GetComponent<engine::Text>()->text, kExitQuestion);
  EXPECT_FALSE(w.Shown()->transform().Find("PopBg/toggle")->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(w.Alpha(), 0);
  w.g.player.Seconds(0.35);
  EXPECT_FLOAT_EQ(w.Alpha(), 1);
  // Both layers beneath are tried, the power panel and the hub. A pop-up that covered only one of
  // them would let a click through.
  EXPECT_FALSE(ClickPath(w.g.player, "Canvas/PowerPanel(Clone)/parent/Close"));
  EXPECT_FALSE(ClickPath(w.g.player, kHubButton));

  ASSERT_TRUE(w.Click("CancelBtn"));
  w.g.player.Seconds(0.35);
  // Once the pop-up is hidden the panel under it takes clicks again, so the close leaves no block
  // behind.
  EXPECT_TRUE(ClickPath(w.g.player, "Canvas/PowerPanel(Clone)/parent/Close"));

  // The start question reports no opening and shows the toggle.
  TDAnalyticsManager::instance().sent.clear();
  w.Show(Entry::ZanCun, w.Recorder());
  EXPECT_TRUE(EventNames().empty());
  EXPECT_EQ(w.Shown()->transform().Find("PopBg/des")->gameObject().GetComponent<engine::Text>()->text, kStartQuestion);
  EXPECT_TRUE(w.Toggle()->gameObject().activeSelf());
}

// A new show replaces the waiting callback, and the replaced one gets no answer at all, not even a
// no. The third show makes sure that an answered callback isn't called again.
TEST(ConfirmPopup, ASecondShowWithoutAPressAnswersOnlyTheSecondCallback) {
  for (Entry second : {Entry::ZanCun, Entry::Normal}) {
    SCOPED_TRACE(second == Entry::ZanCun ? "then the start question" : "then the exit question");
    PopWorld w;
    ASSERT_TRUE(w.atHub);
    w.Show(Entry::ZanCun, w.Recorder("first "));
    w.Show(second, w.Recorder("second "));
    ASSERT_TRUE(w.Click("SureBtn"));
    w.g.player.Seconds(0.35);
    w.Show(second, w.Recorder("third "));
    ASSERT_TRUE(w.Click("CloseBtn"));
    EXPECT_EQ(w.answers, (std::vector<std::string>{"second yes", "third no"}));
  }
}

// Runs all six pairs of question and button with no callback set. The pop-up has to check for that
// before it answers, and still close and free the hub.
TEST(ConfirmPopup, AnEmptyCallbackStillClosesOnEveryButton) {
  for (Entry entry : {Entry::ZanCun, Entry::Normal})
    for (const char* button : {"SureBtn", "CancelBtn", "CloseBtn"}) {
      SCOPED_TRACE(std::string(entry == Entry::ZanCun ? "start " : "exit ") + button);
      PopWorld w;
      ASSERT_TRUE(w.atHub);
      w.Show(entry, nullptr);
      ASSERT_TRUE(w.Click(button));
      w.g.player.Seconds(0.35);
      EXPECT_EQ(w.Shown(), nullptr);
      EXPECT_TRUE(ClickPath(w.g.player, kHubButton));
    }
}

// During the close the buttons still take the clicks, which is why these are asserted to land, but
// a press then must give no answer, event, sound or save.
TEST(ConfirmPopup, PressesDuringTheCloseAreIgnoredAndTheNextShowTakesThemAgain) {
  for (Entry entry : {Entry::ZanCun, Entry::Normal}) {
    SCOPED_TRACE(entry == Entry::ZanCun ? "start" : "exit");
    PopWorld w;
    ASSERT_TRUE(w.atHub);
    w.Show(entry, w.Recorder());
    ASSERT_TRUE(w.Click("SureBtn"));
    w.g.player.Seconds(0.1);
    const int clicks = Plays(kClick);
    const int backs = Plays(kBack);
    TDAnalyticsManager::instance().sent.clear();
    w.MarkUnsaved();
    for (const char* button : {"SureBtn", "CancelBtn", "CloseBtn"}) ASSERT_TRUE(w.Click(button));
    EXPECT_EQ(w.answers, std::vector<std::string>{"yes"});
    EXPECT_TRUE(EventNames().empty());
    EXPECT_EQ(Plays(kClick), clicks);
    EXPECT_EQ(Plays(kBack), backs);
    EXPECT_EQ(w.Saved(), kUnsaved);
    // Still hidden on time.
    w.g.player.Seconds(0.2);
    // 0.1 s and 0.2 s make up the 0.3 s of the first press, so the ignored presses must not have
    // started the close afresh.
    EXPECT_EQ(w.Shown(), nullptr);

    w.Show(entry, w.Recorder());
    ASSERT_TRUE(w.Click("CancelBtn"));
    // The block on presses has to be lifted by the next show, or the pop-up would stay open for
    // good.
    EXPECT_EQ(w.answers, (std::vector<std::string>{"yes", "no"}));
  }
}

// Between shows the pop-up keeps its toggle, even when the question was cancelled and nothing was
// stored. Only a yes to the start question copies it into the player data.
TEST(ConfirmPopup, ReopensGrowingFromHalfSizeAndKeepsTheToggleAsLastShown) {
  PopWorld w;
  ASSERT_TRUE(w.atHub);
  w.Show(Entry::ZanCun, w.Recorder());
  EXPECT_FALSE(w.Toggle()->isOn());
  ASSERT_TRUE(w.Click("toggle"));
  ASSERT_TRUE(w.Click("CancelBtn"));
  w.g.player.Seconds(0.35);
  ASSERT_FLOAT_EQ(w.BoxScale(), 0.5f);

  // The exit question hides the toggle but does not reset it.
  w.Show(Entry::Normal, w.Recorder());
  w.g.player.Seconds(0.15);
  // Halfway through the 0.3 s the box must be between half and full size, which shows that it
  // grows and doesn't jump.
  EXPECT_GT(w.BoxScale(), 0.5f);
  EXPECT_LT(w.BoxScale(), 1);
  w.g.player.Seconds(0.2);
  EXPECT_FLOAT_EQ(w.BoxScale(), 1);
  ASSERT_TRUE(w.Click("CloseBtn"));
  w.g.player.Seconds(0.35);

  w.Show(Entry::ZanCun, w.Recorder());
  EXPECT_TRUE(w.Toggle()->isOn());
  ASSERT_TRUE(w.Click("SureBtn"));
  EXPECT_TRUE(w.player().CunFangPingBi);
}

// The callback runs inside the press, before the close has started to run. The question it opens
// must not be hidden when the first one's close would have ended.
TEST(ConfirmPopup, AQuestionAskedFromTheCallbackStaysOpen) {
  for (Entry entry : {Entry::ZanCun, Entry::Normal}) {
    SCOPED_TRACE(entry == Entry::ZanCun ? "start" : "exit");
    PopWorld w;
    ASSERT_TRUE(w.atHub);
    w.Show(entry, [&](bool) { w.Show(Entry::Normal, w.Recorder("again ")); });
    ASSERT_TRUE(w.Click("SureBtn"));
    // Longer than the 0.3 s of a close, so one that was still running would have hidden the pop-up
    // by now.
    w.g.player.Seconds(0.5);
    ASSERT_NE(w.Shown(), nullptr);
    EXPECT_FLOAT_EQ(w.BoxScale(), 1);
    EXPECT_FLOAT_EQ(w.Alpha(), 1);
    ASSERT_TRUE(w.Click("CancelBtn"));
    // The first callback records nothing, so the only answer is the one to the second question.
    EXPECT_EQ(w.answers, std::vector<std::string>{"again no"});
  }
}

TEST(ConfirmPopup, AfterLeavingByTheExitQuestionTheNextUseBuildsAFreshPopUp) {
  PopWorld w;
  ASSERT_TRUE(w.atHub);
  w.Show(Entry::ZanCun, w.Recorder());
  ASSERT_TRUE(w.Click("toggle"));
  ASSERT_TRUE(w.Click("CancelBtn"));
  w.g.player.Seconds(0.35);
  // This reference turns false once the object is destroyed, which tells a real rebuild from the
  // old pop-up being hidden and shown again.
  engine::Ref<engine::GameObject> old(&NormalPopPanel::instance().gameObject());

  // The battle screen's exit: a yes goes back to the menus, reloading the main scene.
  w.Show(Entry::Normal, [&](bool yes) {
    if (yes) Hub()->ChangeSceneState(std::make_unique<MainSceneState>(Hub()));
  });
  ASSERT_TRUE(w.Click("SureBtn"));
  ASSERT_TRUE(RunToHub(w.g.player));
  EXPECT_FALSE(old);
  // The static pointer has to be cleared with the scene. Otherwise the next use would take the
  // destroyed pop-up for a living one.
  EXPECT_EQ(NormalPopPanel::m_instace, nullptr);

  w.Show(Entry::ZanCun, w.Recorder());
  EXPECT_FALSE(w.Toggle()->isOn());
  // A fresh pop-up stands at full size on its first show; the half size comes only from an earlier
  // close.
  EXPECT_FLOAT_EQ(w.BoxScale(), 1);
  int copies = 0;
  for (engine::Transform* c : Hub()->canvasTransform->children())
    copies += c->gameObject().name() == "NormalPopPanel(Clone)";
  EXPECT_EQ(copies, 1);
  const int clicks = Plays(kClick);
  ASSERT_TRUE(w.Click("SureBtn"));
  // Exactly one more sound, so the button of the new pop-up is wired once and nothing of the old
  // one answers too.
  EXPECT_EQ(Plays(kClick), clicks + 1);
  // The "no" is from the cancel before the reload. The exit question's callback records nothing,
  // so it leaves no entry between the two.
  EXPECT_EQ(w.answers, (std::vector<std::string>{"no", "yes"}));
  EXPECT_FALSE(w.player().CunFangPingBi);
}

TEST(ConfirmPopup, ATemplateWithoutThePopUpIsLoggedAndEveryQuestionIsAnsweredNo) {
  PopWorld w;
  ASSERT_TRUE(w.atHub);
  // Replaces the template with an empty one. This has to come before the first show, because a
  // pop-up already built would be used as it is.
  w.g.world.resources().RegisterTemplate("Prefabs/UIPanel/NormalPopPanel", [](engine::GameObject&) {});
  engine::log::Capture cap;
  w.player().CunFangPingBi = false;
  w.Show(Entry::ZanCun, w.Recorder());
  w.Show(Entry::Normal, w.Recorder());
  // With no pop-up to ask, the caller gets its no at once and isn't left waiting, and no battle is
  // started or left by mistake.
  EXPECT_EQ(w.answers, (std::vector<std::string>{"no", "no"}));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "gave no pop-up"));
  EXPECT_FALSE(w.player().CunFangPingBi);
  // The failed tries must leave nothing over the hub that would take its touches.
  EXPECT_TRUE(ClickPath(w.g.player, kHubButton));
}

}  // namespace
