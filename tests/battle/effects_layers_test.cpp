// The battle screen's effect layers and the effect pool: hidden while paused or over (clearing
// game over while paused shows the layers and keeps the pool hidden), emptied when a wave starts
// and when the build phase returns; the one-shot effect that plays once and goes.
#include <gtest/gtest.h>

#include "battle/effects/Effect.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/skeleton.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

// Fixture that opens a battle and keeps pointers to the two effect layers under the plane's
// ShakeParent and to the controller that owns the effect pool. The tests drive the pause, game
// over and wave calls through these, then read the layers' and pool's active flags or count their
// children.
class Layers : public ::testing::Test {
 protected:
  Layers() {
    b.OpenBattle(1, {1011});
    gc = GameController::Instance;
    front = b.plane->transform().Find("ShakeParent/monsterFowaedPar");
    back = b.plane->transform().Find("ShakeParent/monseterBackPar");
  }
  bool LayersShown() const { return front->gameObject().activeSelf() && back->gameObject().activeSelf(); }
  // Not the negation of LayersShown: with just one layer active both return false, so checking the
  // two together catches layers that have fallen out of step.
  bool LayersHidden() const { return !front->gameObject().activeSelf() && !back->gameObject().activeSelf(); }
  bool PoolShown() const { return gc->EffectPool->gameObject().activeSelf(); }
  void Fill() {
    // Three objects under each of three parents, so a filled battle gives Effects() == 9.
    for (engine::Transform* layer : {front, back, gc->EffectPool.get()})
      for (int i = 0; i < 3; ++i) b.world.CreateObject("fx", layer);
  }
  // Counts direct children only, so an effect built from nested objects counts once.
  int Effects() const { return front->childCount() + back->childCount() + gc->EffectPool->childCount(); }

  BattleWorld b;
  GameController* gc = nullptr;
  engine::Transform* front = nullptr;
  engine::Transform* back = nullptr;
};

TEST_F(Layers, TheBattleScreensLayersAreTheEffectManagersOwn) {
  ASSERT_NE(EffectManger::instance.get(), nullptr);
  EXPECT_EQ(EffectManger::instance.get(), b.plane->effectManger.get());
  EXPECT_EQ(EffectManger::instance->GetFowardPar(), front);
  EXPECT_EQ(EffectManger::instance->GetDownPar(), back);
}

TEST_F(Layers, PauseAndGameOverHideThemAndLeavingGameOverShowsTheLayersEvenWhilePaused) {
  // One call and the state expected after it. setsGameover picks which setter receives value. The
  // pool and the layers have separate expectations because they part in one row, where game over
  // is cleared during a pause.
  struct Step {
    const char* what;
    bool setsGameover;
    bool value;
    bool pool;
    bool layers;
  };
  // The rows form one sequence and each starts from the flags the previous one left, so their
  // order matters. "resume while over" expects everything hidden only because game over was set in
  // the row before it.
  const Step steps[] = {
      {"pause", false, true, false, false},
      {"resume", false, false, true, true},
      {"game over", true, true, false, false},
      {"resume while over", false, false, false, false},
      {"pause while over", false, true, false, false},
      {"game over cleared while paused", true, false, false, true},
      {"resume", false, false, true, true},
      {"game over cleared while running", true, false, true, true},
  };
  // The first row assumes a running battle, so both flags are cleared before the sequence begins.
  gc->SetGameover(false);
  gc->SetIsPause(false);
  for (const Step& s : steps) {
    if (s.setsGameover)
      gc->SetGameover(s.value);
    else
      gc->SetIsPause(s.value);
    EXPECT_EQ(PoolShown(), s.pool) << s.what;
    EXPECT_EQ(LayersShown(), s.layers) << s.what;
    EXPECT_EQ(LayersHidden(), !s.layers) << s.what;
  }
}

TEST_F(Layers, AWaveStartEmptiesThePoolAndBothLayers) {
  Fill();
  ASSERT_EQ(Effects(), 9);
  b.StartWave();
  b.player.Frame();
  EXPECT_EQ(Effects(), 0);
}

TEST_F(Layers, TheReturnToTheBuildPhaseEmptiesBothLayersOnceTheRoundBoxHasPlayed) {
  b.StartWave();
  // Filled after the wave has started, since the start itself would empty the layers.
  Fill();
  b.plane->TheRoundIsOver();  // a normal wave other than the last
  b.player.Frame();
  // One frame after the round ends the effects are still there; they go only within the 1.1
  // seconds that follow.
  EXPECT_GT(front->childCount() + back->childCount(), 0);
  b.player.Seconds(1.1);
  EXPECT_EQ(front->childCount() + back->childCount(), 0);
}

TEST_F(Layers, AnEffectPlaysItsAnimationOnceAndGoesWhenItIsOver) {
  gc->SetIsPause(false);  // the layers are shown
  auto data = std::make_shared<engine::SkeletonData>("fx");
  data->AddAnimation("boom", 0.8f);
  engine::GameObject& fx = b.world.CreateObject("fx", front);
  // Kept inactive while its child, skeleton and component are put together, so that the
  // SetActive(true) below is what starts the effect.
  fx.SetActive(false);
  engine::GameObject& spine = b.world.CreateObject("Spine", &fx.transform());
  auto& graphic = spine.AddComponent<engine::SkeletonGraphic>();
  graphic.SetSkeletonData(data);
  // Switched off beforehand so that the later check proves the effect itself enables the graphic.
  graphic.SetEnabled(false);
  fx.AddComponent<Effect>().playing = {"boom"};
  // The reference reads null once the object is destroyed, which lets the test observe the removal
  // without touching a dead object.
  engine::Ref<engine::GameObject> alive = &fx;
  fx.SetActive(true);
  EXPECT_TRUE(graphic.enabled());
  EXPECT_TRUE(graphic.allowMultipleCanvasRenderers);
  ASSERT_EQ(graphic.plays().size(), 1u);
  EXPECT_EQ(graphic.plays()[0].animation, "boom");
  EXPECT_FALSE(graphic.plays()[0].loop);
  // The animation lasts 0.8 s: at 0.75 s the effect must still exist, and at 0.85 s it must be
  // gone.
  b.player.Seconds(0.75);
  EXPECT_TRUE(alive.get());
  b.player.Seconds(0.1);
  EXPECT_FALSE(alive.get());
}

}  // namespace
