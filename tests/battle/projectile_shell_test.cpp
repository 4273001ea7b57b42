// The cannon's shell and the laser's missile: waiting for the launch event, the turn and the
// flight in game time, the impact with the cannon's current buff ids, a lost target.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/projectiles/MissileBullect.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/projectiles/Shell.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/skeleton.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/battle_fixture.hpp"
#include "support/battle_recording_buffs.hpp"

using testing_support::BattleWorld;

namespace {

// Fixture for projectiles loaded by hand into a running battle. Every TranslateHit is stored in
// meter as its type and signed value, in the order raised, so an empty meter means that no hit has
// been reported yet.
class Shells : public ::testing::Test {
 protected:
  Shells() {
    b.OpenBattle(1, {1011});
    gc = GameController::Instance;
    b.plane->isPasueWithBuffPlane = true;  // monsters stand where they are put
    gc->isBuilding = false;
    gc->SetIsPause(false);
    // The cannon is stood in for by a tower of the base class: its target choice and buff ids.
    cannon = b.BuildTower(1011, {0, 0});
    // The component is switched off but its object stays, so shells can still ask it for a target
    // and read its chanceBuffIDs, while the hits under test come from the projectiles that the
    // test loads.
    cannon->SetEnabled(false);
    GameAction::TranslateHit.Add([this](int type, int64_t v) { meter.emplace_back(type, v); });
  }

  // Each call puts one more monster on the field. Its 1000 health outlasts the default hit of 120,
  // so an impact can be read as a loss of health.
  MonsterPic* MonsterAt(engine::Vec3 p) {
    MonsterPic* m = b.PlaceMonsters({{0, 0.0f}})[0];
    m->transform().SetPosition(p);
    m->hp = 1000;
    return m;
  }

  // The shell starts at the origin, so a target's position is also its direction and distance from
  // the shell. A negative value marks a critical hit: the meter gets it signed, the monster loses
  // its magnitude. Init only arms the shell; it stays in state 0 until shellHide is raised.
  Shell* Load(MonsterPic* target, float value = -120) {
    engine::GameObject* go = gc->GetGameObjectResource("TowerAtkEffect/ShellBullect", gc->EffectPool.get());
    EXPECT_NE(go, nullptr);
    go->transform().SetPosition({0, 0, 0});
    Shell& s = go->AddComponent<Shell>();
    s.Init(&target->transform(), value, cannon);
    return &s;
  }

  // Returns -1 when no audio source has that name, which keeps a missing sound apart from one that
  // has no events yet.
  int Plays(const char* effect) const {
    auto& sounds = GameManager::Instance->audioSourceManager->AudioSources;
    auto it = sounds.find(effect);
    return it == sounds.end() ? -1 : int(it->second->events().size());
  }

