/*
 * Places circle colliders in a world, steps whole frames and compares the trigger reports as
 * ordered lines of text. The Contacts handler on each circle writes to the trace that g_trace
 * points at, which the fixture sets before a test and clears after it. Step runs one frame, drops
 * the update lines and empties the trace, so an expectation covers the contacts of its own frame.
 * Contacts carry over from frame to frame (enter, then stay, then exit), so the order of moves and
 * Step calls matters.
 */
#include "engine/physics2d.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

using namespace engine;
using Trace = std::vector<std::string>;

namespace {

// Contacts is added without constructor arguments, so it reaches the running test's trace through
// this pointer. Note does not check for null: no frame may run outside SetUp and TearDown.
Trace* g_trace = nullptr;

// Writes "self kind other" for every report, and runs an optional action on enter.
class Contacts : public Component, public TriggerHandler2D {
 public:
  void OnTriggerEnter2D(Collider2D& other) override {
    Note("enter", other);
    // Runs after the line is noted, so a report stays in the trace even when the action destroys
    // or deactivates one of the two sides.
    if (onEnter) onEnter(other);
  }
  void OnTriggerStay2D(Collider2D& other) override { Note("stay", other); }
  void OnTriggerExit2D(Collider2D& other) override { Note("exit", other); }
  // Updates go into the same trace so that their order against the contacts can be compared; Step
  // filters them out again.
  void OnUpdate() override { g_trace->push_back(gameObject().name() + " update"); }
  std::function<void(Collider2D&)> onEnter;

 private:
  void Note(const char* kind, Collider2D& other) {
    g_trace->push_back(gameObject().name() + " " + kind + " " + other.gameObject().name());
  }
};

class Physics2DTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }

  // Gives each object a handler and a collider together, so both sides of a pair can report. The
  // result is the collider; tests reach the handler through its gameObject().
  CircleCollider2D& Circle(const std::string& name, Vec3 at, float radius, bool trigger, Transform* parent = nullptr) {
    GameObject& go = world.CreateObject(name, parent);
    go.transform().SetPosition(at);
    go.AddComponent<Contacts>();
    auto& c = go.AddComponent<CircleCollider2D>();
    c.radius = radius;
    c.isTrigger = trigger;
    return c;
  }
  // Steps one frame and returns what the contact handlers heard in it (updates left out).
  Trace Step() {
    player.Frame();
    Trace heard;
    for (auto& line : trace)
      if (line.find(" update") == std::string::npos) heard.push_back(line);
    // Without this the next Step would return these lines again. Calling player.Frame() directly
    // leaves them in the trace.
    trace.clear();
    return heard;
  }

  // Order matters: the player is built from the world, and members are destroyed in reverse, so
  // the trace outlives the world whose handlers write to it.
  Trace trace;
  World world;
  Player player{world};
};

// The radii add up to 15: nothing at distance 100, an enter at 14, an exit at 15.01. "monster" is
// created first, so its side reports first.
TEST_F(Physics2DTest, EnterOnceThenStayEveryStepThenExitBothSidesOlderFirst) {
  auto& monster = Circle("monster", {0, 0}, 10, true);
  auto& shot = Circle("shot", {100, 0}, 5, false);
  EXPECT_EQ(Step(), Trace{});
  shot.transform().SetPosition({14, 0});  // moved by its transform, as projectiles are
  EXPECT_EQ(Step(), (Trace{"monster enter shot", "shot enter monster"}));
  EXPECT_EQ(Step(), (Trace{"monster stay shot", "shot stay monster"}));
  EXPECT_EQ(Step(), (Trace{"monster stay shot", "shot stay monster"}));
  shot.transform().SetPosition({15.01f, 0});
  EXPECT_EQ(Step(), (Trace{"monster exit shot", "shot exit monster"}));
  EXPECT_EQ(Step(), Trace{});
  (void)monster;
}

TEST_F(Physics2DTest, ContactsAreReportedBeforeTheFramesUpdates) {
  Circle("cloud", {0, 0}, 10, true);
  Circle("monster", {0, 0}, 10, false);
  player.Frame();  // starts both; the first step already sees the overlap
  // Compares the raw trace rather than Step's result, because Step would remove the update lines
  // whose place is being tested.
  EXPECT_EQ(trace, (Trace{"cloud enter monster", "monster enter cloud", "cloud update", "monster update"}));
}

// The boss has radius 10 and the duck 5, so a case touches when the distance is at most the boss's
// effective radius plus 5, plus any shift from the offset.
struct ReachCase {
  const char* name;
  Vec3 scale;        // of the collider's object
  Vec3 parentScale;  // of its parent
  Vec3 offset;
  float distance;    // between the two objects' centres
  bool touches;
};

