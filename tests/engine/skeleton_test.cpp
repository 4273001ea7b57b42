/*
 * Plays small hand-made animations on skeleton components and compares the events and completions
 * they raise with the frames they are due in. The fixture's data is shared by the skeletons of a
 * test, Listen turns each callback into a "frame: what" line, and Take returns those lines and
 * empties the trace. Skeletons advance in the late phase, after the updates: an animation set in
 * an update moves in that same frame, while one set by a listener waits for the next.
 */
#include "engine/skeleton.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

using namespace engine;
using Trace = std::vector<std::string>;

namespace {

class SkeletonTest : public ::testing::Test {
 protected:
  SkeletonTest() {
    auto d = std::make_shared<SkeletonData>("cannon");
    // At 0.25 s a frame "fire" has events in frames 2 and 3 and ends in frame 4. "idle" raises
    // both of its events in its first frame, since that one covers 0 as well as 0.25, and ends in
    // the second.
    d->AddAnimation("fire", 1.0f, {{"导弹消失", 0.75f}, {"导弹停止", 0.5f}});  // out of order on purpose
    d->AddAnimation("idle", 0.5f, {{"step", 0}, {"mid", 0.25f}});
    d->AddBone("root").AddBone("kongzhi", {1, 2, 0});
    data = d;
  }

  SkeletonGraphic& Graphic(const std::string& name = "look") {
    auto& g = world.CreateObject(name).AddComponent<SkeletonGraphic>();
    g.SetSkeletonData(data);
    return g;
  }
  // Records "frame: what" for every event and completion of the skeleton.
  void Listen(SkeletonComponent& s) {
    // The frame number is read when the callback runs, so the text shows when an event was raised
    // and not when the listener was added.
    s.AddEventListener([this](TrackEntry& e, const SkeletonEvent& ev) {
      trace.push_back(std::to_string(world.time().frameCount) + ": " + e.animation().name + " " + ev.name());
    });
    s.AddCompleteListener([this](TrackEntry& e) {
      trace.push_back(std::to_string(world.time().frameCount) + ": " + e.animation().name + " complete");
    });
  }
  // Leaves an empty trace behind, so the next expectation holds only what came after this call.
  Trace Take() { return std::exchange(trace, {}); }