  BattleWorld b;
  GameController* gc = nullptr;
  TowerPersonalProperty* cannon = nullptr;
  std::vector<std::pair<int, int64_t>> meter;
};

TEST_F(Shells, AShellWaitsForTheLaunchThenArrivesThreeQuartersOfASecondOfGameTimeLater) {
  for (float speed : {1.0f, 2.0f}) {
    // The loop below runs while the meter is empty, so the hit of the previous speed has to be
    // cleared first.
    meter.clear();
    gc->gameSpeed = speed;
    MonsterPic* m = MonsterAt({0, 1000});
    Shell* s = Load(m);
    // Thirty frames are half a second, as long as the whole turn at speed 1, so a shell that
    // started by itself would show here.
    b.player.Frames(30);
    EXPECT_EQ(s->state, 0);
    EXPECT_EQ(s->transform().position(), engine::Vec3{}) << "it waits for the launch event";
    GameAction::shellHide.Raise();
    int frames = 0;
    // The limit of 200 frames turns a shell that never lands into a failed check instead of an
    // endless loop. Expected are 0.75 x 60 + 1 = 46 frames at speed 1 and 23.5 at speed 2, which
    // the tolerance of 1 lets be 23 or 24.
    while (meter.empty() && frames < 200) {
      b.player.Frame();
      ++frames;
    }
    // 0.5 s turning and 0.25 s closing in, however far; the contact is heard a frame later.
    EXPECT_NEAR(frames, 0.75f / speed * 60 + 1, 1) << "at game speed " << speed;
  }
}

TEST_F(Shells, OnlyWaitingShellsLaunchOnTheEvent) {
  MonsterPic* m = MonsterAt({0, 1000});
  Shell* first = Load(m);
  Shell* second = Load(m);
  GameAction::shellHide.Raise();
  EXPECT_EQ(first->state, 1);
  EXPECT_EQ(second->state, 1);
  // Ten frames are a third of the half-second turn: time1 is above zero and the shell is still in
  // state 1, so a restart by the second event would show as a changed time1.
  b.player.Frames(10);
  const float turned = first->time1;
  ASSERT_GT(turned, 0);
  GameAction::shellHide.Raise();
  EXPECT_EQ(first->state, 1);
  EXPECT_FLOAT_EQ(first->time1, turned) << "a turning shell ignores a second launch";
}

TEST_F(Shells, ItTurnsTheShortWayRound) {
  MonsterPic* m = MonsterAt({-1000, 0});  // up axis to the left: 90 degrees
  MonsterPic* n = MonsterAt({1000, 0});   // to the right: 270 degrees, the same as -90
  Shell* left = Load(m);
  Shell* right = Load(n);
  GameAction::shellHide.Raise();
  EXPECT_FLOAT_EQ(left->targetRight.z, 90);
  EXPECT_FLOAT_EQ(left->rawRight.z, 0);
  EXPECT_FLOAT_EQ(right->targetRight.z, 270);
  // The start is written as 360 instead of 0 so that the turn to 270 covers 90 degrees. From 0 it
  // would sweep 270 degrees the other way and stand at 135 halfway, not at 315.
  EXPECT_FLOAT_EQ(right->rawRight.z, 360);
  b.player.Frames(15);  // halfway through the turn
  // The turn is read from the shell's first child, not from the shell's own transform.
  EXPECT_NEAR(right->transform().GetChild(0)->localEulerAngles().z, 315, 2);
}

TEST_F(Shells, TheImpactHitsWithTheCannonsCurrentIdsAndLeavesItsExplosion) {
  auto& recorder = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  gc->gameSpeed = 2;
  MonsterPic* m = MonsterAt({0, 600});
  m->defense = 0;
  cannon->chanceBuffIDs = {};
  Shell* s = Load(m);
  // The reference reads as null once the object is destroyed, so it can be asked after the impact,
  // when the plain pointer s must no longer be used.
  engine::Ref<engine::GameObject> shell = &s->gameObject();
  int shakes = 0;
  GameAction::CameraShake.Add([&] { ++shakes; });
  GameAction::shellHide.Raise();
  cannon->chanceBuffIDs = {1004};  // changed after the launch: the hit still carries it
  ASSERT_TRUE(b.player.RunUntil([&] { return !meter.empty(); }, 60));

  EXPECT_EQ(meter[0], std::make_pair(1, int64_t{-120}));
  EXPECT_EQ(m->hp, 1000 - 120);
  // The id list was empty at launch, so a single offer shows that the ids are read from the cannon
  // at impact. Buff id 1004 reaches the recorder as value id 10004.
  ASSERT_EQ(recorder.offers.size(), 1u);
  EXPECT_EQ(recorder.offers[0].valueId, 10004);
  EXPECT_EQ(recorder.offers[0].hitValue, -120);
  EXPECT_EQ(shakes, 1);
  EXPECT_EQ(Plays("导弹爆炸"), 1);
  engine::Transform* mark = m->transform().Find("TnagYiDaoPao(Clone)");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->localPosition(), (engine::Vec3{-50, 50, 0}));
  // The hit mark hangs on the monster, while the explosion lies in a layer of the battle screen at
  // the monster's world position.
  engine::Transform* front = b.plane->transform().Find("ShakeParent/monsterFowaedPar");
  engine::Transform* boom = front->Find("ShellBoom(Clone)");
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->position(), m->transform().position());
  EXPECT_FLOAT_EQ(boom->gameObject().GetComponent<engine::SkeletonAnimation>()->timeScale, 2);
  b.player.Frame();
  EXPECT_FALSE(shell.get());
  // Gone after 2 s divided by the game speed.
  b.player.Seconds(0.9);
  // At speed 2 the explosion lasts one second: after 0.9 s it is still there, and the next 0.15 s
  // take it past its end.
  EXPECT_NE(front->Find("ShellBoom(Clone)"), nullptr);
  b.player.Seconds(0.15);
  EXPECT_EQ(front->Find("ShellBoom(Clone)"), nullptr);
  EXPECT_EQ(meter.size(), 1u);
}