class Physics2DReachTest : public Physics2DTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Physics2DReachTest, EffectiveRadiusFollowsTheLargerLossyScaleAxis) {
  const ReachCase& c = GetParam();
  GameObject& parent = world.CreateObject("parent");
  parent.transform().SetLocalScale(c.parentScale);
  auto& boss = Circle("boss", {0, 0}, 10, true, &parent.transform());
  boss.transform().SetLocalScale(c.scale);
  boss.offset = c.offset;
  Circle("duck", {c.distance, 0}, 5, false);
  Trace heard = Step();
  // The boss is a trigger, so an overlap must leave at least one line and an empty trace means the
  // circles are apart.
  EXPECT_EQ(!heard.empty(), c.touches) << c.name << ": effective radius " << boss.EffectiveRadius();
}

// Worked reaches: scale {1, 3} gives 10 x 3 + 5 = 35, so 34.9 touches. Scale -2 counts as 2,
// giving 25. A z scale of 5 leaves the reach at 15, so 15.5 misses. An offset of 10 at scale 2
// moves the centre to 20, and 20 + 20 + 5 = 45, so 44.9 touches.
INSTANTIATE_TEST_SUITE_P(
    Cases, Physics2DReachTest,
    ::testing::Values(ReachCase{"touching circles overlap", {1, 1, 1}, {1, 1, 1}, {}, 15, true},
                      ReachCase{"just apart", {1, 1, 1}, {1, 1, 1}, {}, 15.01f, false},
                      ReachCase{"scale 2 doubles the reach", {2, 2, 1}, {1, 1, 1}, {}, 24.9f, true},
                      ReachCase{"but no further", {2, 2, 1}, {1, 1, 1}, {}, 25.1f, false},
                      ReachCase{"larger axis wins", {1, 3, 1}, {1, 1, 1}, {}, 34.9f, true},
                      ReachCase{"parent scale counts", {1, 1, 1}, {2, 2, 1}, {}, 24.9f, true},
                      ReachCase{"mirrored scale keeps the size", {-2, 2, 1}, {1, 1, 1}, {}, 24.9f, true},
                      ReachCase{"z scale is ignored", {1, 1, 5}, {1, 1, 1}, {}, 15.5f, false},
                      ReachCase{"offset scales with the object", {2, 2, 1}, {1, 1, 1}, {10, 0, 0}, 44.9f, true}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "just
      // apart" becomes "just_apart". Two case names must not become equal this way.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Distance 0 against a radius sum of 0: the overlap test has to include equality.
TEST_F(Physics2DTest, ACircleOnAnothersCentreOverlapsEvenWithZeroRadius) {
  Circle("monster", {3, 4}, 0, true);
  Circle("shot", {3, 4}, 0, false);
  EXPECT_EQ(Step(), (Trace{"monster enter shot", "shot enter monster"}));
}

// "a" and "b" overlap but neither is a trigger. "c" is a trigger overlapping a second collider on
// its own object, and stands at 500 so that it cannot reach the other two.
TEST_F(Physics2DTest, NoContactWithoutATriggerOrWithinOneObject) {
  Circle("a", {0, 0}, 10, false);
  Circle("b", {1, 0}, 10, false);
  auto& self = Circle("c", {500, 0}, 10, true);
  auto& second = self.gameObject().AddComponent<CircleCollider2D>();
  second.radius = 10;
  EXPECT_EQ(Step(), Trace{});
}

TEST_F(Physics2DTest, OnlyActiveObjectsEnabledCollidersAndEnabledHandlersTakePart) {
  auto& monster = Circle("monster", {0, 0}, 10, true);
  auto& parked = Circle("parked", {0, 0}, 10, false);
  parked.gameObject().SetActive(false);
  auto& off = Circle("off", {0, 0}, 10, false);
  off.SetEnabled(false);
  auto& deaf = Circle("deaf", {0, 0}, 10, false);
  // Switches off the handler and not the collider: the pair still exists and "monster" hears of
  // it, but "deaf" reports nothing.
  deaf.gameObject().GetComponent<Contacts>()->SetEnabled(false);
  EXPECT_EQ(Step(), (Trace{"monster enter deaf"}));
  parked.gameObject().SetActive(true);
  // "parked" came to life (was made active) before "deaf", so its pair goes first.
  EXPECT_EQ(Step(), (Trace{"monster enter parked", "parked enter monster", "monster stay deaf"}));
  (void)monster;
}

TEST_F(Physics2DTest, DeactivatingASideEndsTheContactAndReactivatingStartsANewOne) {
  Circle("monster", {0, 0}, 10, true);
  auto& shot = Circle("shot", {0, 0}, 5, false);
  Step();
  // The circles still overlap in space, so the exit comes from the change of activity alone.
  shot.gameObject().SetActive(false);
  EXPECT_EQ(Step(), (Trace{"monster exit shot"}));  // the inactive side hears nothing
  EXPECT_EQ(Step(), Trace{});
  shot.gameObject().SetActive(true);
  EXPECT_EQ(Step(), (Trace{"monster enter shot", "shot enter monster"}));
  // Handed back and reused between two steps, still in place: the old contact ends, a new one starts.
  shot.gameObject().SetActive(false);
  // At the next step both sides look just as they did at the last one. Comparing overlaps alone
  // would give a stay, so the engine has to notice that the shot was inactive in between.
  shot.gameObject().SetActive(true);
  EXPECT_EQ(Step(), (Trace{"monster exit shot", "shot exit monster", "monster enter shot", "shot enter monster"}));
  // The shot's object and handler remain active here, yet a side whose collider is disabled hears
  // no exit either.
  shot.SetEnabled(false);
  EXPECT_EQ(Step(), (Trace{"monster exit shot"}));
}

TEST_F(Physics2DTest, ADestroyedSideEndsTheContactWithoutAnExit) {
  auto& monster = Circle("monster", {0, 0}, 10, true);
  auto& shot = Circle("shot", {0, 0}, 5, false);
  Step();
  world.Destroy(&shot.gameObject());
  EXPECT_EQ(Step(), (Trace{"monster stay shot", "shot stay monster"}));  // destroyed at the frame's end
  EXPECT_EQ(Step(), Trace{});
  // An empty trace alone would not show that the pair was forgotten; the count does.
  EXPECT_EQ(world.Service<Physics2D>().contactCount(), 0);
  (void)monster;
}

// "shot" is the oldest, so it hears of "first" before anything else. Its action makes it inactive,
// which drops the answering report to "first" and both reports of the pair with "second".
TEST_F(Physics2DTest, AHandlerThatHandsItsShotBackStopsItsOtherReportsInThatStep) {
  auto& shot = Circle("shot", {0, 0}, 5, true);
  Circle("first", {1, 0}, 10, false);
  Circle("second", {-1, 0}, 10, false);
  shot.gameObject().GetComponent<Contacts>()->onEnter = [&](Collider2D&) { shot.gameObject().SetActive(false); };
  EXPECT_EQ(Step(), (Trace{"shot enter first"}));
  EXPECT_EQ(Step(), Trace{});  // the shot heard no exit: it is inactive; "first" never heard an enter
}

TEST_F(Physics2DTest, HandlersMayDestroyAtOnceAndAddCollidersDuringTheStep) {
  auto& cloud = Circle("cloud", {0, 0}, 50, true);
  auto& victim = Circle("victim", {10, 0}, 5, false);
  Circle("bystander", {-10, 0}, 5, false);
  // Set only inside the handler, so the assertion after the step also shows that the branch ran.
  Ref<GameObject> spawned;
  cloud.gameObject().GetComponent<Contacts>()->onEnter = [&](Collider2D& other) {
    if (&other == &victim) {
      world.DestroyImmediate(&victim.gameObject());
      spawned = &Circle("spawned", {0, 0}, 5, false).gameObject();
    }
  };
  // The victim's own enter is missing because it was destroyed before its turn, while the
  // following pair still reports. "spawned" overlaps the cloud already but takes part only from
  // the next step.
  EXPECT_EQ(Step(), (Trace{"cloud enter victim", "cloud enter bystander", "bystander enter cloud"}));
  ASSERT_TRUE(spawned);
  EXPECT_EQ(Step(), (Trace{"cloud stay bystander", "bystander stay cloud", "cloud enter spawned", "spawned enter cloud"}));
}

// 0.25 s a frame at time scale 2 gives a step of 0.5 s. A second player is used because the
// fixture's one has its own frame time.
TEST_F(Physics2DTest, StepTimeIsTheFramesScaledDelta) {
  world.time().timeScale = 2;
  Circle("cloud", {0, 0}, 10, true);
  Player slow(world, 0.25f);
  slow.Frame();
  EXPECT_FLOAT_EQ(world.Service<Physics2D>().deltaTime(), 0.5f);
}

TEST_F(Physics2DTest, ACollidersPositionFollowsItsParent) {
  GameObject& look = world.CreateObject("look");
  Circle("monster", {0, 0}, 10, true, &look.transform());
  Circle("shot", {100, 0}, 5, false);
  EXPECT_EQ(Step(), Trace{});
  // Only the parent moves. The monster goes along to 95, which is 5 from the shot and within the
  // reach of 15.
  look.transform().SetPosition({95, 0});
  EXPECT_EQ(Step(), (Trace{"monster enter shot", "shot enter monster"}));
}

TEST_F(Physics2DTest, AColliderWithoutAFinitePositionIsLoggedAndTouchesNothing) {
  // Must exist before the step, as the warning is logged while the frame runs.
  log::Capture cap;
  Circle("monster", {0, 0}, 10, true);
  auto& lost = Circle("lost", {0, 0}, 10, false);
  // Both circles started on the same spot, so it is the NaN alone that keeps them from touching.
  lost.transform().SetPosition({std::nanf(""), 0});
  EXPECT_EQ(Step(), Trace{});
  EXPECT_TRUE(cap.Contains(log::Level::Warning, "lost"));
}

}  // namespace
