/*
 * Runs timers frame by frame and checks in which frame they fire, then checks the object pools
 * they are drawn from and the two kinds of single instance. TimerTest loads both managers, and its
 * Frame steps the world before it updates the timers, so they see the new frame's time. Finish
 * actions made by Note append the current frame number to a vector, and the tests compare that
 * vector with the frames they expect. Finished timers return to the class pool, which is why a
 * Timer pointer can still be read after its timer has ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "framework/ClassObjectManager.hpp"
#include "framework/ClassObjectPool.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "support/services_fixture.hpp"

namespace {

// Frame time 0.125 s throughout, so every sum below is exact.
class TimerTest : public ServicesTest {
 protected:
  // The class pools are loaded before the timers, because timers are taken from one of them.
  TimerTest() {
    Singleton<ClassObjectManager>::Instance().Load();
    timers().Load();
  }
  static TimerManager& timers() { return Singleton<TimerManager>::Instance(); }
  // One frame as the root object runs it: the world steps, then the timers advance.
  void Frame() {
    // The counter goes up before the timers are updated, so an action that fires in the first
    // update notes frame 1, not 0.
    player.Frame();
    ++frame;
    timers().Update();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The action keeps references to the vector and to this fixture, so the vector must live as long
  // as frames are run with the timer.
  std::function<void()> Note(std::vector<int>& firings) {
    return [this, &firings] { firings.push_back(frame); };
  }

  int frame = 0;
};

struct LoopCase {
  int loop;
  std::vector<int> firings;  // frames in which the timer fires, out of sixteen
};

class TimerLoopTest : public TimerTest, public ::testing::WithParamInterface<LoopCase> {};

// 0.3125 s periods at 0.125 s frames: the overshoot of one period is taken off the next, so the
// firings come at 3, 5, 8, 10, ... and not every third frame.
TEST_P(TimerLoopTest, FiresTheLoopCountTimesCarryingTheOvershootIntoTheNextPeriod) {
  // Three frames make 0.375 s, which leaves 0.0625 s over. Two more bring it to exactly 0.3125 s
  // at frame 5 with nothing over, so the next firing takes three frames again and comes at 8. Loop
  // counts 0 and 1 both fire once, and a negative count has no end.
  std::vector<int> firings;
  Timer* timer = timers().CreateTimer(0.3125f, Note(firings), GetParam().loop, false);
  Frames(16);
  EXPECT_EQ(firings, GetParam().firings);
  // The endless timer is left out, as it is still running after sixteen frames.
  if (GetParam().loop >= 0) {
    EXPECT_TRUE(timer->IsOver());
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, TimerLoopTest,
                         ::testing::Values(LoopCase{0, {3}}, LoopCase{1, {3}}, LoopCase{3, {3, 5, 8}},
                                           LoopCase{-1, {3, 5, 8, 10, 13, 15}}),
                         [](const auto& info) {
                           // Test names may hold letters, digits and underscores but no minus
                           // sign, so -1 needs a word.
                           int loop = info.param.loop;
                           return loop < 0 ? std::string("Endless") : "Loop" + std::to_string(loop);
                         });

struct DueCase {
  float duration;
  int firesAt;
};

class TimerDueTest : public TimerTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(TimerDueTest, OneShotFiresOnTheFirstUpdateWhoseCountedFrameTimeReachesTheDuration) {
  std::vector<int> firings;
  // Reaching the duration is enough: 0.25 s is due at frame 2 exactly, 0.2 s has to wait for that
  // same frame, and a duration of 0 still waits for the first update.
  timers().CreateTimer(GetParam().duration, Note(firings), 1, false);
  Frames(8);
  EXPECT_EQ(firings, std::vector<int>{GetParam().firesAt});
}

INSTANTIATE_TEST_SUITE_P(Durations, TimerDueTest,
                         ::testing::Values(DueCase{0.0f, 1}, DueCase{0.2f, 2}, DueCase{0.25f, 2}, DueCase{0.5f, 4}),
                         [](const auto& info) { return "Ms" + std::to_string(int(info.param.duration * 1000)); });

TEST_F(TimerTest, ScaledTimersFollowTheTimeScaleAndUnscaledLoopTimersRunOnRealTime) {
  std::vector<int> scaled, unscaled;
  timers().CreateTimer(0.25f, Note(scaled), 1, false);
  timers().CreateTimer(0.3125f, Note(unscaled), -1, true);
  world.time().timeScale = 0;
  Frames(10);
  EXPECT_TRUE(scaled.empty());
  EXPECT_EQ(unscaled, (std::vector<int>{3, 5, 8, 10}));
  // One frame now counts 0.25 s of scaled time. The ten frames at scale 0 added nothing, so the
  // scaled timer gets its whole duration in frame 11.
  world.time().timeScale = 2;
  Frame();
  EXPECT_EQ(scaled, std::vector<int>{11});
}

TEST_F(TimerTest, UnscaledTimerCountsTheRealTimeItSpentPausedAtItsFirstUpdateAfterResume) {
  std::vector<int> firings;
  Timer* timer = timers().CreateTimer(0.5f, Note(firings), 1, true);
  Frame();
  timer->Pause();
  Frames(5);
  EXPECT_TRUE(firings.empty());
  timer->Resume();
  // By frame 7 0.875 s of real time have passed, more than the 0.5 s needed. Without the paused
  // frames the timer would have counted 0.25 s and stayed silent.
  Frame();
  EXPECT_EQ(firings, std::vector<int>{7});
}

TEST_F(TimerTest, TwoTimersDueInOneUpdateBothFireInThatUpdate) {
  std::vector<int> a, b;
  timers().CreateTimer(0.25f, Note(a), 1, false);
  // Both are due at frame 2, so removing the first finished timer must not make the update skip
  // its neighbour.
  timers().CreateTimer(0.2f, Note(b), 1, false);
  Frames(3);
  EXPECT_EQ(a, std::vector<int>{2});
  EXPECT_EQ(b, std::vector<int>{2});
}

TEST_F(TimerTest, TimerCreatedByAFinishActionIsFirstAdvancedInTheNextUpdate) {
  std::vector<int> inner;
  // The inner timer has a duration of 0, so it would fire in frame 1 if the running update also
  // advanced timers added during it.
  timers().CreateTimer(0.125f, [&] { timers().CreateTimer(0, Note(inner), 1, false); }, 1, false);
  Frame();
  EXPECT_TRUE(inner.empty());
  Frame();
  EXPECT_EQ(inner, std::vector<int>{2});
}

TEST_F(TimerTest, LoopTimerThatStopsItselfWhileFiringIsRemovedAndItsTimerReused) {
  std::vector<int> firings;
  // Declared ahead of the lambda, which captures it by reference; it is assigned before the first
  // update can run the action.
  Timer* self = nullptr;
  self = timers().CreateTimer(0.25f, [&] {
    firings.push_back(frame);
    if (firings.size() == 2) self->Stop();
  }, -1, false);
  Frames(10);
  EXPECT_EQ(firings, (std::vector<int>{2, 4}));
  EXPECT_TRUE(self->IsOver());
  // Finished timers go back to the pool and are handed out again.
  EXPECT_EQ(timers().CreateTimer(1, nullptr, 1, false), self);
}

TEST_F(TimerTest, TimerStoppedByAnotherWhileItFiresIsRemovedWithoutFiring) {
  std::vector<int> second;
  Timer* other = nullptr;
  // Both timers are due in the same update, and the one created first runs first, so the other is
  // stopped just before its turn.
  timers().CreateTimer(0.25f, [&] { other->Stop(); }, 1, false);
  other = timers().CreateTimer(0.25f, Note(second), 1, false);
  Frames(4);
  EXPECT_TRUE(second.empty());
  auto pool = Singleton<ClassObjectManager>::Instance().GetOrCreateClassPool<Timer>(-1);
  // The stopped timer is recycled as well as the fired one: two objects lie in the pool and none
  // is counted as handed out.
  EXPECT_EQ(pool->mPool.size(), 2u);
  EXPECT_EQ(pool->mNoRecycleCount, 0);
}

TEST_F(TimerTest, DisposeFromAFinishActionEndsEveryTimerWithoutFiringTheRest) {
  std::vector<int> later, sameFrame;
  // Dispose runs in the middle of the update that called the action, so the update must cope with
  // its timers ending under it.
  timers().CreateTimer(0.25f, [&] { timers().Dispose(); }, 1, false);
  timers().CreateTimer(0.25f, Note(sameFrame), 1, false);
  timers().CreateTimer(0.5f, Note(later), -1, false);
  Frames(8);
  EXPECT_TRUE(sameFrame.empty());
  EXPECT_TRUE(later.empty());
}

// ---- pools ----

struct Spare {
  int value = 0;
};

TEST(ClassObjectPoolTest, SpawnHandsBackTheLastRecycledObjectUnchangedElseMakesANewOne) {
  // A maximum of 0 does not mean that nothing is kept, as the accepted recycle below shows.
  ClassObjectPool<Spare> pool(0);
  auto a = pool.Spawn();
  a->value = 7;
  Spare* raw = a.get();
  EXPECT_EQ(pool.mNoRecycleCount, 1);
  EXPECT_TRUE(pool.Recycle(std::move(a)));
  EXPECT_EQ(pool.mNoRecycleCount, 0);
  auto again = pool.Spawn();
  EXPECT_EQ(again.get(), raw);
  // The pool does not reset what it hands back, so whoever spawns an object must set its fields.
  EXPECT_EQ(again->value, 7);
  auto fresh = pool.Spawn();
  EXPECT_NE(fresh.get(), raw);
  EXPECT_EQ(pool.mNoRecycleCount, 2);
}

TEST(ClassObjectPoolTest, RecycleRefusesAnEmptyObjectAndAnythingBeyondTheMaximum) {
  ClassObjectPool<Spare> pool(2);
  auto a = pool.Spawn(), b = pool.Spawn(), c = pool.Spawn();
  EXPECT_FALSE(pool.Recycle(nullptr));
  EXPECT_EQ(pool.mNoRecycleCount, 3);
  EXPECT_TRUE(pool.Recycle(std::move(a)));
  EXPECT_TRUE(pool.Recycle(std::move(b)));
  // The pool is full and keeps two, yet the refused object no longer counts as handed out, so the
  // count falls to 0. The refused null above left it at 3.
  EXPECT_FALSE(pool.Recycle(std::move(c)));
  EXPECT_EQ(pool.mPool.size(), 2u);
  EXPECT_EQ(pool.mNoRecycleCount, 0);
}

TEST_F(TimerTest, ClassPoolsAreOnePerClassAndKeepTheirFirstMaximum) {
  ClassObjectManager& manager = Singleton<ClassObjectManager>::Instance();
  auto first = manager.GetOrCreateClassPool<Spare>(2);
  auto second = manager.GetOrCreateClassPool<Spare>(5);
  EXPECT_EQ(first, second);
  EXPECT_EQ(second->mMaxCount, 2);
  // The two pools have different types, so their addresses are compared as void pointers.
  EXPECT_NE(static_cast<void*>(manager.GetOrCreateClassPool<Timer>(-1).get()), static_cast<void*>(first.get()));
}

TEST_F(TimerTest, ReloadingThePoolsLeavesRunningTimersWorking) {
  std::vector<int> firings;
  timers().CreateTimer(0.25f, Note(firings), 1, false);
  // The timer was taken from its pool before this reload, and must still fire and end properly
  // after it.
  Singleton<ClassObjectManager>::Instance().Load();
  Frames(2);
  timers().CreateTimer(0.125f, Note(firings), 1, false);
  Frame();
  EXPECT_EQ(firings, (std::vector<int>{2, 3}));
}

// ---- single instances ----

class Counted : public Singleton<Counted> {
 public:
  Counted() { ++made; }
  // Atomic, so that constructors running on several threads at once would all be counted.
  static inline std::atomic<int> made{0};
};

TEST(SingletonTest, InstanceIsMadeOnceOnFirstUseEvenWhenThreadsRaceForIt) {
  Counted::ResetStatics();
  Counted::made = 0;
  std::vector<std::thread> threads;
  std::vector<Counted*> seen(8);
  // Each thread writes its own slot of a vector that already has its full size, so no lock is
  // needed; the results are read after the joins.
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[size_t(i)] = &Singleton<Counted>::Instance(); });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Counted::made, 1);
  for (Counted* c : seen) EXPECT_EQ(c, seen[0]);
  Singleton<Counted>::Instance().DestroyInstance();
  Singleton<Counted>::Instance();
  EXPECT_EQ(Counted::made, 2);
  // Leaves no instance behind for tests that run later in the same process.
  Counted::ResetStatics();
}

class Lone : public SingletonTemplate<Lone> {};

TEST_F(TimerTest, ComponentSingleInstanceIsSetOnCreationAndReadsNullOnceDestroyed) {
  // Asking does not create the component, unlike the plain Singleton above, which makes its object
  // on first use.
  EXPECT_EQ(Lone::Instance(), nullptr);
  engine::GameObject& go = world.CreateObject("lone");
  Lone& lone = go.AddComponent<Lone>();
  EXPECT_EQ(Lone::Instance(), &lone);
  // Destroys at once, without waiting for a frame. The reference to the component is dead from
  // here on, so just the static pointer is checked.
  world.DestroyImmediate(&go);
  EXPECT_EQ(Lone::Instance(), nullptr);
}

}  // namespace
