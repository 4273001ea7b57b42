/*
 * Drives the real tip manager through a simulated player with fixed steps of 0.1 s and checks what
 * appears on the tip canvas, and when. TipWatch steps the player one frame at a time and records
 * each tip object that turns up, so both tests read their timing from its frame count. Each test
 * boots its own world and runs two frames before it uses the TipManger instance.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/TipManger.hpp"
#include "support/GameFixture.hpp"

using testing_support::GameWorld;

namespace {

struct Shown {
  int frame;
  std::string text;
};

// Steps frames and notes each tip on the tip canvas in the frame it first appears.
struct TipWatch {
  explicit TipWatch(engine::Player& p) : player(p) {}
  engine::Player& player;
  // Keyed by object id rather than text, so the second "two" in a burst still counts as a new tip.
  std::map<engine::ObjectId, bool> seen;
  std::vector<Shown> shown;
  int frame = 0;

  std::vector<engine::GameObject*> Tips() const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* c : TipManger::instance->par->children())
      if (c->gameObject().name() == "stringTip(Clone)") out.push_back(&c->gameObject());
    return out;
  }
  void Frame() {
    player.Frame();
    ++frame;
    for (engine::GameObject* tip : Tips())
      if (!seen[tip->id()]) {
        seen[tip->id()] = true;
        shown.push_back({frame, tip->GetComponentInChildren<engine::Text>(true)->text});
      }
  }
};

TEST(Tips, ABurstIsShownOneTipAtATimeAFifthOfASecondApartStartingAtTheNextFrame) {
  GameWorld g;
  engine::Player player(g.world, 0.1f);
  g.Boot();
  player.Frames(2);
  ASSERT_NE(TipManger::instance, nullptr);
  TipWatch watch(player);
  for (const char* s : {"金币不足", "one", "two", "two", "four"}) TipManger::instance->AddTip(s);
  for (int i = 0; i < 12; ++i) watch.Frame();
  std::vector<std::string> texts;
  std::vector<int> frames;
  for (const Shown& s : watch.shown) texts.push_back(s.text), frames.push_back(s.frame);
  EXPECT_EQ(texts, (std::vector<std::string>{"金币不足", "one", "two", "two", "four"}));
  // At 0.1 s a frame, a fifth of a second is two frames, hence every odd frame. The run goes on to
  // frame 12, past frame 11 where a sixth tip would fall.
  EXPECT_EQ(frames, (std::vector<int>{1, 3, 5, 7, 9}));
  EXPECT_TRUE(TipManger::instance->queue.empty());
}

TEST(Tips, ATipRisesFromThePosMarkerKeepsItsAlphaForHalfTheRiseThenFadesOutAndIsDestroyed) {
  GameWorld g;
  engine::Player player(g.world, 0.1f);
  g.Boot();
  player.Frames(2);
  TipManger& tips = *TipManger::instance;
  engine::Vec3 pos = g.world.Find("TipCanvas/pos")->transform().position();
  EXPECT_EQ(tips.starPos, pos);

  TipWatch watch(player);
  tips.AddTip("看完视频才能获得奖励");
  watch.Frame();
  ASSERT_EQ(watch.Tips().size(), 1u);
  // Held as a Ref because the loop tests it after the tip is destroyed, when it must read as
  // false.
  engine::Ref<engine::GameObject> tip(watch.Tips().front());
  EXPECT_EQ(tip->transform().position(), pos);
  auto* group = tip->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);

  float lastY = pos.y;
  bool faded = false;
  int frames = 0;
  while (tip && frames < 40) {
    watch.Frame();
    ++frames;
    if (!tip) break;
    engine::Vec3 p = tip->transform().position();
    EXPECT_FLOAT_EQ(p.x, pos.x);
    EXPECT_GT(p.y, lastY);
    lastY = p.y;
    // The rise in units of 200: at 100 up v is 0.5 and alpha stays 1, at 300 up v is 1.5 and alpha
    // should be 0.5.
    float v = (p.y - pos.y) / 200;
    if (v <= 1) {
      EXPECT_FLOAT_EQ(group->alpha, 1);
    } else {
      EXPECT_NEAR(group->alpha, 1 - (v - 1), 1e-4);
      faded = true;
    }
  }
  EXPECT_TRUE(faded);
  EXPECT_EQ(frames, 25);  // 2.5 s
  EXPECT_LT(lastY, pos.y + 400);
  EXPECT_GT(lastY, pos.y + 390);
}

}  // namespace
