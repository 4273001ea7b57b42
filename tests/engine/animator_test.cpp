/*
 * Checks which calls to Play change what an animator shows and what is recorded about them. A test
 * puts an Animator on a fresh object, calls Play under some condition, then compares
 * currentState() with the list from plays(), which also holds the refused calls. The Animation
 * component is checked in the same way through Play's return value and currentClip().
 */
#include "engine/animator.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/world.hpp"

using namespace engine;

namespace {

class AnimatorTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(AnimatorTest, PlaySwitchesStateAndRecordsTheSpeedOfEachPlay) {
  auto& a = world.CreateObject("tower").AddComponent<Animator>();
  // A record keeps the speed at the moment of the call, so the later change to 1 must not alter
  // the first one.
  a.speed = 2;
  a.Play("Attack");
  a.speed = 1;
  a.Play("Attack");
  EXPECT_EQ(a.currentState(), "Attack");
  ASSERT_EQ(a.plays().size(), 2u);
  EXPECT_EQ(a.plays()[0].speed, 2);
  EXPECT_EQ(a.plays()[1].speed, 1);
  EXPECT_TRUE(a.plays()[0].played);
}

TEST_F(AnimatorTest, ADisabledOrInactiveAnimatorOrAnUnknownStateKeepsTheCurrentState) {
  log::Capture cap;
  auto& a = world.CreateObject("tower").AddComponent<Animator>();
  // The list makes "Dance" unknown; in the test above states is left untouched and "Attack" plays.
  a.states = {"Idle", "Attack"};
  a.Play("Idle");
  a.SetEnabled(false);
  a.Play("Attack");
  a.SetEnabled(true);
  a.gameObject().SetActive(false);
  a.Play("Attack");
  a.gameObject().SetActive(true);
  a.Play("Dance");
  EXPECT_EQ(a.currentState(), "Idle");
  ASSERT_EQ(a.plays().size(), 4u);
  // Record 0 is the "Idle" that did play; the three after it were refused for being disabled,
  // inactive and unknown.
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(a.plays()[i].played) << i;
  EXPECT_TRUE(cap.Contains(log::Level::Warning, "\"Dance\""));
}

class PlaysChildOnCreate : public Component {
 public:
  // Find needs the child to be there already, so creation has to run after the whole tree is
  // built.
  void OnCreate() override { gameObject().transform().Find("Carrot")->gameObject().GetComponent<Animator>()->Play("Grow"); }
};

TEST_F(AnimatorTest, AParentsCreationMayPlayItsChildsAnimatorBeforeTheChildIsEnabled) {
  world.resources().RegisterTemplate("Panel", [](GameObject& root) {
    root.AddComponent<PlaysChildOnCreate>();
    root.world().CreateObject("Carrot", &root.transform()).AddComponent<Animator>();
  });
  GameObject* panel = world.Instantiate(*world.resources().LoadTemplate("Panel"));
  EXPECT_EQ(panel->transform().Find("Carrot")->gameObject().GetComponent<Animator>()->currentState(), "Grow");
}

TEST_F(AnimatorTest, LegacyAnimationPlaysOnlyItsOwnClips) {
  log::Capture cap;
  auto& a = world.CreateObject("panel").AddComponent<Animation>();
  a.clips = {"Grow"};
  EXPECT_TRUE(a.Play("Grow"));
  EXPECT_FALSE(a.Play("Shrink"));
  // The refused clip leaves the previous one current.
  EXPECT_EQ(a.currentClip(), "Grow");
  EXPECT_TRUE(cap.Contains(log::Level::Warning, "\"Shrink\""));
}

}  // namespace
