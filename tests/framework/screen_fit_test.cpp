/*
 * Checks how the view is fitted to the screen, how a camera shake runs and how the performance
 * display formats its numbers. The fitting components do their work as they are added, so the
 * screen size and the node have to be ready before that. The shake and the display advance with
 * the frames the player plays; the shake is also set and triggered through the GameAction slots.
 * The fixtures come from ServicesTest, which supplies the world and the player.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

#include "engine/log.hpp"
#include "engine/ui_camera.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/CameraAdpation.hpp"
#include "framework/GameAction.hpp"
#include "framework/PerfomanceStats.hpp"
#include "framework/ScreenAdpation.hpp"
#include "framework/ShakeMono.hpp"
#include "support/services_fixture.hpp"

namespace {

using ScreenFitTest = ServicesTest;

struct CameraCase {
  int width, height;
  // The size is half the height, x is half the size rather than half the width, and y is the
  // height halved as an integer. For 1290 by 2796 that gives 1398, 699 and 1398.
  float size, x, y;
};

class CameraFitTest : public ServicesTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraFitTest, SizesTheCameraByScreenHeightAndCentresItWithIntegerHalfHeight) {
  const CameraCase& c = GetParam();
  // No frame is played in this test, so the component must find the screen size and the camera in
  // place when it is added.
  engine::Screen::Of(world).SetSize(c.width, c.height);
  engine::GameObject& go = world.CreateObject("Main Camera");
  auto& camera = go.AddComponent<engine::Camera>();
  go.AddComponent<CameraAdpation>();
  EXPECT_FLOAT_EQ(camera.orthographicSize, c.size);
  EXPECT_FLOAT_EQ(go.transform().localPosition().x, c.x);
  EXPECT_FLOAT_EQ(go.transform().localPosition().y, c.y);
  EXPECT_FLOAT_EQ(go.transform().localPosition().z, 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, CameraFitTest,
                         ::testing::Values(CameraCase{1080, 2160, 1080, 540, 1080},
                                           // odd height: size keeps the half pixel, y drops it
                                           CameraCase{1080, 2161, 1080.5f, 540.25f, 1080},
                                           CameraCase{1290, 2796, 1398, 699, 1398}));

TEST_F(ScreenFitTest, ZeroScreenLeavesCameraAndScaleAsTheyAreAndLogs) {
  engine::log::Capture cap;
  engine::Screen::Of(world).SetSize(0, 0);
  engine::GameObject& go = world.CreateObject("Main Camera");
  auto& camera = go.AddComponent<engine::Camera>();
  go.AddComponent<CameraAdpation>();
  go.AddComponent<ScreenAdpation>();
  // 5 is the size the camera has when nothing has fitted it; a zero screen must not turn it into
  // 0.
  EXPECT_FLOAT_EQ(camera.orthographicSize, 5);
  EXPECT_EQ(go.transform().localScale(), (engine::Vec3{1, 1, 1}));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "CameraAdpation"));
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "ScreenAdpation"));
}

struct ScaleCase {
  int width, height;
  // The larger of width / 1290 and height / 2796. For 1080 by 2160 these are about 0.837 and
  // 0.773, so the width decides.
  float factor;
};

class ScreenScaleTest : public ServicesTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScreenScaleTest, MultipliesTheNodeScaleByTheLargerScreenRatio) {
  const ScaleCase& c = GetParam();
  engine::Screen::Of(world).SetSize(c.width, c.height);
  engine::GameObject& go = world.CreateObject("Background");
  // Three different values show that each axis is multiplied by the factor instead of being
  // replaced by it.
  go.transform().SetLocalScale({2, 3, 4});
  go.AddComponent<ScreenAdpation>();
  const engine::Vec3 s = go.transform().localScale();
  EXPECT_FLOAT_EQ(s.x, 2 * c.factor);
  EXPECT_FLOAT_EQ(s.y, 3 * c.factor);
  EXPECT_FLOAT_EQ(s.z, 4 * c.factor);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenScaleTest,
                         ::testing::Values(ScaleCase{1080, 2160, 1080.0f / 1290.0f},  // width ratio wins
                                           ScaleCase{1290, 3000, 3000.0f / 2796.0f},  // height ratio wins
                                           ScaleCase{1290, 2796, 1}));

// A shaking node under a parent, started by one frame.
class ShakeTest : public ServicesTest {
 protected:
  // Position, strength and divisor are set before the frame that starts the component, so that it
  // starts with them.
  ShakeTest() {
    node.transform().SetLocalPosition(start);
    mono.setShake = 10;
    mono.speed = 2;
    player.Frame();
  }
  engine::Vec3 offset() const { return node.transform().localPosition() - start; }

  const engine::Vec3 start{100, 200, 0};
  engine::GameObject& node = world.CreateObject("ShakeParent");
  // Declared after the node because members are initialised in declaration order and this one is
  // added to it.
  ShakeMono& mono = node.AddComponent<ShakeMono>();
};

TEST_F(ShakeTest, StrengthHalvesEachFrameOffsetsStayWithinItAndTheEighthStepRestoresThePosition) {
  GameAction::CameraShake.Raise();
  // Each frame moves the node by the present strength and then divides it, so the offset is
  // checked against the value before the halving.
  float strength = 10;
  for (int step = 1; step <= 7; ++step) {
    player.Frame();
    const engine::Vec3 d = offset();
    EXPECT_LE(std::abs(d.x), strength) << step;
    // The vertical offset goes only downwards, from 0 to minus the strength, whereas x and z swing
    // both ways.
    EXPECT_LE(d.y, 0) << step;
    EXPECT_GE(d.y, -strength) << step;
    EXPECT_LE(std::abs(d.z), strength) << step;
    strength /= 2;
    EXPECT_FLOAT_EQ(mono.shake, strength) << step;
    EXPECT_TRUE(mono.shakeSwitch) << step;
  }
  // Seven halvings of 10 give 10 / 128 = 0.078125, which is still enough to keep the shake going.
  EXPECT_FLOAT_EQ(mono.shake, 0.078125f);
  player.Frame();  // 0.078 -> 0.039 ends it
  EXPECT_FALSE(mono.shakeSwitch);
  EXPECT_EQ(mono.shake, 0);
  EXPECT_EQ(node.transform().localPosition(), start);
  player.Frame();
  EXPECT_EQ(node.transform().localPosition(), start);
}

// The limits on the offsets would also hold for a node that stands still, so this proves that it
// really moves.
TEST_F(ShakeTest, ShakeMovesTheNode) {
  GameAction::CameraShake.Raise();
  bool moved = false;
  for (int i = 0; i < 7; ++i) {
    player.Frame();
    moved = moved || !(offset() == engine::Vec3{});
  }
  EXPECT_TRUE(moved);
}

TEST_F(ShakeTest, SecondShakeRestartsAtFullStrengthWithoutMovingTheOriginalPosition) {
  GameAction::CameraShake.Raise();
  player.Frames(3);
  ASSERT_FLOAT_EQ(mono.shake, 1.25f);
  GameAction::CameraShake.Raise();
  EXPECT_FLOAT_EQ(mono.shake, 10);
  // The node is off its place when the second shake arrives. Taking the position anew would make
  // the node settle wherever the first shake had left it.
  EXPECT_EQ(mono.originalPos, start);
  // The restarted shake needs its full eight steps again: seven leave it running and the next one
  // ends it.
  player.Frames(7);
  EXPECT_TRUE(mono.shakeSwitch);
  player.Frame();
  EXPECT_FALSE(mono.shakeSwitch);
  EXPECT_EQ(node.transform().localPosition(), start);
}

TEST_F(ShakeTest, SetCameraShakeSlotSetsStrengthAndDivisorForTheNextShake) {
  GameAction::SetCameraShake.Raise(1.0f, 10.0f);
  GameAction::CameraShake.Raise();
  EXPECT_FLOAT_EQ(mono.shake, 1);
  player.Frame();
  EXPECT_TRUE(mono.shakeSwitch);  // 0.1
  player.Frame();
  EXPECT_FALSE(mono.shakeSwitch);  // 0.01
  EXPECT_EQ(node.transform().localPosition(), start);
}

TEST_F(ShakeTest, DivisorOfOneOrLessEndsTheShakeAtOnceAndLogsOnce) {
  engine::log::Capture cap;
  // Dividing by 1 or less never shrinks the strength, so such a shake would not end by itself. Two
  // bad divisors in a row must still log a single error.
  for (float speed : {1.0f, 0.5f}) {
    GameAction::SetCameraShake.Raise(10.0f, speed);
    GameAction::CameraShake.Raise();
    player.Frame();
    EXPECT_FALSE(mono.shakeSwitch) << speed;
    EXPECT_EQ(node.transform().localPosition(), start) << speed;
  }
  int errors = 0;
  for (const auto& line : cap.Lines()) errors += line.level == engine::log::Level::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "speed"));
}

TEST_F(ShakeTest, DestroyedShakeLeavesTheHubSlots) {
  ASSERT_EQ(GameAction::CameraShake.size(), 1u);
  ASSERT_EQ(GameAction::SetCameraShake.size(), 1u);
  // The component has to leave both slots when it is destroyed, or a later raise would call into
  // an object that is gone.
  world.DestroyImmediate(&node);
  EXPECT_TRUE(GameAction::CameraShake.empty());
  EXPECT_TRUE(GameAction::SetCameraShake.empty());
}

class StatsTest : public ServicesTest {
 protected:
  engine::GameObject& go = world.CreateObject("Stats");
  PerfomanceStats& stats = go.AddComponent<PerfomanceStats>();
  engine::Text& fps = world.CreateObject("FPS").AddComponent<engine::Text>();
  engine::Text& memory = world.CreateObject("Memory").AddComponent<engine::Text>();
  engine::Text& gpu = world.CreateObject("GPU").AddComponent<engine::Text>();
  // Runs after the members below the access label are initialised, so the labels exist and are
  // attached before the first frame.
  StatsTest() {
    stats.m_FPS = &fps;
    stats.m_Memory = &memory;
    stats.m_GPUMemory = &gpu;
  }
};

TEST_F(StatsTest, FirstFrameShowsTheReciprocalOfItsFrameTime) {
  player.Frame();  // 0.125 s
  EXPECT_EQ(stats.fpsText, "8.00");
  EXPECT_EQ(fps.text, "8.00");
}

TEST_F(StatsTest, MemoryShowsTheProcessInMegabytesAndTheMissingGraphicsDriverAsZero) {
  player.Frame();
  std::smatch m;
  // The whole text must match: megabytes without a leading zero, a point, two decimals and the
  // unit. Group 1 keeps the whole megabytes for the bound below.
  ASSERT_TRUE(std::regex_match(stats.totalMemoryText, m, std::regex(R"(([1-9][0-9]*)\.[0-9]{2}MB)")))
      << stats.totalMemoryText;
  // A test process holds some megabytes, far from a terabyte: bytes are not shown as megabytes.
  EXPECT_LT(std::stoi(m[1].str()), 100000);
  EXPECT_EQ(memory.text, stats.totalMemoryText);
  EXPECT_EQ(stats.gpuMemoryText, ".00MB");
  EXPECT_EQ(gpu.text, ".00MB");
}

TEST(StatsFormat, RateBelowOneHasNoLeadingZeroAndTheMeanIsOverAllSamples) {
  engine::log::SetConsoleEnabled(false);
  engine::World world;
  // Built by hand instead of using the fixture, since two players with different frame times drive
  // the same world: 2 s gives 1 / 2, shown as .50.
  engine::Player slow(world, 2.0f);
  auto& stats = world.CreateObject("Stats").AddComponent<PerfomanceStats>();
  slow.Frame();
  EXPECT_EQ(stats.fpsText, ".50");
  engine::Player fast(world, 0.5f);
  fast.Frame();  // mean of 0.5 and 2 is 1.25
  EXPECT_EQ(stats.fpsText, ".80");
  // The newest sample stands first. The rate comes from the mean time, 1 / 1.25 = 0.8, not from
  // the mean of the two rates, which would be 1.25.
  EXPECT_EQ(stats.samples, (std::vector<float>{0.5f, 2.0f}));
}

TEST_F(StatsTest, WindowHoldsAtMost249Samples) {
  // More frames than the window holds. As they all last 0.125 s, the rate stays 8.00 whichever
  // samples are dropped.
  player.Frames(300);
  EXPECT_EQ(stats.samples.size(), 249u);
  EXPECT_EQ(stats.fpsText, "8.00");
}

}  // namespace
