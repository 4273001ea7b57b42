/*
 * Pins down the life cycle rules of the world: when callbacks run, when objects really vanish, how
 * routines resume, how scenes replace each other and in which order a frame does its work.
 * Components append short entries to a list as they are called, and the tests compare the whole
 * list, so a missing, extra or misplaced call shows up. The fixture supplies a new world and
 * player for each of its tests, and time advances only through the player's frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/resources.hpp"
#include "engine/world.hpp"

using namespace engine;

namespace {

// Points at the running fixture's trace and is null between tests. Note uses it without a check,
// so a Recorder callback may only run while a WorldTest is set up.
std::vector<std::string>* g_trace = nullptr;

void Note(const GameObject& go, const char* what) { g_trace->push_back(go.name() + ":" + what); }

// Covers the life cycle callbacks. The unnamed namespace keeps it apart from the class of the same
// name in the pointer tests.
class Recorder : public Component {
 public:
  void OnCreate() override { Note(gameObject(), "create"); }
  void OnEnable() override { Note(gameObject(), "enable"); }
  void OnStart() override { Note(gameObject(), "start"); }
  void OnUpdate() override { Note(gameObject(), "update"); }
  void OnDisable() override { Note(gameObject(), "disable"); }
  void OnDestroy() override { Note(gameObject(), "destroy"); }
  void OnApplicationPause(bool p) override { Note(gameObject(), p ? "pause" : "resume"); }
  void OnApplicationQuit() override { Note(gameObject(), "quit"); }
};

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  // Hands over the entries so far and leaves the trace empty, so each comparison sees only what
  // happened since the last call. Tests also call it to throw away entries from their own setup.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }

  // Declared before the world, so it is destroyed after it.
  std::vector<std::string> trace;
  World world;
  Player player{world};
};

TEST_F(WorldTest, AddComponentOnActiveObjectCreatesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
  GameObject& a = world.CreateObject("a");
  a.AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:create", "a:enable"}));
  // Start waits for the first frame and runs once: two frames give one start and two updates.
  player.Frame();
  player.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a:start", "a:update", "a:update"}));
}

TEST_F(WorldTest, InstantiateRunsCreationAfterTheWholeTreeIsBuiltParentFirstAndNeverStart) {
  // The builder adds components to objects that are active at that moment. If callbacks ran while
  // building, "off" would log a create before it is deactivated, and the trace below would show
  // it.
  world.resources().RegisterTemplate("Prefabs/Box", [](GameObject& root) {
    root.AddComponent<Recorder>();
    GameObject& child = root.world().CreateObject("kid", &root.transform());
    child.AddComponent<Recorder>();
    GameObject& off = root.world().CreateObject("off", &root.transform());
    off.AddComponent<Recorder>();
    off.SetActive(false);
  });
  GameObject* box = world.Instantiate(*world.resources().LoadTemplate("Prefabs/Box"));
  ASSERT_NE(box, nullptr);
  // The name is the last part of the template path with "(Clone)" added.
  EXPECT_EQ(box->name(), "Box(Clone)");
  EXPECT_EQ(Take(), (std::vector<std::string>{"Box(Clone):create", "Box(Clone):enable", "kid:create", "kid:enable"}));
  // The inactive child is created inside its first activation.
  box->transform().Find("off")->gameObject().SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"off:create", "off:enable"}));
}

// Factories and audio sources keep what they loaded; registering the path again must not pull
// it away from under them.
TEST_F(WorldTest, AssetsLoadedBeforeTheirPathIsRegisteredAgainStayUsable) {
  Resources& res = world.resources();
  // Serves as a probe for the life of the first template. The test holds one reference and the
  // stored builder another, so a count of 2 later means the builder is still alive, while 1 would
  // mean it was freed.
  auto firstBuild = std::make_shared<int>(0);
  res.RegisterTemplate("Prefabs/Tip",
                       [firstBuild](GameObject& root) { root.world().CreateObject("old", &root.transform()); });
  res.RegisterSprite("Pictures/coin");
  res.RegisterSpriteSheet("Pictures/Icons", {"gem"});
  res.RegisterClip("AudioSource/hit", 0.5f);
  res.RegisterRuntimeAnimatorController("Animator/run");
  // These are plain pointers, so nothing here keeps the assets alive. Their owner must keep the
  // old ones when the paths are registered again.
  const Template* tip = res.LoadTemplate("Prefabs/Tip");
  const Sprite* coin = res.LoadSprite("Pictures/coin");
  const Sprite* gem = res.LoadAllSprites("Pictures/Icons").front();
  const AudioClip* hit = res.LoadClip("AudioSource/hit");
  const RuntimeAnimatorController* run = res.LoadRuntimeAnimatorController("Animator/run");

  res.RegisterTemplate("Prefabs/Tip", [](GameObject& root) { root.world().CreateObject("new", &root.transform()); });
  res.RegisterSprite("Pictures/coin");
  res.RegisterSpriteSheet("Pictures/Icons", {"gem"});
  res.RegisterClip("AudioSource/hit", 2.0f);
  res.RegisterRuntimeAnimatorController("Animator/run");

  EXPECT_EQ(firstBuild.use_count(), 2) << "the first template was freed";
  // Building from the old pointer has to give the "old" child, which shows that the template was
  // neither freed nor overwritten in place.
  GameObject* copy = world.Instantiate(*tip);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->transform().Find("old"), nullptr);
  EXPECT_EQ(coin->name, "coin");
  EXPECT_EQ(gem->name, "gem");
  EXPECT_EQ(hit->length, 0.5f);
  EXPECT_EQ(run->name, "run");
  // New loads get what was registered last.
  EXPECT_NE(world.Instantiate(*res.LoadTemplate("Prefabs/Tip"))->transform().Find("new"), nullptr);
  EXPECT_EQ(res.LoadClip("AudioSource/hit")->length, 2.0f);
}

TEST_F(WorldTest, InactiveObjectsAndDisabledComponentsGetNoCallbacks) {
  GameObject& parent = world.CreateObject("p");
  GameObject& child = world.CreateObject("c", &parent.transform());
  parent.SetActive(false);
  // The child is active itself but its parent is not, so even create is held back until the parent
  // is switched on.
  auto& r = child.AddComponent<Recorder>();
  player.Frames(2);
  EXPECT_TRUE(Take().empty());
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:create", "c:enable"}));
  // Disabled before any frame has run with it active, so start has not happened yet. It is held
  // over and comes with the first frame after enabling, before the update.
  r.SetEnabled(false);
  player.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:disable"}));
  r.SetEnabled(true);
  player.Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"c:enable", "c:start", "c:update"}));
}

TEST_F(WorldTest, DestroyIsDeferredToFrameEndChildrenGoWithParentAndTwiceIsHarmless) {
  GameObject& parent = world.CreateObject("p");
  parent.AddComponent<Recorder>();
  GameObject& child = world.CreateObject("c", &parent.transform());
  child.AddComponent<Recorder>();
  player.Frame();
  // Drops the create, enable, start and update entries, so the later comparison begins with the
  // destruction.
  Take();
  Ref<GameObject> p(&parent), c(&child);
  world.Destroy(&parent);
  // A repeated request must not add a second pair of disable and destroy entries.
  world.Destroy(&parent);
  EXPECT_TRUE(p);  // still there until the frame ends
  player.Frame();
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_TRUE(p == nullptr);
  // Both objects still get their update in the final frame. After that the whole tree is disabled,
  // parent first, before any of it is destroyed.
  EXPECT_EQ(Take(), (std::vector<std::string>{"p:update", "c:update", "p:disable", "c:disable", "p:destroy",
                                              "c:destroy"}));
  world.Destroy(p.get());  // a null handle: nothing happens
  player.Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(WorldTest, DestroyAfterDelayAndImmediate) {
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  Ref<GameObject> ra(&a), rb(&b);
  world.Destroy(&a, 0.5f);
  world.DestroyImmediate(&b);
  EXPECT_FALSE(rb);
  EXPECT_EQ(world.Find("b"), nullptr);
  // With frames of 1/60 second, 29 of them come to about 0.483 seconds, short of the 0.5 second
  // delay, and the thirtieth reaches it.
  player.Frames(29);
  EXPECT_TRUE(ra);
  player.Frame();
  EXPECT_FALSE(ra);
}

TEST_F(WorldTest, FindGlobalSeesActiveObjectsOnlyAndChildPathsSeeAll) {
  GameObject& root = world.CreateObject("Canvas");
  GameObject& shake = world.CreateObject("ShakeParent", &root.transform());
  GameObject& path = world.CreateObject("MonsterPath", &shake.transform());
  // A bare name finds an object at any depth, and a path with slashes finds it from the root. Both
  // need the object to be active in the hierarchy.
  EXPECT_EQ(world.Find("MonsterPath"), &path);
  EXPECT_EQ(world.Find("Canvas/ShakeParent/MonsterPath"), &path);
  shake.SetActive(false);
  EXPECT_EQ(world.Find("MonsterPath"), nullptr);
  // A search from a transform goes by child links alone, so an inactive object on the way does not
  // hide the target.
  EXPECT_EQ(root.transform().Find("ShakeParent/MonsterPath"), &path.transform());
  EXPECT_EQ(root.transform().Find("ShakeParent/Nope"), nullptr);
}

TEST_F(WorldTest, TransformsComposeAndReparentKeepsWorldPositionOnRequest) {
  GameObject& a = world.CreateObject("a");
  a.transform().SetLocalPosition({100, 0});
  a.transform().SetLocalScale({2, 2, 1});
  a.transform().SetLocalEulerAngles({0, 0, 90});
  GameObject& b = world.CreateObject("b", &a.transform());
  b.transform().SetLocalPosition({10, 0});
  // The local point (10, 0) is scaled to (20, 0), turned by 90 degrees to (0, 20) and then moved
  // by (100, 0), which gives (100, 20).
  Vec3 w = b.transform().position();
  EXPECT_NEAR(w.x, 100, 1e-4);
  EXPECT_NEAR(w.y, 20, 1e-4);
  GameObject& c = world.CreateObject("c");
  c.transform().SetLocalPosition({-50, 5});
  // Keeping the world position under a parent at (-50, 5) turns the local position into (150, 15).
  // The next SetParent keeps those local values instead, which is where the 150 below comes from.
  b.transform().SetParent(&c.transform(), true);
  EXPECT_NEAR(b.transform().position().x, 100, 1e-3);
  EXPECT_NEAR(b.transform().position().y, 20, 1e-3);
  b.transform().SetParent(&a.transform(), false);
  EXPECT_NEAR(b.transform().localPosition().x, 150, 1e-3);  // local values kept
  EXPECT_EQ(b.transform().GetSiblingIndex(), 0);
}

TEST_F(WorldTest, SiblingOrderCanBeSetFirstLastAndByIndex) {
  GameObject& p = world.CreateObject("p");
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c", "d"}) kids.push_back(&world.CreateObject(n, &p.transform()));
  kids[0]->transform().SetAsLastSibling();
  kids[3]->transform().SetAsFirstSibling();
  // The index is past the end and counts as last. The order goes from abcd to bcda, then dbca, and
  // here to dbac.
  kids[2]->transform().SetSiblingIndex(10);
  std::string order;
  for (Transform* t : p.transform().children()) order += t->gameObject().name();
  EXPECT_EQ(order, "dbac");
}

TEST_F(WorldTest, ApplicationPauseAndQuitReachActiveComponentsOnly) {
  world.CreateObject("on").AddComponent<Recorder>();
  GameObject& off = world.CreateObject("off");
  off.AddComponent<Recorder>();
  off.SetActive(false);
  // Discards the creation entries of both objects and the disable of "off", leaving only the
  // application events to compare.
  Take();
  world.SetApplicationPaused(true);
  world.SetApplicationPaused(false);
  world.Quit();
  EXPECT_EQ(Take(), (std::vector<std::string>{"on:pause", "on:resume", "on:quit"}));
  EXPECT_TRUE(world.quitRequested());
}

// ---- routines ----

class Waiter : public Component {
 public:
  std::vector<std::string> steps;
  // Each step is tagged with the frame number in which it ran, so the test can check the moment of
  // each resume as well as the order.
  Routine Run() {
    steps.push_back("first@" + std::to_string(world().time().frameCount));
    co_await WaitNextFrame{};
    steps.push_back("next@" + std::to_string(world().time().frameCount));
    co_await WaitForSeconds{0.5};
    steps.push_back("secs@" + std::to_string(world().time().frameCount));
    co_await WaitEndOfFrame{};
    steps.push_back("eof@" + std::to_string(world().time().frameCount));
    // The condition reads a member through this, so it is only valid while the component exists.
    co_await WaitUntil{[this] { return flag; }};
    steps.push_back("until@" + std::to_string(world().time().frameCount));
  }
  World& world() const { return gameObject().world(); }
  bool flag = false;
};

TEST_F(WorldTest, RoutineRunsFirstStepAtOnceThenResumesOnEachWaitKind) {
  auto& w = world.CreateObject("w").AddComponent<Waiter>();
  RoutineId id = w.StartRoutine(w.Run());
  EXPECT_EQ(w.steps, (std::vector<std::string>{"first@0"}));
  // Frame 1 resumes the first wait. Half a second is 30 more frames, so the timed wait ends in
  // frame 31, and the end of frame wait is met within that same frame.
  player.Frames(31);
  w.flag = true;
  // The flag was set after frame 31, so the condition is first seen as true in frame 32. The extra
  // frame shows that the finished routine adds nothing more.
  player.Frames(2);
  EXPECT_EQ(w.steps, (std::vector<std::string>{"first@0", "next@1", "secs@31", "eof@31", "until@32"}));
  EXPECT_FALSE(world.IsRoutineRunning(id));
}

class EndOfFrameCounter : public Component {
 public:
  int resumes = 0;
  std::vector<uint64_t> frames;
  // Never returns, so it ends only when the engine stops it. It waits again right after each
  // resume, and that new wait must hold until the next frame, or the loop would spin inside a
  // single one.
  Routine Loop() {
    for (;;) {
      co_await WaitEndOfFrame{};
      ++resumes;
      frames.push_back(gameObject().world().time().frameCount);
    }
  }
};

TEST_F(WorldTest, EndOfFrameWaitResumesOncePerFrame) {
  auto& c = world.CreateObject("c").AddComponent<EndOfFrameCounter>();
  c.StartRoutine(c.Loop());
  player.Frames(3);
  EXPECT_EQ(c.frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST_F(WorldTest, RoutinesStopWhenObjectIsDeactivatedOrDestroyedAndRefuseToStartWhileInactive) {
  auto& c = world.CreateObject("c").AddComponent<EndOfFrameCounter>();
  c.StartRoutine(c.Loop());
  player.Frame();
  c.gameObject().SetActive(false);
  player.Frames(2);
  // The single resume comes from the frame before deactivation, and the two frames since then
  // added none.
  EXPECT_EQ(c.resumes, 1);
  c.gameObject().SetActive(true);
  player.Frame();
  EXPECT_EQ(c.resumes, 1);  // a stopped routine does not come back
  {
    // The capture lasts for this block only and lets the test read the warning that the refused
    // start logs.
    log::Capture cap;
    c.gameObject().SetActive(false);
    EXPECT_FALSE(c.StartRoutine(c.Loop()));
    EXPECT_TRUE(cap.Contains(log::Level::Warning, "routine not started"));
  }
  c.gameObject().SetActive(true);
  RoutineId again = c.StartRoutine(c.Loop());
  EXPECT_TRUE(world.IsRoutineRunning(again));
  world.Destroy(&c.gameObject());
  // The component is gone after this frame, so the check uses only the routine's id and no longer
  // touches c.
  player.Frame();
  EXPECT_FALSE(world.IsRoutineRunning(again));
}

class SelfDestroyer : public Component {
 public:
  Routine Run() {
    co_await WaitNextFrame{};
    // This destroys the component whose routine is running, so nothing after it may touch a
    // member. The next wait must give up control without ever coming back.
    gameObject().world().DestroyImmediate(&gameObject());
    co_await WaitNextFrame{};
    ADD_FAILURE() << "resumed after its object was destroyed";
  }
};

TEST_F(WorldTest, RoutineThatDestroysItsOwnObjectEndsCleanly) {
  auto& s = world.CreateObject("s").AddComponent<SelfDestroyer>();
  s.StartRoutine(s.Run());
  // The first frame resumes the routine and destroys the object. The other two give a wrong second
  // resume the chance to show itself.
  player.Frames(3);
  EXPECT_EQ(world.Find("s"), nullptr);
}

// ---- scenes ----

TEST_F(WorldTest, SingleLoadDestroysAllButPersistentObjectsBeforeBuildingAndNotifiesAfter) {
  world.RegisterScene(0, "Start", [](World& w) {
    w.CreateObject("keep").AddComponent<Recorder>();
    w.CreateObject("lose").AddComponent<Recorder>();
  });
  world.RegisterScene(1, "Main", [](World& w) { w.CreateObject("fresh").AddComponent<Recorder>(); });
  world.LoadSceneNow(0);
  // Marks "keep" to survive a single load, so it leaves no entries at all in the trace below.
  world.DontDestroyOnLoad(world.Find("keep"));
  Take();
  std::vector<std::string> changes;
  world.AddActiveSceneChanged([&](const SceneInfo& from, const SceneInfo& to) {
    changes.push_back(from.name + ">" + to.name);
    // Written to the same trace as the callbacks, which lets one comparison show that the notice
    // comes after the new scene's objects are created and enabled.
    trace.push_back("changed");
  });
  world.LoadScene(1);  // outside a frame: at once
  EXPECT_EQ(Take(), (std::vector<std::string>{"lose:disable", "lose:destroy", "fresh:create", "fresh:enable", "changed"}));
  EXPECT_EQ(changes, (std::vector<std::string>{"Start>Main"}));
  EXPECT_NE(world.Find("keep"), nullptr);
  EXPECT_EQ(world.activeScene().buildIndex, 1);
}

TEST_F(WorldTest, AdditiveLoadKeepsTheActiveScene) {
  world.RegisterScene(0, "Start", [](World& w) { w.CreateObject("a"); });
  world.RegisterScene(2, "Side", [](World& w) { w.CreateObject("b"); });
  world.LoadSceneNow(0);
  // Adds the second scene's objects beside the first one's, and the active scene is still "Start"
  // afterwards.
  world.LoadSceneNow(2, LoadSceneMode::Additive);
  EXPECT_NE(world.Find("a"), nullptr);
  EXPECT_NE(world.Find("b"), nullptr);
  EXPECT_EQ(world.activeScene().name, "Start");
}

// ---- frame order ----

class Order : public Component {
 public:
  // Callbacks, routines and the test's own systems all write to this one list, which makes their
  // relative order visible.
  std::vector<std::string>* out;
  explicit Order(std::vector<std::string>* o) : out(o) {}
  void OnStart() override { out->push_back("start"); }
  void OnUpdate() override { out->push_back("update"); }
  Routine Next() {
    for (;;) {
      co_await WaitNextFrame{};
      out->push_back("routine");
    }
  }
  Routine Eof() {
    for (;;) {
      co_await WaitEndOfFrame{};
      out->push_back("eof");
    }
  }
};

TEST_F(WorldTest, FrameRunsInputPhysicsStartsUpdatesRoutinesEndOfFrameThenDestroys) {
  std::vector<std::string> out;
  world.AddSystem(World::Phase::Physics, [&](World&) { out.push_back("physics"); });
  world.AddSystem(World::Phase::Late, [&](World&) { out.push_back("tweens"); });
  auto& o = world.CreateObject("o").AddComponent<Order>(&out);
  // Both routines stop at their first wait before they write anything, so each contributes one
  // entry in the frame that follows.
  o.StartRoutine(o.Next());
  o.StartRoutine(o.Eof());
  // Posted input is held until the next frame, where it runs ahead of physics.
  world.PostInput([&] { out.push_back("input"); });
  player.Frame();
  EXPECT_EQ(out, (std::vector<std::string>{"input", "physics", "start", "update", "routine", "tweens", "eof"}));
}

TEST(RefTest, HandleOfAnObjectFromAnEndedWorldReadsNull) {
  Ref<GameObject> r;
  {
    World w;
    r = &w.CreateObject("x");
    EXPECT_TRUE(r);
  }
  // Another world is alive when the handle is read, so it must not resolve to something there, nor
  // read null merely because no world exists.
  World next;
  EXPECT_FALSE(r);
}

}  // namespace

namespace {

// The system enlarges the list of its own phase while that phase is running. The additions must
// neither disturb the pass under way nor run in it.
TEST(WorldSystems, SystemAddedDuringItsPhaseJoinsFromTheNextFrame) {
  World world;
  Player player(world);
  std::vector<std::string> out;
  world.AddSystem(World::Phase::Late, [&](World& w) {
    out.push_back("first");
    // The size is 1 only during the first run, so the 64 systems are added once. The second frame
    // then brings one more "first" and 64 times "late", 66 entries in all.
    if (out.size() == 1)
      for (int i = 0; i < 64; ++i) w.AddSystem(World::Phase::Late, [&out](World&) { out.push_back("late"); });
  });
  player.Frame();
  EXPECT_EQ(out, (std::vector<std::string>{"first"}));
  player.Frame();
  EXPECT_EQ(out.size(), 2u + 64u);
}

}  // namespace