  std::shared_ptr<const SkeletonData> data;
  Trace trace;
  World world;
  Player player{world, 0.25f};  // exact in binary, so event times fall on frame ends
};

// Runs two frames more than the animation needs: they show that the completion is not repeated and
// that the entry stays current.
TEST_F(SkeletonTest, EventsComeInTheFrameThatReachesThemAndAOneShotCompletesOnceThenHolds) {
  auto& g = Graphic();
  Listen(g);
  TrackEntry* e = g.SetAnimation(0, "fire", false);
  ASSERT_NE(e, nullptr);
  EXPECT_FLOAT_EQ(e->animationEnd(), 1.0f);
  player.Frames(6);
  EXPECT_EQ(Take(), (Trace{"2: fire 导弹停止", "3: fire 导弹消失", "4: fire complete"}));
  EXPECT_TRUE(e->IsComplete());
  EXPECT_EQ(g.GetCurrent(0), e);
}

TEST_F(SkeletonTest, EventDataIsFoundByNameInTheSkeletonData) {
  auto& g = Graphic();
  const SkeletonEventData* stop = g.skeletonData()->FindEvent("导弹停止");
  ASSERT_NE(stop, nullptr);
  int stops = 0;
  // Compares addresses: an event must point at the very record that FindEvent returns. The
  // comparison adds 1 or 0, so the other event of "fire" does not count.
  g.AddEventListener([&](TrackEntry&, const SkeletonEvent& ev) { stops += ev.data == stop; });
  g.SetAnimation(0, "fire", false);
  player.Frames(4);
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(g.skeletonData()->FindEvent("no such event"), nullptr);
}

TEST_F(SkeletonTest, ALoopCompletesAtEachEndBeforeTheNextLoopsFirstEvents) {
  auto& g = Graphic();
  Listen(g);
  g.SetAnimation(0, "idle", true);
  player.Frames(3);
  // The end of a frame belongs to it: frame 2 reaches 0.5 exactly, which completes the loop and
  // also raises the event at 0 of the next one.
  EXPECT_EQ(Take(), (Trace{"1: idle step", "1: idle mid", "2: idle complete", "2: idle step", "3: idle mid"}));
  // One long frame runs through several loops in order.
  player.world().Step(1.0f);
  // The track goes from 0.75 to 1.75: an end at 1.0, "step" at 1.0, "mid" at 1.25, then the same
  // again at 1.5, 1.5 and 1.75.
  EXPECT_EQ(Take(), (Trace{"4: idle complete", "4: idle step", "4: idle mid", "4: idle complete", "4: idle step",
                           "4: idle mid"}));
}

TEST_F(SkeletonTest, TimeScaleZeroFreezesAndOtherScalesMultiplyTheFramesScaledDelta) {
  auto& g = Graphic();
  Listen(g);
  TrackEntry* e = g.SetAnimation(0, "fire", false);
  g.timeScale = 0;
  // Frozen frames still count in frameCount, which is why the first event below carries the number
  // 9.
  player.Frames(8);
  EXPECT_EQ(Take(), Trace{});
  EXPECT_FLOAT_EQ(e->trackTime(), 0);
  g.timeScale = 1;
  g.timeScale *= 2;  // as the game multiplies by its speed
  player.Frame();
  // 0.25 x 2 takes the track from 0 to 0.5 in one frame, just reaching the first event.
  EXPECT_EQ(Take(), (Trace{"9: fire 导弹停止"}));
  world.time().timeScale = 0.5f;  // engine time scale: 0.25 x 0.5 x 2 per frame
  player.Frame();
  EXPECT_FLOAT_EQ(e->trackTime(), 0.75f);
  EXPECT_EQ(Take(), (Trace{"10: fire 导弹消失"}));
}

// Tries the two switches one after the other, two frames each. The last frame adds just 0.25, so
// the time spent switched off is not caught up.
TEST_F(SkeletonTest, AHiddenOrInactiveSkeletonHoldsStill) {
  auto& g = Graphic();
  TrackEntry* e = g.SetAnimation(0, "fire", false);
  g.SetEnabled(false);
  player.Frames(2);
  g.SetEnabled(true);
  g.gameObject().SetActive(false);
  player.Frames(2);
  EXPECT_FLOAT_EQ(e->trackTime(), 0);
  g.gameObject().SetActive(true);
  player.Frame();
  EXPECT_FLOAT_EQ(e->trackTime(), 0.25f);
}

// Starts "idle" on its first update and never again once it has an entry. The skeleton must be set
// before a frame runs, as it is used without a check.
class Starter : public Component {
 public:
  SkeletonComponent* skeleton = nullptr;
  TrackEntry* entry = nullptr;
  void OnUpdate() override {
    if (!entry) entry = skeleton->SetAnimation(0, AnimationReference{"idle"}, true);
  }
};

TEST_F(SkeletonTest, AnAnimationSetDuringTheUpdatesMovesInThatFramesLatePhase) {
  auto& g = Graphic();
  auto& starter = world.CreateObject("tower").AddComponent<Starter>();
  starter.skeleton = &g;
  player.Frame();
  ASSERT_NE(starter.entry, nullptr);
  // A full frame's time has already passed on the track, although the animation was set in the
  // middle of that frame.
  EXPECT_FLOAT_EQ(starter.entry->trackTime(), 0.25f);
  EXPECT_EQ(g.plays().size(), 1u);
  EXPECT_EQ(g.plays()[0].animation, "idle");
  EXPECT_TRUE(g.plays()[0].loop);
}

TEST_F(SkeletonTest, AListenerThatReplacesTheAnimationEndsTheOldOnesEvents) {
  auto& g = Graphic();
  // Registered before the replacing listener, so the event that triggers the change is still
  // recorded.
  Listen(g);
  g.AddEventListener([&](TrackEntry&, const SkeletonEvent& ev) {
    if (ev.name() == "导弹停止") g.SetAnimation(0, "idle", false);
  });
  g.SetAnimation(0, "fire", false);
  player.Frames(3);
  // 导弹消失 and the completion of "fire" never come; "idle" starts in the next frame.
  EXPECT_EQ(Take(), (Trace{"2: fire 导弹停止", "3: idle step", "3: idle mid"}));
}

TEST_F(SkeletonTest, AnAnimationSetByAListenerMovesFromTheNextFrameWhicheverSkeletonComesFirst) {
  auto& cannon = Graphic("cannon");
  auto& shell = Graphic("shell");  // advanced after the cannon in the same late phase
  TrackEntry* flight = nullptr;
  cannon.AddEventListener([&](TrackEntry&, const SkeletonEvent& e) {
    if (e.name() == "导弹停止") flight = shell.SetAnimation(0, "idle", true);
  });
  cannon.SetAnimation(0, "fire", false);
  player.Frames(2);  // 导弹停止 at the end of frame 2
  ASSERT_NE(flight, nullptr);
  // The shell is advanced after the cannon in the frame that set this animation, yet its track
  // must not have moved; otherwise the result would depend on creation order.
  EXPECT_FLOAT_EQ(flight->trackTime(), 0);
  player.Frame();
  EXPECT_FLOAT_EQ(flight->trackTime(), 0.25f);
}

TEST_F(SkeletonTest, RemovedListenersAndListenersOfDestroyedOwnersAreNotCalled) {
  auto& g = Graphic();
  // Serves only as an owner for the listener. Its skeleton stays null, which is fine because it is
  // destroyed before the first frame.
  auto& owner = world.CreateObject("owner").AddComponent<Starter>();
  int ownerCalls = 0, removedCalls = 0, removerCalls = 0;
  g.AddEventListener([&](TrackEntry&, const SkeletonEvent&) { ++ownerCalls; }, &owner);
  // Declared ahead of its value: the remover has to be registered first to run first, and it reads
  // the id by reference once an event comes.
  ListenerId removed{};
  g.AddEventListener([&](TrackEntry&, const SkeletonEvent&) {
    ++removerCalls;
    g.RemoveListener(removed);  // removed during the raise: skipped already in it
  });
  removed = g.AddEventListener([&](TrackEntry&, const SkeletonEvent&) { ++removedCalls; });
  world.DestroyImmediate(&owner.gameObject());
  g.SetAnimation(0, "fire", false);
  player.Frames(4);
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(removedCalls, 0);
  // "fire" has two events, so the remover runs twice, and its second call removes an id that is
  // already gone.
  EXPECT_EQ(removerCalls, 2);
}

// The first frame of "idle" would raise two events. The first call destroys the object, so neither
// the second event nor the later frames may reach the listener.
TEST_F(SkeletonTest, AListenerMayDestroyTheSkeletonsObjectAtOnce) {
  auto& g = Graphic();
  int calls = 0;
  g.AddEventListener([&](TrackEntry&, const SkeletonEvent&) {
    ++calls;
    world.DestroyImmediate(&g.gameObject());
  });
  g.SetAnimation(0, "idle", true);
  player.Frames(3);
  EXPECT_EQ(calls, 1);
}

TEST_F(SkeletonTest, UnknownAnimationsAreLoggedAndKeepWhatPlays) {
  log::Capture cap;
  auto& g = Graphic();
  TrackEntry* idle = g.SetAnimation(0, "idle", true);
  EXPECT_EQ(g.SetAnimation(0, "dance", true), nullptr);
  EXPECT_TRUE(cap.Contains(log::Level::Error, "\"dance\""));
  // An empty reference and a negative track are refused like an unknown name: the result is null
  // and the current entry stays.
  EXPECT_EQ(g.SetAnimation(0, AnimationReference{}, true), nullptr);
  EXPECT_EQ(g.SetAnimation(-1, "idle", true), nullptr);
  EXPECT_EQ(g.GetCurrent(0), idle);
  auto& bare = world.CreateObject("bare").AddComponent<SkeletonAnimation>();
  EXPECT_EQ(bare.SetAnimation(0, "idle", true), nullptr);
  EXPECT_TRUE(cap.Contains(log::Level::Error, "has no data"));
}

TEST_F(SkeletonTest, BonesAreFoundByNameAndEachSkeletonKeepsItsOwn) {
  auto& ray = Graphic("ray");
  auto& other = Graphic("other");
  SkeletonBone* bone = ray.FindBone("kongzhi");
  ASSERT_NE(bone, nullptr);
  EXPECT_EQ(bone->localPosition(), (Vec3{1, 2, 0}));
  bone->SetLocalPosition({-0.5f, 0.25f, 0});
  EXPECT_EQ(ray.FindBone("kongzhi")->localPosition(), (Vec3{-0.5f, 0.25f, 0}));
  // Bone positions start from the shared data but are kept per skeleton, so moving one ray's bone
  // leaves the other at {1, 2, 0}.
  EXPECT_EQ(other.FindBone("kongzhi")->localPosition(), (Vec3{1, 2, 0}));
  EXPECT_EQ(ray.FindBone("missing"), nullptr);
}

// The duration of -1 becomes 0, which leaves 0 as the only valid event time: 3 is pulled down to
// it and -2 up.
TEST_F(SkeletonTest, BadAnimationDataIsLoggedAndClamped) {
  log::Capture cap;
  SkeletonData d("broken");
  d.AddAnimation("short", -1, {{"late", 3}, {"early", -2}});
  const SkeletonAnimationData* a = d.FindAnimation("short");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->duration, 0);
  ASSERT_EQ(a->events.size(), 2u);
  EXPECT_EQ(a->events[0].time, 0);
  EXPECT_EQ(a->events[1].time, 0);
  EXPECT_TRUE(cap.Contains(log::Level::Warning, "\"short\""));
  EXPECT_TRUE(cap.Contains(log::Level::Warning, "\"late\""));
}

}  // namespace

