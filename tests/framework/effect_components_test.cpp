// The small effect components: the timed effect and its flight, the sound on an animation event,
// the delayed animation, animations by index and at random intervals, the heart that goes back to
// the UI factory and the coin label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/CoinMove.hpp"
#include "framework/EffectMono.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameManager.hpp"
#include "framework/Heart.hpp"
#include "framework/SpineAudioSource.hpp"
#include "framework/UISpineAnimator.hpp"
#include "framework/UISpineMono.hpp"
#include "support/services_fixture.hpp"

namespace {

using EffectComponentsTest = ServicesTest;  // frames of 0.125 s

// An inactive object with a skeleton graphic, so components added next can be set up before
// their first callbacks.
engine::SkeletonGraphic& SkeletonObject(engine::World& world, std::shared_ptr<engine::SkeletonData> data) {
  engine::GameObject& go = world.CreateObject("spine");
  go.SetActive(false);
  auto& g = go.AddComponent<engine::SkeletonGraphic>();
  g.SetSkeletonData(std::move(data));
  return g;
}

// ---------------- EffectMono ----------------

struct EffectCase {
  const char* what;
  bool flies;
  float lifeTime;
  float waitToMove;
  bool movedAtEnd;
};

class EffectMonoTest : public EffectComponentsTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectMonoTest, EndsAfterItsLifeTimeWithTheCallbackOnceAndFliesOnlyWhenTheWaitEndsFirst) {
  const EffectCase& c = GetParam();
  engine::GameObject& node = world.CreateObject("node");
  engine::GameObject& go = world.CreateObject("effect");
  go.SetActive(false);
  auto& fx = go.AddComponent<EffectMono>();
  fx.LifeTime = c.lifeTime;
  fx.WaitTimeToMove = c.waitToMove;
  if (c.flies) fx.MoveTrans = &node.transform();
  fx.aimPos = {10, 20, 0};
  int calls = 0;
  fx.DestroyCallback = [&] { ++calls; };
  go.SetActive(true);
  engine::Ref<engine::GameObject> handle(&go);

