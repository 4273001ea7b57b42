/*
 * Steps tweens through whole player frames of a fixed length and checks what they wrote to their
 * targets and which callbacks ran. Each test builds its own world and player, makes tweens on
 * objects or plain values, and advances by a chosen number of frames. The frame length and the
 * duration together give the expected value at each step, so the two must be changed together.
 * Callbacks write to local variables by reference, and several tests share one counter between
 * tweens, so later expected counts include earlier completions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/player.hpp"
#include "engine/tween.hpp"
#include "engine/tween_ui.hpp"
#include "support/ui_pointer.hpp"

using namespace engine;

namespace {

// Makes a tween inside a frame's updates, as game code does.
class MakesTween : public Component {
 public:
  std::function<void()> make;
  void OnUpdate() override {
    // The callback is taken out before it is called, so it runs in one update only and a later
    // frame does not make a second tween.
    if (make) std::exchange(make, nullptr)();
  }
};

TEST(Tween, StartsTheFrameAfterItIsMadeAndCompletesWhenItsTimeHasRunOut) {
  struct Case {
    float dt;
    float duration;
    int framesToComplete;  // counted from the frame that made it
  };
  // Four steps of 0.25 reach 1 exactly, and sixty steps of 1/60 must reach it despite float
  // rounding. Steps of 0.3 stand at 0.9 after three frames, so the fourth overshoots to 1.2 and
  // must be held at the end. A zero duration still waits for the frame after its making.
  for (Case c : {Case{0.25f, 1.0f, 4}, Case{1.0f / 60.0f, 1.0f, 60}, Case{0.3f, 1.0f, 4}, Case{0.25f, 0.0f, 1}}) {
    World world;
    Player player(world, c.dt);
    std::vector<float> steps;
    int completions = 0;
    auto& maker = world.CreateObject("Maker").AddComponent<MakesTween>();
    maker.make = [&] {
      tween::Value(0, 2, c.duration, [&](float v) { steps.push_back(v); }).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
      });
    };
    player.Frame();  // made here
    EXPECT_TRUE(steps.empty());
    int frames = 0;
    // The cap ends the loop when a completion never comes, so the test fails on the count instead
    // of hanging.
    while (completions == 0 && frames < 1000) {
      player.Frame();
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToComplete) << "dt " << c.dt << " duration " << c.duration;
    ASSERT_EQ(int(steps.size()), c.framesToComplete);
    EXPECT_FLOAT_EQ(steps.back(), 2);
    // With a single frame the first step is already the end value, and the zero duration would be
    // a divisor here. For 0.25 over 1 the first step is 2 * 0.25 = 0.5.
    if (c.framesToComplete > 1) {
      EXPECT_NEAR(steps[0], 2 * c.dt / c.duration, 1e-5);
    }
    player.Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenService::Of(world).activeCount(), 0);
  }
}

TEST(Tween, MadeBetweenFramesItMovesInTheNextFrame) {
  World world;
  Player player(world, 0.25f);
  float last = -1;
  tween::Value(0, 1, 1, [&](float v) { last = v; }).SetEase(Ease::Linear);
  // No frame is under way when this tween is made, so the very next one already moves it by a full
  // step, unlike a tween made inside an update.
  player.Frame();
  EXPECT_FLOAT_EQ(last, 0.25f);
}

TEST(Tween, EachKindEndsExactlyAtItsTarget) {
  World world;
  Player player(world, 0.1f);
  GameObject& canvas = testing_support::UiCanvas(world);
  GameObject& box = testing_support::UiBox(world, "Box", canvas.transform());
  Image& image = *box.GetComponent<Image>();
  CanvasGroup& group = box.AddComponent<CanvasGroup>();
  GameObject& label = world.CreateObject("Text", &box.transform());
  Text& text = label.AddComponent<Text>();
  box.transform().SetLocalPosition({10, 20, 0});
  label.transform().SetLocalPosition({1, 2, 3});

  // Move is checked against the world position and LocalMoveY against the local one, so the
  // label's expected place holds although its parent moves and shrinks at the same time.
  tween::Move(box.transform(), {300, 400, 0}, 0.5f);
  tween::Scale(box.transform(), 0.3f, 0.5f);
  tween::LocalMoveY(label.transform(), 60, 0.5f);
  tween::ToColor(image, {0, 0, 0, 1}, 1.0f);
  tween::ToColor(text, {1, 1, 1, 0}, 1.0f);
  tween::Fade(group, 0.5f, 0.3f);
  tween::FillAmount(image, 0.25f, 0.3f);
  // Twelve frames of 0.1 make 1.2 seconds, longer than the longest tween here. The exact
  // comparisons below hold only if the last step writes the target itself, not a sum of small
  // steps.
  player.Frames(12);
  EXPECT_EQ(box.transform().position(), Vec3(300, 400, 0));
  EXPECT_EQ(box.transform().localScale(), Vec3(0.3f, 0.3f, 0.3f));
  EXPECT_EQ(label.transform().localPosition(), Vec3(1, 60, 3));
  EXPECT_EQ(image.color, Color(0, 0, 0, 1));
  EXPECT_EQ(text.color, Color(1, 1, 1, 0));
  EXPECT_FLOAT_EQ(group.alpha, 0.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
}

TEST(Tween, TheDefaultCurveIsNotLinearAndQuinticEaseOutIsSteeperStill) {
  World world;
  Player player(world, 0.5f);
  float linear = 0, plain = 0, quint = 0;
  tween::Value(0, 1, 1, [&](float v) { linear = v; }).SetEase(Ease::Linear);
  tween::Value(0, 1, 1, [&](float v) { plain = v; });
  tween::Value(0, 1, 1, [&](float v) { quint = v; }).SetEase(Ease::OutQuint);
  player.Frame();  // halfway
  EXPECT_FLOAT_EQ(linear, 0.5f);
  EXPECT_GT(plain, 0.5f);
  // At half time the quintic ease-out stands at 1 - 0.5^5 = 0.96875. The default curve is only
  // required to lie between that and the linear 0.5.
  EXPECT_GT(quint, plain);
  player.Frame();
  EXPECT_FLOAT_EQ(plain, 1);
  EXPECT_FLOAT_EQ(quint, 1);
}

TEST(Tween, KeepsRunningOnAnInactiveTargetAndStopsSilentlyWhenItIsDestroyed) {
  World world;
  Player player(world, 0.1f);
  GameObject& mask = world.CreateObject("Img_Mask");
  Image& image = mask.AddComponent<Image>();
  bool completed = false;
  tween::ToColor(image, {0, 0, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
  mask.SetActive(false);
  player.Frames(6);
  EXPECT_TRUE(completed);
  EXPECT_EQ(image.color, Color(0, 0, 0, 0));

  GameObject& tip = world.CreateObject("stringTip");
  int steps = 0;
  completed = false;
  tween::Move(tip.transform(), {0, 400, 0}, 1).OnUpdate([&] {
    // Destroys the target from inside the tween's own callback at the second of about ten steps.
    // The count must then stay at 2, with no completion and nothing left active in the service.
    if (++steps == 2) world.Destroy(&tip);
  }).OnComplete([&] { completed = true; });
  player.Frames(20);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(completed);
  EXPECT_EQ(TweenService::Of(world).activeCount(), 0);
}

TEST(Tween, KillStopsItAndKillWithCompleteLandsAtTheEndFirst) {
  World world;
  Player player(world, 0.1f);
  GameObject& go = world.CreateObject("Box");
  int completions = 0;
  Tween a = tween::LocalMoveX(go.transform(), 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
  player.Frames(2);
  a.Kill();
  player.Frames(20);
  // Two linear steps of 0.1 over a distance of 100 leave x at 20, and a plain Kill keeps it there.
  EXPECT_NEAR(go.transform().localPosition().x, 20, 1e-4);
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(completions, 0);

  Tween b = tween::LocalMoveX(go.transform(), -50, 1).OnComplete([&] { ++completions; });
  // No frame has run since this tween was made, so Kill itself must write the end value and call
  // the completion. The second call finds it already ended and must not complete it again.
  b.Kill(true);
  b.Kill(true);
  EXPECT_FLOAT_EQ(go.transform().localPosition().x, -50);
  EXPECT_EQ(completions, 1);
}

TEST(Tween, LoopsRestartOrGoBackAndForthAndAKeptTweenPlaysBackwards) {
  World world;
  Player player(world, 0.25f);
  GameObject& go = world.CreateObject("Legacy");
  std::vector<float> xs;
  // A loop lasts two frames, so x goes 50, 100 on the way out and 50, 0 on the way back. The count
  // of -1 means it does not end by itself.
  tween::LocalMoveX(go.transform(), 100, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] {
    xs.push_back(go.transform().localPosition().x);
  });
  player.Frames(6);
  EXPECT_EQ(xs, (std::vector<float>{50, 100, 50, 0, 50, 100}));

  GameObject& other = world.CreateObject("Restart");
  int done = 0;
  tween::LocalMoveY(other.transform(), 10, 0.5f).SetLoops(2).OnComplete([&] { ++done; });
  // Two loops of two frames each: after three frames the second loop is still running, and only
  // its end counts as completion.
  player.Frames(3);
  EXPECT_EQ(done, 0);
  player.Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(other.transform().localPosition().y, 10);

  GameObject& panel = world.CreateObject("Panel");
  // Without auto-kill the tween outlives its completion, which lets the same handle play it back
  // later. Pausing before the first frame keeps x at its start.
  Tween kept = tween::LocalMoveX(panel.transform(), 80, 0.5f).SetAutoKill(false).OnComplete([&] { ++done; });
  kept.Pause();
  player.Frames(4);
  EXPECT_EQ(panel.transform().localPosition().x, 0);
  kept.PlayForward();
  player.Frames(4);
  EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 80);
  EXPECT_TRUE(kept.IsActive());
  // One completion comes from the looping tween above and one from this one.
  EXPECT_EQ(done, 2);
  kept.PlayBackwards();
  player.Frames(4);
  EXPECT_FLOAT_EQ(panel.transform().localPosition().x, 0);
  EXPECT_EQ(done, 2);  // arriving back is no completion
}

}  // namespace