// Animations without events only raise their ends: loops at each end, a one-shot once, and the
// track time runs on in between and after.
TEST_F(SkeletonTest, AnimationsWithoutEventsCompleteAtTheirEndsAndKeepTheirTime) {
  auto d = std::make_shared<SkeletonData>("walker");
  d->AddAnimation("walk", 0.75f, {});
  d->AddAnimation("die", 0.5f, {});
  auto& walker = world.CreateObject("walker").AddComponent<SkeletonGraphic>();
  walker.SetSkeletonData(d);
  auto& dier = world.CreateObject("dier").AddComponent<SkeletonGraphic>();
  dier.SetSkeletonData(d);
  Listen(walker);
  Listen(dier);
  TrackEntry* walk = walker.SetAnimation(0, "walk", true);
  TrackEntry* die = dier.SetAnimation(0, "die", false);
  player.Frames(7);
  // Frames of 0.25 s put the end of "die" (0.5) in frame 2 and the loop ends of "walk" (0.75 and
  // 1.5) in frames 3 and 6.
  EXPECT_EQ(Take(), (Trace{"2: die complete", "3: walk complete", "6: walk complete"}));
  // Track time is not wrapped at a loop's end or stopped at a one-shot's: both read 7 x 0.25.
  EXPECT_FLOAT_EQ(walk->trackTime(), 1.75f);
  EXPECT_FLOAT_EQ(die->trackTime(), 1.75f);
  EXPECT_TRUE(die->IsComplete());
}