  player.Seconds(c.lifeTime - 0.25);
  EXPECT_TRUE(handle) << c.what;
  EXPECT_EQ(calls, 0) << c.what;
  player.Seconds(1.0);
  EXPECT_FALSE(handle) << c.what;
  EXPECT_EQ(calls, 1) << c.what;
  const bool moved = node.transform().position() == engine::Vec3{10, 20, 0};
  EXPECT_EQ(moved, c.movedAtEnd) << c.what;
  const float scale = c.movedAtEnd ? 0.3f : 1.0f;
  EXPECT_NEAR(node.transform().localScale().x, scale, 1e-5f) << c.what;
  if (!c.movedAtEnd) {
    EXPECT_EQ(node.transform().position(), (engine::Vec3{0, 0, 0})) << c.what;
  }
  player.Seconds(3.0);
  EXPECT_EQ(calls, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectMonoTest,
                         ::testing::Values(EffectCase{"no flight", false, 1.0f, 0.0f, false},
                                           EffectCase{"flies after its wait", true, 2.0f, 0.5f, true},
                                           EffectCase{"ends before it flies", true, 1.0f, 2.0f, false}),
                         [](const auto& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

TEST_F(EffectComponentsTest, AnEffectDestroyedBeforeItsTimeStillCallsBackExactlyOnce) {
  engine::GameObject& go = world.CreateObject("effect");
  auto& fx = go.AddComponent<EffectMono>();
  fx.LifeTime = 2;
  int calls = 0;
  fx.DestroyCallback = [&] { ++calls; };
  player.Seconds(0.5);
  world.Destroy(&go);
  player.Frame();
  EXPECT_EQ(calls, 1);
  player.Seconds(3.0);
  EXPECT_EQ(calls, 1);
}

TEST_F(EffectComponentsTest, AnEffectCallbackThatDestroysTheEffectRunsOnce) {
  engine::GameObject& go = world.CreateObject("effect");
  auto& fx = go.AddComponent<EffectMono>();
  fx.LifeTime = 0.5f;
  int calls = 0;
  fx.DestroyCallback = [&] {
    ++calls;
    world.Destroy(&go);
  };
  player.Seconds(2.0);
  EXPECT_EQ(calls, 1);
}

// ---------------- SpineAudioSource ----------------

std::shared_ptr<engine::SkeletonData> EventSkeleton() {
  auto data = std::make_shared<engine::SkeletonData>("hero");
  data->AddAnimation("attack", 1.0f, {{"step", 0.25f}, {"hit", 0.5f}});
  data->AddAnimation("walk", 1.0f, {{"step", 0.25f}});
  return data;
}

// Which source played at each sound, in order.
std::vector<int> SourcesInTurn(engine::Player& player, const SpineAudioSource& audio, int sounds) {
  std::vector<size_t> seen(audio.audioSource.size(), 0);
  std::vector<int> order;
  for (int frame = 0; frame < 200 && int(order.size()) < sounds; ++frame) {
    player.Frame();
    for (size_t i = 0; i < audio.audioSource.size(); ++i) {
      size_t n = audio.audioSource[i]->events().size();
      for (; seen[i] < n; ++seen[i]) order.push_back(int(i));
    }
  }
  return order;
}

struct TurnCase {
  int eventNum;
  int sources;
  std::vector<int> order;
  bool logged;
};

class SpineAudioTurnTest : public EffectComponentsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(SpineAudioTurnTest, EachHitEventPlaysTheClipOnTheNextSourceInTurn) {
  const TurnCase& c = GetParam();
  engine::log::Capture cap;
  engine::AudioClip clip{"sword"};
  engine::SkeletonGraphic& g = SkeletonObject(world, EventSkeleton());
  auto& audio = g.gameObject().AddComponent<SpineAudioSource>();
  audio.eventName = "hit";
  audio.audioClip = &clip;
  audio.EventNum = c.eventNum;
  g.gameObject().SetActive(true);
  g.SetAnimation(0, "attack", true);
  player.Frame();
  ASSERT_EQ(int(audio.audioSource.size()), c.sources);
  EXPECT_EQ(SourcesInTurn(player, audio, int(c.order.size())), c.order);
  for (const auto& s : audio.audioSource)
    for (const engine::AudioEvent& e : s->events()) EXPECT_EQ(e.asset, &clip);
  EXPECT_EQ(cap.Contains(engine::log::Level::Error, "EventNum"), c.logged);
}

INSTANTIATE_TEST_SUITE_P(Sources, SpineAudioTurnTest,
                         ::testing::Values(TurnCase{1, 1, {0, 0, 0, 0}, false},
                                           TurnCase{3, 3, {1, 2, 0, 1, 2}, false},
                                           // no source would leave nothing to play on
                                           TurnCase{0, 1, {0, 0, 0}, true}),
                         [](const auto& info) { return "EventNum" + std::to_string(info.param.eventNum); });

TEST_F(EffectComponentsTest, SpineAudioSourceIgnoresEventsOfOtherNames) {
  engine::AudioClip clip{"sword"};
  engine::SkeletonGraphic& g = SkeletonObject(world, EventSkeleton());
  auto& audio = g.gameObject().AddComponent<SpineAudioSource>();
  audio.eventName = "hit";
  audio.audioClip = &clip;
  audio.EventNum = 2;
  g.gameObject().SetActive(true);
  g.SetAnimation(0, "walk", true);
  player.Seconds(3.0);
  ASSERT_EQ(audio.audioSource.size(), 2u);
  for (const auto& s : audio.audioSource) EXPECT_TRUE(s->events().empty());
}

// ---------------- UISpineAnimator ----------------

class UISpineAnimatorTest : public EffectComponentsTest {
 protected:
  UISpineAnimatorTest() {
    auto data = std::make_shared<engine::SkeletonData>("box");
    data->AddAnimation("open", 1.0f);
    g = &SkeletonObject(world, data);
    anim = &g->gameObject().AddComponent<UISpineAnimator>();
    anim->playing = engine::AnimationReference{"open"};
    anim->StartTime = 0.5f;
    anim->isDestory = true;
    anim->isScale = true;
    anim->ScaleTime = 0.25f;
    anim->startScale = {0.5f, 0.5f, 0.5f};
    anim->endtScale = {2, 2, 2};
    anim->endCallback = [this] { ++calls; };
    handle = &g->gameObject();
  }
  engine::SkeletonGraphic* g = nullptr;
  UISpineAnimator* anim = nullptr;
  engine::Ref<engine::GameObject> handle;
  int calls = 0;
};

TEST_F(UISpineAnimatorTest, StaysHiddenDuringTheDelayThenPlaysOnceScalesCallsBackAndGoes) {
  g->gameObject().SetActive(true);
  EXPECT_FALSE(g->enabled());
  player.Seconds(0.25);
  EXPECT_FALSE(g->enabled());
  EXPECT_TRUE(g->plays().empty());
  player.Seconds(0.75);
  EXPECT_TRUE(g->enabled());
  ASSERT_EQ(g->plays().size(), 1u);
  EXPECT_EQ(g->plays()[0].track, 0);
  EXPECT_EQ(g->plays()[0].animation, "open");
  EXPECT_FALSE(g->plays()[0].loop);
  EXPECT_EQ(g->transform().localScale(), (engine::Vec3{2, 2, 2}));
  EXPECT_EQ(calls, 0);
  player.Seconds(1.0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(handle);
}

TEST_F(UISpineAnimatorTest, DisabledDuringTheDelayItHidesAndNeverPlaysOrCallsBack) {
  g->gameObject().SetActive(true);
  player.Seconds(0.25);
  g->gameObject().SetActive(false);
  player.Seconds(3.0);
  EXPECT_FALSE(g->enabled());
  EXPECT_TRUE(g->plays().empty());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(handle);
}

TEST_F(UISpineAnimatorTest, TheCanvasRendererModeIsTheOppositeOfItsSwitch) {
  for (bool close : {false, true}) {
    engine::GameObject& go = world.CreateObject("spine");
    go.SetActive(false);
    auto& graphic = go.AddComponent<engine::SkeletonGraphic>();
    go.AddComponent<UISpineAnimator>().CloseAllowMultipleCanvasRenderers = close;
    go.SetActive(true);
    EXPECT_EQ(graphic.allowMultipleCanvasRenderers, !close) << close;
  }
}

// ---------------- UISpineMono ----------------

std::shared_ptr<engine::SkeletonData> TowerSkeleton() {
  auto data = std::make_shared<engine::SkeletonData>("tower");
  data->AddAnimation("idle", 0.5f);
  data->AddAnimation("blue", 0.5f);
  return data;
}

struct IndexCase {
  int index;
  const char* played;  // null: nothing plays
};

class UISpineMonoIndexTest : public EffectComponentsTest, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(UISpineMonoIndexTest, PlaysTheAnimationAtTheIndexAndNothingOutsideTheList) {
  engine::SkeletonGraphic& g = SkeletonObject(world, TowerSkeleton());
  auto& mono = g.gameObject().AddComponent<UISpineMono>();
  mono.animations = {engine::AnimationReference{"idle"}, engine::AnimationReference{"blue"}};
  g.gameObject().SetActive(true);
  g.allowMultipleCanvasRenderers = true;
  mono.PlayAnimator(GetParam().index, true, false);
  EXPECT_FALSE(g.allowMultipleCanvasRenderers);
  if (GetParam().played) {
    ASSERT_EQ(g.plays().size(), 1u);
    EXPECT_EQ(g.plays()[0].animation, GetParam().played);
    EXPECT_EQ(g.plays()[0].track, 0);
    EXPECT_TRUE(g.plays()[0].loop);
  } else {
    EXPECT_TRUE(g.plays().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Indices, UISpineMonoIndexTest,
                         ::testing::Values(IndexCase{0, "idle"}, IndexCase{1, "blue"},
                                           IndexCase{2, nullptr},  // equal to the count
                                           IndexCase{-1, nullptr}),
                         [](const auto& info) {
                           return info.param.index < 0 ? std::string("Negative") : "Index" + std::to_string(info.param.index);
                         });

// Seconds at which the first animation was replayed, over `seconds` of play.
std::vector<double> ReplayTimes(engine::Player& player, engine::World& world, const engine::SkeletonGraphic& g,
                                double seconds) {
  std::vector<double> times;
  size_t seen = 0;
  for (int i = 0; i < int(seconds / player.dt()); ++i) {
    player.Frame();
    for (; seen < g.plays().size(); ++seen) times.push_back(world.time().time);
  }
  return times;
}

TEST_F(EffectComponentsTest, RandomLoopReplaysTheFirstAnimationAtVaryingIntervalsWithinTheBoundsUntilDisabled) {
  world.random().Seed(42);
  engine::SkeletonGraphic& g = SkeletonObject(world, TowerSkeleton());
  auto& mono = g.gameObject().AddComponent<UISpineMono>();
  mono.animations = {engine::AnimationReference{"idle"}, engine::AnimationReference{"blue"}};
  mono.isRandomLoop = true;
  mono.minTime = 3;  // the bounds may come either way round
  mono.maxTime = 1;
  g.gameObject().SetActive(true);
  EXPECT_TRUE(g.allowMultipleCanvasRenderers);
  std::vector<double> times = ReplayTimes(player, world, g, 30);
  ASSERT_GE(times.size(), 8u);
  bool varied = false;
  for (size_t i = 1; i < times.size(); ++i) {
    const double gap = times[i] - times[i - 1];
    EXPECT_GE(gap, 1.0 - 1e-6) << i;
    EXPECT_LE(gap, 3.0 + player.dt() + 1e-6) << i;
    if (std::abs(gap - (times[1] - times[0])) > 1e-6) varied = true;
  }
  EXPECT_TRUE(varied);
  for (const engine::SkeletonPlay& p : g.plays()) {
    EXPECT_EQ(p.animation, "idle");
    EXPECT_FALSE(p.loop);
    EXPECT_EQ(p.track, 0);
  }
  const size_t before = g.plays().size();
  mono.SetEnabled(false);
  player.Seconds(10);
  EXPECT_EQ(g.plays().size(), before);
}

TEST_F(EffectComponentsTest, RandomLoopWithZeroOrNegativeBoundsReplaysOncePerFrameInsteadOfHanging) {
  engine::log::Capture cap;
  engine::SkeletonGraphic& g = SkeletonObject(world, TowerSkeleton());
  auto& mono = g.gameObject().AddComponent<UISpineMono>();
  mono.animations = {engine::AnimationReference{"idle"}};
  mono.isRandomLoop = true;
  mono.minTime = -2;
  mono.maxTime = 0;
  g.gameObject().SetActive(true);
  player.Frames(4);
  EXPECT_GE(g.plays().size(), 3u);
  EXPECT_LE(g.plays().size(), 5u);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "UISpineMono"));
}

TEST_F(EffectComponentsTest, RandomLoopIsOffWhenNotAsked) {
  engine::SkeletonGraphic& g = SkeletonObject(world, TowerSkeleton());
  auto& mono = g.gameObject().AddComponent<UISpineMono>();
  mono.animations = {engine::AnimationReference{"idle"}};
  mono.minTime = mono.maxTime = 0.25f;
  g.gameObject().SetActive(true);
  player.Seconds(3);
  EXPECT_TRUE(g.plays().empty());
}

// ---------------- Heart and CoinMove ----------------

class FactoryEffectsTest : public EffectComponentsTest {
 protected:
  FactoryEffectsTest() : r(BuildServicesRoot(world)) {}
  ServicesRoot r;
};

TEST_F(FactoryEffectsTest, TheHeartGoesBackToTheUIFactoryUnderItsNameAfterItsTime) {
  world.resources().RegisterTemplate("Prefabs/UI/Effect/Heart", [](engine::GameObject& go) {
    auto& h = go.AddComponent<Heart>();
    h.animationTime = 1;
    h.resourcePath = "Effect/Heart";
  });
  engine::GameObject* heart = r.manager->GetGameObjectResource(FactoryType::UIFactory, "Effect/Heart");
  ASSERT_NE(heart, nullptr);
  engine::Ref<engine::GameObject> handle(heart);
  player.Seconds(0.75);
  ASSERT_TRUE(handle);
  EXPECT_TRUE(heart->activeSelf());
  player.Seconds(0.5);
  EXPECT_FALSE(handle);  // the factory destroys what it took back
}

struct CoinCase {
  int prize;
  const char* text;
  int sprite;  // index into coinSprites
};

class CoinMoveTest : public FactoryEffectsTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinMoveTest, ShowsThePrizeAndItsPictureRisesFadesAndHandsItsCanvasBackReset) {
  const CoinCase& c = GetParam();
  world.resources().RegisterSprite("Pictures/NormalMordel/Game/Coin");
  world.resources().RegisterSprite("Pictures/NormalMordel/Game/ManyCoin");
  engine::GameObject& canvas = world.CreateObject("CoinCanvas");
  engine::GameObject& coin = world.CreateObject("Coin", &canvas.transform());
  coin.SetActive(false);
  auto& text = world.CreateObject("Tex_Coin", &coin.transform()).AddComponent<engine::Text>();
  auto& image = world.CreateObject("Img_Coin", &coin.transform()).AddComponent<engine::Image>();
  auto& move = coin.AddComponent<CoinMove>();
  move.prize = c.prize;
  coin.SetActive(true);

  ASSERT_NE(move.coinSprites[0], nullptr);
  ASSERT_NE(move.coinSprites[1], nullptr);
  EXPECT_EQ(text.text, c.text);
  EXPECT_EQ(image.sprite, move.coinSprites[size_t(c.sprite)]);
  player.Seconds(0.25);
  EXPECT_GT(coin.transform().localPosition().y, 0);
  EXPECT_LT(text.color.a, 1);
  EXPECT_TRUE(canvas.activeSelf());
  player.Seconds(0.5);
  EXPECT_FALSE(canvas.activeSelf());
  EXPECT_EQ(coin.transform().localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(text.color, engine::Color::white());
  EXPECT_EQ(image.color, engine::Color::white());
}

INSTANTIATE_TEST_SUITE_P(Prizes, CoinMoveTest,
                         ::testing::Values(CoinCase{499, "499", 0}, CoinCase{500, "500", 1}),
                         [](const auto& info) { return "Prize" + std::to_string(info.param.prize); });

}  // namespace