TEST_F(Shells, ALostTargetIsReplacedByTheCannonsChoiceAndWithoutOneTheShellGoes) {
  std::vector<MonsterPic*> ms = b.PlaceMonsters({{1, 0.5f}, {0, 0.5f}});
  ms[0]->transform().SetPosition({0, 800});
  ms[1]->transform().SetPosition({500, 0});
  Shell* s = Load(ms[1]);
  engine::Ref<engine::GameObject> shell = &s->gameObject();
  // Counted after Load, so the number includes the waiting shell's own subscription.
  const size_t listeners = GameAction::shellHide.size();
  // Taken off the field the way the wave takes its dead.
  auto remove = [&](MonsterPic* m) {
    std::erase(b.wave()->monsters, engine::Ref<MonsterPic>(m));
    m->gameObject().SetActive(false);
  };
  remove(ms[1]);
  b.player.Frame();
  EXPECT_EQ(s->desert.get(), &ms[0]->transform()) << "the front-attacking cannon's next choice";
  EXPECT_EQ(s->state, 0) << "it keeps waiting for the launch";
  remove(ms[0]);
  b.player.Frames(2);
  EXPECT_FALSE(shell.get());
  // The shell takes its subscription with it; one left behind would be called at the next launch
  // for an object that is gone.
  EXPECT_EQ(GameAction::shellHide.size(), listeners - 1);
  EXPECT_TRUE(meter.empty());
}

TEST_F(Shells, AMissileRisesThenClosesInOnItsOwnTargetWithTheGivenIds) {
  auto& recorder = testing_support::InstallRecordingBuffs(b.plane->gameObject());
  std::vector<MonsterPic*> ms = b.PlaceMonsters({{0, 0.5f}, {0, 0.5f}});
  ms[0]->transform().SetPosition({0, 200});   // on its way up, not its target
  ms[1]->transform().SetPosition({600, 600});
  for (MonsterPic* m : ms) m->hp = 1000;
  engine::GameObject& launcher = b.world.CreateObject("atkPos");
  engine::GameObject& go = b.world.CreateObject("Missile", gc->EffectPool.get());
  MissileBullect& missile = go.AddComponent<MissileBullect>();
  // The ids are handed over here, unlike the shell's, which come from the cannon at impact. The
  // 110 comes back as the type in the meter, and the positive 90 is an ordinary hit: 1000 - 90 =
  // 910.
  missile.Init(90, &ms[1]->transform(), &launcher.transform(), {1004}, 110, cannon);
  engine::Ref<engine::GameObject> alive = &go;
  ASSERT_TRUE(b.player.RunUntil([&] { return !meter.empty(); }, 200));
  EXPECT_EQ(meter[0], std::make_pair(110, int64_t{90}));
  EXPECT_EQ(ms[0]->hp, 1000);
  EXPECT_EQ(ms[1]->hp, 910);
  ASSERT_EQ(recorder.offers.size(), 1u);
  EXPECT_EQ(recorder.offers[0].valueId, 10004);
  b.player.Frame();
  EXPECT_FALSE(alive.get());
}

TEST_F(Shells, NeitherAShellNorAMissileGivesTheMeterAnythingForAMonsterAlreadyAtZeroHealth) {
  MonsterPic* shelled = MonsterAt({0, 600});
  Load(shelled);
  GameAction::shellHide.Raise();
  engine::GameObject& launcher = b.world.CreateObject("atkPos");
  engine::GameObject& go = b.world.CreateObject("Missile", gc->EffectPool.get());
  MonsterPic* missiled = MonsterAt({600, 600});
  go.AddComponent<MissileBullect>().Init(90, &missiled->transform(), &launcher.transform(), {}, 110, cannon);
  engine::Ref<engine::GameObject> missile = &go;
  // Both killed by other towers; they leave the field with the wave's next removal.
  for (MonsterPic* m : {shelled, missiled}) {
    // Health and flag are set directly instead of through Hit, so both targets are dead but still
    // on the field when the projectiles arrive.
    m->hp = 0;
    m->isIdle = true;
  }
  ASSERT_TRUE(b.player.RunUntil([&] { return !missile.get(); }, 300)) << "the missile is spent all the same";
  // Two seconds are well beyond the shell's flight of 0.75 s at normal speed, so the empty meter
  // covers its impact too.
  b.player.Seconds(2);
  EXPECT_TRUE(meter.empty());
}

}  // namespace
