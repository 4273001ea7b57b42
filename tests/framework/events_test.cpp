/*
 * Checks the GameAction event slots: the order of calls, removal by handler or by token, changes
 * made while a raise is running, and subscriptions tied to the life of a component. Handlers write
 * a line into the list behind g_calls; a test raises a slot and compares the lines through Take,
 * which empties the list for the next step. The slots belong to GameAction and not to the fixture,
 * so a handler stays subscribed until something removes it. The last two tests raise all forty
 * slots through one helper and read the result from an EventRecorder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/GameAction.hpp"
#include "support/services_event_recorder.hpp"
#include "support/services_fixture.hpp"

namespace {

// Captureless lambdas, static functions and components have no pointer to the fixture, so they
// reach its list through this global. It is set only while an EventsTest exists; a handler that
// writes through it at any other time dereferences null.
std::vector<std::string>* g_calls = nullptr;

// A plain subscriber with two handlers of the same slot, so identity is (object, method).
class Listener {
 public:
  explicit Listener(std::string name) : name_(std::move(name)) {}
  void OnHit(int type, int64_t damage) { g_calls->push_back(name_ + ".OnHit " + std::to_string(type) + " " + std::to_string(damage)); }
  void OnOther(int, int64_t) { g_calls->push_back(name_ + ".OnOther"); }
  void OnRound() { g_calls->push_back(name_ + ".OnRound"); }

 private:
  std::string name_;
};

void StaticRound() { g_calls->push_back("StaticRound"); }

class EventsTest : public ServicesTest {
 protected:
  EventsTest() { g_calls = &calls; }
  // This body runs before calls is destroyed and before ServicesTest is torn down, so from here on
  // no handler that writes through g_calls may run.
  ~EventsTest() override { g_calls = nullptr; }
  // The exchange hands over the lines and leaves an empty list, so an expectation sees just the
  // calls made since the previous Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
  std::vector<std::string> calls;
  // Two objects of one class let a test vary the object while the method stays the same, and the
  // other way round.
  Listener a{"a"}, b{"b"};
};

// The lambda is added between the two member handlers, so a slot that kept each kind of handler in
// its own list would fail the order check.
TEST_F(EventsTest, RaiseCallsEveryKindOfHandlerInTheOrderAddedWithTheSameArguments) {
  GameAction::TranslateHit.Add(&a, &Listener::OnHit);
  GameAction::TranslateHit.Add([](int type, int64_t damage) { g_calls->push_back("lambda " + std::to_string(type) + " " + std::to_string(damage)); });
  GameAction::TranslateHit.Add(&b, &Listener::OnHit);
  GameAction::TranslateHit.Raise(3, -120);
  // The outer parentheses keep the commas inside the braces from splitting the macro's arguments;
  // a list with one element needs none.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnHit 3 -120", "lambda 3 -120", "b.OnHit 3 -120"}));
}

// With the list a, b, a, removing the last a leaves a, b. Removing the first would leave b, a, and
// removing both would leave b alone, so the second expectation tells the three apart.
TEST_F(EventsTest, SameHandlerAddedTwiceIsCalledTwiceAndRemoveTakesItsLastOccurrence) {
  GameAction::AddRound.Add(&a, &Listener::OnRound);
  GameAction::AddRound.Add(&b, &Listener::OnRound);
  GameAction::AddRound.Add(&a, &Listener::OnRound);
  GameAction::AddRound.Raise();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnRound", "b.OnRound", "a.OnRound"}));
  GameAction::AddRound.Remove(&a, &Listener::OnRound);
  GameAction::AddRound.Raise();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnRound", "b.OnRound"}));
}

TEST_F(EventsTest, RemovingAHandlerThatWasNeverAddedChangesNothing) {
  GameAction::TranslateHit.Add(&a, &Listener::OnHit);
  GameAction::TranslateHit.Remove(&a, &Listener::OnOther);  // same object, other method
  GameAction::TranslateHit.Remove(&b, &Listener::OnHit);    // same method, other object
  // No Add in this test returned this token, so it must match nothing, even though the slot holds
  // a handler.
  GameAction::TranslateHit.Remove(HandlerToken{999999});
  GameAction::AddRound.Remove(&StaticRound);
  GameAction::TranslateHit.Raise(1, 5);
  EXPECT_EQ(Take(), std::vector<std::string>{"a.OnHit 1 5"});
}

TEST_F(EventsTest, StaticAndLambdaHandlersAreRemovedByFunctionAndByToken) {
  GameAction::AddRound.Add(&StaticRound);
  // The lambda is not kept in a variable, so the token from Add is what identifies it for Remove.
  // StaticRound can simply be named again.
  HandlerToken token = GameAction::AddRound.Add([] { g_calls->push_back("lambda"); });
  GameAction::AddRound.Add([] { g_calls->push_back("kept"); });
  GameAction::AddRound.Remove(&StaticRound);
  GameAction::AddRound.Remove(token);
  GameAction::AddRound.Raise();
  EXPECT_EQ(Take(), std::vector<std::string>{"kept"});
}

// A raise calls the handlers that were in the slot when it began. In the first raise "first"
// removes b and adds StaticRound, yet b is still called and StaticRound waits. In the second raise
// "first" adds StaticRound once more, and that copy waits too, so a single StaticRound is seen.
TEST_F(EventsTest, HandlersAddedOrRemovedDuringARaiseCountFromTheNextRaise) {
  GameAction::AddRound.Add([this] {
    calls.push_back("first");
    GameAction::AddRound.Remove(&b, &Listener::OnRound);
    GameAction::AddRound.Add(&StaticRound);
  });
  GameAction::AddRound.Add(&b, &Listener::OnRound);
  GameAction::AddRound.Raise();
  EXPECT_EQ(Take(), (std::vector<std::string>{"first", "b.OnRound"}));
  GameAction::AddRound.Raise();
  EXPECT_EQ(Take(), (std::vector<std::string>{"first", "StaticRound"}));
}

// Like a merge hint: removes its own handler and its object when the battle begins.
class SelfRemovingHint : public engine::Component {
 public:
  void OnCreate() override { GameAction::BeginToBattle.Add(this, &SelfRemovingHint::Des); }
  void OnDestroy() override { GameAction::BeginToBattle.Remove(this, &SelfRemovingHint::Des); }
  void Des() {
    g_calls->push_back(gameObject().name() + ".Des");
    // Unsubscribing here means the next raise does not depend on when the object really dies. A
    // second removal from OnDestroy then finds nothing, which changes nothing.
    GameAction::BeginToBattle.Remove(this, &SelfRemovingHint::Des);
    gameObject().world().Destroy(&gameObject());
  }
};

// The listener stands behind two handlers that remove themselves. If a removal shifted the list
// under the running raise, hint2 or the listener would be skipped.
TEST_F(EventsTest, HandlerRemovingItselfDuringARaiseIsCalledOnceAndNotInTheNext) {
  world.CreateObject("hint1").AddComponent<SelfRemovingHint>();
  world.CreateObject("hint2").AddComponent<SelfRemovingHint>();
  GameAction::BeginToBattle.Add(&a, &Listener::OnRound);
  GameAction::BeginToBattle.Raise();
  EXPECT_EQ(Take(), (std::vector<std::string>{"hint1.Des", "hint2.Des", "a.OnRound"}));
  // Lets the destruction requested in Des take effect before the slot is raised again.
  player.Frame();
  GameAction::BeginToBattle.Raise();
  EXPECT_EQ(Take(), std::vector<std::string>{"a.OnRound"});
  // The size shows that the hints' entries have really left the slot and are not merely passed
  // over.
  EXPECT_EQ(GameAction::BeginToBattle.size(), 1u);
}

// Subscribes while enabled, as the board's cell pools do.
class EnabledSubscriber : public engine::Component {
 public:
  // Runs at each activation, so OnDisable must undo it each time; otherwise an object switched off
  // and on again would be called twice per raise.
  void OnEnable() override { GameAction::EndingDarg.Add(this, &EnabledSubscriber::Ending); }
  void OnDisable() override { GameAction::EndingDarg.Remove(this, &EnabledSubscriber::Ending); }
  void Ending() { g_calls->push_back("Ending"); }
};

TEST_F(EventsTest, SubscriptionAddedOnEnableLastsUntilDisableAndIsNotDoubledByReenabling) {
  engine::GameObject& go = world.CreateObject("pool");
  go.AddComponent<EnabledSubscriber>();
  go.SetActive(false);
  GameAction::EndingDarg.Raise();
  EXPECT_TRUE(Take().empty());
  go.SetActive(true);
  GameAction::EndingDarg.Raise();
  EXPECT_EQ(Take(), std::vector<std::string>{"Ending"});
  // Only OnDisable unsubscribes this component, so the empty slot shows that destroying an active
  // object disables its components as well.
  world.DestroyImmediate(&go);
  EXPECT_TRUE(GameAction::EndingDarg.empty());
}

// Has no matching Remove, so its handler is still subscribed when the object dies.
class ForgetfulSubscriber : public engine::Component {
 public:
  void OnCreate() override { GameAction::shellHide.Add(this, &ForgetfulSubscriber::Hide); }
  void Hide() { g_calls->push_back("Hide"); }
};

// The raise has to notice by itself that the target is gone. The test requires only that nothing
// is called, not that the entry leaves the slot.
TEST_F(EventsTest, DestroyedComponentThatNeverUnsubscribedIsSkippedNotCalled) {
  engine::GameObject& go = world.CreateObject("shell");
  go.AddComponent<ForgetfulSubscriber>();
  world.DestroyImmediate(&go);
  GameAction::shellHide.Raise();
  EXPECT_TRUE(Take().empty());
}

// The second pass clears the handler of a before adding b, so one call remains, not two.
TEST_F(EventsTest, ClearThenAddLeavesTheSlotWithTheNewHandlerAlone) {
  for (Listener* manager : {&a, &b}) {
    GameAction::AddRound.Clear();
    GameAction::AddRound.Add(manager, &Listener::OnRound);
  }
  GameAction::AddRound.Raise();
  EXPECT_EQ(Take(), std::vector<std::string>{"b.OnRound"});
}

// Raises each slot once, in the same order as the expected list in the recorder test. A new slot
// has to be added in both places.
void RaiseAllForty(engine::Transform* piece, engine::GameObject* tower) {
  // Null cells are enough, because the recorder reports just how many there are: "2 cells".
  std::vector<ZoneItem*> cells(2, nullptr);
  GameAction::ShowGreenItem.Raise(cells);
  GameAction::ShowRedItem.Raise(cells);
  GameAction::EndingDarg.Raise();
  GameAction::ItemReturnToPool.Raise(piece);
  GameAction::RefreshItemPool.Raise();
  GameAction::SuperRefreshItemPool.Raise();
  GameAction::BornGeZi.Raise();
  GameAction::EnterRoundGame.Raise();
  GameAction::RemoveItemPool.Raise(piece);
  GameAction::AddItemPool.Raise(nullptr);
  GameAction::UpTowerItemLevel.Raise(nullptr, 2);
  GameAction::SetTowerShowEffect.Raise(tower, false, nullptr);
  GameAction::BuffToTowers.Raise(nullptr);
  GameAction::PauseToBuilding.Raise();
  GameAction::BeginToBattle.Raise();
  GameAction::BeginToBattleOnlyWithBuff.Raise();
  GameAction::ShowBattleTowerDetailPlane.Raise(nullptr, nullptr);
  GameAction::LevelPasslockTower.Raise(3);
  GameAction::RemBuff.Raise();
  GameAction::AddRound.Raise();
  // This damage does not fit in 32 bits, so a slot or recorder that narrowed it would print
  // another number.
  GameAction::TranslateHit.Raise(7, -5000000000);
  GameAction::RefTime.Raise("03:04:05");
  GameAction::HideBaoZiEffet.Raise();
  GameAction::NewGuiteToBattle.Raise();
  GameAction::NewGuiteToBattleBuuton.Raise();
  GameAction::onlineReward.Raise();
  GameAction::refDailyCheck.Raise();
  GameAction::RefShopAndActivityPlane.Raise();
  GameAction::shellHide.Raise();
  GameAction::TurnsChanceIndex.Raise(4);
  GameAction::ShowOnLinePlaneRed.Raise(1);
  GameAction::RefSeverTime.Raise(engine::DateTime::FromCivil(2026, 3, 1, 8, 30, 0));
  GameAction::ShowSysTowerData.Raise(301);
  GameAction::ChancefreeAdCouponsIcon.Raise(0);
  GameAction::CreatSynTip.Raise(205);
  GameAction::ClearBornCount.Raise();
  GameAction::CameraShake.Raise();
  GameAction::SetCameraShake.Raise(0.5f, 2.0f);
  GameAction::OnTouch.Raise(true, 9);
  GameAction::DargMask.Raise(true);
}

TEST_F(EventsTest, RecorderSeesEachOfTheFortySlotsWithItsArgumentsInOrder) {
  engine::GameObject& tower = world.CreateObject("tower");
  EventRecorder recorder;
  recorder.WatchAll();
  RaiseAllForty(&tower.transform(), &tower);
  // The expected text comes from the same Describe the test relies on for objects, so this checks
  // which object was passed and not how it is printed.
  std::string piece = EventRecorder::Describe(&tower.transform());
  std::string towerObj = EventRecorder::Describe(&tower);
  EXPECT_EQ(recorder.Take(), (std::vector<std::string>{
                                 "ShowGreenItem(2 cells)", "ShowRedItem(2 cells)", "EndingDarg()",
                                 "ItemReturnToPool(" + piece + ")", "RefreshItemPool()", "SuperRefreshItemPool()",
                                 "BornGeZi()", "EnterRoundGame()", "RemoveItemPool(" + piece + ")", "AddItemPool(null)",
                                 "UpTowerItemLevel(null, 2)", "SetTowerShowEffect(" + towerObj + ", false, null)",
                                 "BuffToTowers(null)", "PauseToBuilding()", "BeginToBattle()", "BeginToBattleOnlyWithBuff()",
                                 "ShowBattleTowerDetailPlane(null, null)", "LevelPasslockTower(3)", "RemBuff()", "AddRound()",
                                 "TranslateHit(7, -5000000000)", "RefTime(\"03:04:05\")", "HideBaoZiEffet()",
                                 "NewGuiteToBattle()", "NewGuiteToBattleBuuton()", "onlineReward()", "refDailyCheck()",
                                 "RefShopAndActivityPlane()", "shellHide()", "TurnsChanceIndex(4)", "ShowOnLinePlaneRed(1)",
                                 "RefSeverTime(2026/3/1 8:30:00)",
                                 "ShowSysTowerData(301)", "ChancefreeAdCouponsIcon(0)", "CreatSynTip(205)",
                                 "ClearBornCount()", "CameraShake()", "SetCameraShake(0.5, 2)", "OnTouch(true, 9)",
                                 "DargMask(true)"}));
}

// Repeats the raises that the previous test saw recorded. An empty record therefore means that
// ResetAll removed the recorder's handlers from all the slots.
TEST_F(EventsTest, ResetAllEmptiesEverySlot) {
  EventRecorder recorder;
  recorder.WatchAll();
  GameAction::ResetAll();
  engine::GameObject& tower = world.CreateObject("tower");
  RaiseAllForty(&tower.transform(), &tower);
  EXPECT_TRUE(recorder.Emissions().empty());
}

}  // namespace
