// The monsters' moving parts on the battle screen with the shipped rows: the boss dash, the
// shadow, the look's animation speed, and the poison cloud's end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/effects/EffectManger.hpp"
#include "battle/effects/Poisonouse.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/monsters/MonsterSkills.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/skeleton.hpp"
#include "framework/GameController.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "support/battle_fixture.hpp"

namespace {

using testing_support::BattleWorld;

struct SkillWorld : BattleWorld {
  SkillWorld() { OpenBattle(5, {1011}); }

  // The battle button with a wave of these monsters next; the wave runs once its two seconds
  // have passed.
  MonsterPic* Release(const std::string& ids) {
    auto wave = std::make_shared<MonsterQueue>(ids, plane->monsterPath, plane->monsterPar.get(), plane, "1", 1.0f, 1.0f);
    plane->queues = {plane->queues.front(), wave};
    plane->nowMonserQueue = 0;
    StartWave();
    EXPECT_TRUE(player.RunUntil([&] { return !wave->monsters.empty(); }, 400));
    return wave->monsters.empty() ? nullptr : wave->monsters.front().get();
  }
};

// Dash starts over some seconds of frame time at a game speed, and the boss's speed meanwhile.
struct Dashes {
  std::vector<double> starts;
  int framesAtThreeTimes = 0;
  int frames = 0;
};

Dashes Watch(SkillWorld& w, MonsterPic& boss, double seconds) {
  PigToFoward* pig = boss.gameObject().GetComponentInChildren<PigToFoward>(true);
  EXPECT_NE(pig, nullptr);
  Dashes d;
  if (!pig) return d;
  const float base = boss.speed() / (pig->spine->gameObject().activeSelf() ? PigToFoward::kDashFactor : 1.0f);
  float last = pig->time1;
  for (int f = 0; f < int(seconds * 60); ++f) {
    w.player.Frame();
    if (pig->time1 < last) d.starts.push_back(w.world.time().time);
    last = pig->time1;
    if (d.starts.empty()) continue;  // before the first dash
    ++d.frames;
    if (std::abs(boss.speed() - base * 3) < 1e-3f) ++d.framesAtThreeTimes;
  }
  return d;
}

TEST(MonsterSkills, ABossDashesEveryTwoSecondsOfGameTime) {
  for (float speed : {1.0f, 2.0f}) {
    SkillWorld w;
    MonsterPic* boss = w.Release("301");
    ASSERT_NE(boss, nullptr);
    ASSERT_EQ(boss->quality, 2);
    GameController::Instance->gameSpeed = speed;
    Dashes d = Watch(w, *boss, 9);
    ASSERT_GE(d.starts.size(), 3u) << speed;
    for (size_t i = 1; i < d.starts.size(); ++i) EXPECT_NEAR(d.starts[i] - d.starts[i - 1], 2.0 / speed, 2.5 / 60) << speed;
    // Each dash ends as the next begins: the boss keeps three times its speed.
    EXPECT_GT(d.framesAtThreeTimes, d.frames * 9 / 10) << speed;
  }
}

TEST(MonsterSkills, ADashTriplesTheSpeedForTwoSecondsWithTheDashLookShown) {
  SkillWorld w;
  MonsterPic* boss = w.Release("301");
  ASSERT_NE(boss, nullptr);
  PigToFoward* pig = boss->gameObject().GetComponentInChildren<PigToFoward>(true);
  ASSERT_NE(pig, nullptr);
  pig->isStar = false;  // only the dash below
  const float base = boss->speed();
  pig->CreatSkill();
  EXPECT_FLOAT_EQ(boss->speed(), base * 3);
  EXPECT_TRUE(pig->spine->gameObject().activeSelf());
  w.player.Seconds(1.9);
  EXPECT_FLOAT_EQ(boss->speed(), base * 3);
  w.player.Seconds(0.2);
  EXPECT_FLOAT_EQ(boss->speed(), base);
  EXPECT_FALSE(pig->spine->gameObject().activeSelf());
}

TEST(MonsterSkills, ADashEndingAfterItsBossIsGoneTouchesNothing) {
  SkillWorld w;
  MonsterPic* boss = w.Release("301");
  ASSERT_NE(boss, nullptr);
  PigToFoward* pig = boss->gameObject().GetComponentInChildren<PigToFoward>(true);
  pig->isStar = false;
  pig->CreatSkill();
  w.world.Destroy(&boss->gameObject());
  w.player.Frame();
  // A monster made now may take the boss's memory; the dash's end must not reach it.
  MonsterPic* next = w.PlaceMonsters({{1, 0.5f}}).front();
  const float base = next->speed();
  w.player.Seconds(2.5);
  EXPECT_FLOAT_EQ(next->speed(), base);
}

TEST(MonsterSkills, AnOrdinaryMonsterWithADashSkillNeverDashes) {
  SkillWorld w;
  MonsterPic* m = w.Release("101");
  ASSERT_NE(m, nullptr);
  engine::GameObject& skill = w.world.CreateObject("Skill", m->transform().GetChild(0));
  auto& pig = skill.AddComponent<PigToFoward>();
  pig.Init(m);
  const float base = m->speed();
  w.player.Seconds(5);
  EXPECT_FLOAT_EQ(m->speed(), base);
  EXPECT_FLOAT_EQ(pig.time1, 0);
}

TEST(MonsterSkills, AShadowFollowsItsMonsterBelowItAndGoesWhenItDies) {
  for (const char* id : {"101", "301"}) {
    SkillWorld w;
    MonsterPic* m = w.Release(id);
    ASSERT_NE(m, nullptr);
    engine::Transform* back = EffectManger::instance->GetDownPar();
    ASSERT_GT(back->childCount(), 0);
    MonsterShader* shadow = back->GetChild(0)->gameObject().GetComponent<MonsterShader>();
    ASSERT_NE(shadow, nullptr) << id << ": the shadow is the back layer's first child";
    w.player.Frames(3);
    const float length = NewPlayerGuideManger::instance ? NewPlayerGuideManger::instance->length : 0;
    const float drop = length * MonsterShader::kRatio * (m->quality == 2 ? 2 : 1);
    EXPECT_NEAR(shadow->transform().position().x, m->transform().position().x, 1e-3) << id;
    EXPECT_NEAR(shadow->transform().position().y, m->transform().position().y - drop, 1e-2) << id;
    EXPECT_FLOAT_EQ(shadow->transform().localScale().x, m->quality == 2 ? 2 : 1) << id;
    engine::Ref<MonsterShader> kept = shadow;
    w.plane->playerLevel = 1000000;  // no level-up pick pauses the field
    m->Hit(1000000);
    w.player.Frames(2);
    EXPECT_FALSE(kept) << id;
  }
}

TEST(MonsterSkills, TheLookRunsAtTheGameSpeedAndStaysStillWhileFrozen) {
  SkillWorld w;
  MonsterPic* m = w.Release("101");
  ASSERT_NE(m, nullptr);
  MonsterAnimator* look = m->GetComponent<MonsterAnimator>();
  ASSERT_NE(look, nullptr);
  ASSERT_NE(look->skeletonGraphic_Appare.get(), nullptr);
  GameController::Instance->gameSpeed = 2;
  w.player.Frame();
  EXPECT_FLOAT_EQ(look->skeletonGraphic_Appare->timeScale, 2);
  m->Freeze();
  look->skeletonGraphic_Appare->timeScale = 0;  // as a freeze holds it
  GameController::Instance->gameSpeed = 3;
  w.player.Frame();
  EXPECT_FLOAT_EQ(look->skeletonGraphic_Appare->timeScale, 0);
  m->Unfreeze();
  look->skeletonGraphic_Appare->timeScale = 1;  // as a freeze's end leaves it
  w.player.Frame();
  EXPECT_FLOAT_EQ(look->skeletonGraphic_Appare->timeScale, 3);
}

TEST(MonsterSkills, ACloudStartsVanishingOneSecondBeforeItsLifetimeAndIsGoneAtIt) {
  // The shipped cloud of 90023 lives 3 s; one of 5 s starts vanishing at 4 s.
  for (float lifetime : {3.0f, 5.0f}) {
    SkillWorld w;
    GameController::Instance->SetIsPause(false);
    engine::GameObject* go = GameController::Instance->GetGameObjectResource("Effect/poisonBig", EffectManger::instance->GetDownPar());
    ASSERT_NE(go, nullptr);
    Poisonouse* made = go->GetComponent<Poisonouse>();
    Poisonouse& cloud = made ? *made : go->AddComponent<Poisonouse>();
    cloud.Init(10, 150, lifetime);
    engine::Ref<Poisonouse> kept = &cloud;
    w.player.Seconds(lifetime - 1 - 0.05);
    EXPECT_FALSE(cloud.isEnterDisAppear) << lifetime;
    w.player.Seconds(0.1);
    EXPECT_TRUE(cloud.isEnterDisAppear) << lifetime;
    w.player.Seconds(0.9);
    EXPECT_TRUE(kept) << lifetime;
    w.player.Seconds(0.1);
    EXPECT_FALSE(kept) << lifetime;
  }
}

}  // namespace
