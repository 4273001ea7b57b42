// One projectile on the battle screen: its flight at its own target, the contact with that
// monster and no other, what the hit carries, its trail, sounds and effects, and its hand-back.
#include <gtest/gtest.h>
#include <fmt/format.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "battle/projectiles/Bullect.hpp"
#include "battle/effects/HitAudioSource.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/projectiles/SpineRote.hpp"
#include "battle/projectiles/StarBullect.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/physics2d.hpp"
#include "engine/resources.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"

using testing_support::BattleWorld;

namespace {

class Projectile : public ::testing::Test {
 protected:
  Projectile() {
    b.OpenBattle(1, {1011});
    gc = GameController::Instance;
    // The wave is held, so monsters stand where they are put while the projectiles fly.
    b.plane->isPasueWithBuffPlane = true;
    gc->isBuilding = false;
    gc->SetIsPause(false);
    // Keeps each damage report as a pair of type and value, so Hits() counts reports and not
    // contacts: a projectile can be spent without adding one.
    GameAction::TranslateHit.Add([this](int type, int64_t v) { meter.emplace_back(type, v); });
  }

  std::vector<MonsterPic*> MonstersAt(const std::vector<engine::Vec3>& places) {
    // PlaceMonsters gets the same spot for each monster; the loop then moves them to their real
    // places, so the result follows the order of places.
    std::vector<MonsterPic*> ms = b.PlaceMonsters(std::vector<BattleWorld::Spot>(places.size(), {0, 0.0f}));
    for (size_t i = 0; i < ms.size(); ++i) {
      ms[i]->transform().SetPosition(places[i]);
      ms[i]->hp = 1000;
    }
    return ms;
  }

  // A projectile set up the way a firing tower sets it up.
  Bullect* Fire(MonsterPic* target, engine::Vec3 from, float value = 50, const std::string& kind = "ZongZi") {
    engine::GameObject* go = gc->GetGameObjectResource(fmt::format("Tower/{}/Bullect/1", kind), gc->EffectPool.get());
    EXPECT_NE(go, nullptr);
    go->transform().SetPosition(from);
    Bullect* p = go->GetComponent<Bullect>();
    p->moveSpeed = 1200;
    p->towerType = 1;
    p->targetTrans = &target->transform();
    p->attackValue = value;
    p->SetTuoWei(1);
    p->towerLevel = 1;
    p->path = fmt::format("Tower/{}/", kind);
    return p;
  }

  int Hits() const { return int(meter.size()); }

  BattleWorld b;
  GameController* gc = nullptr;
  std::vector<std::pair<int, int64_t>> meter;
};

// Speed 1200 times game speed 2 is 2400 units a second, or 40 a frame: 400 after ten frames and
// exactly 1000 after 25. The contact is seen one frame after arrival, so the hit comes in frame
// 26, and the projectile is gone a frame later.
TEST_F(Projectile, AtGameSpeedTwoItCovers2400UnitsASecondAndLandsExactlyOnItsTarget) {
  MonsterPic* m = MonstersAt({{1000, 300}})[0];
  gc->gameSpeed = 2;
  Bullect* p = Fire(m, {0, 300});
  // Points for colliders: only a projectile standing exactly on its target touches it.
  p->GetComponent<engine::CircleCollider2D>()->radius = 0;
  m->GetComponent<engine::CircleCollider2D>()->radius = 0;
  // A guarded reference that turns null once the object is destroyed; the plain pointer p could
  // not be asked after that.
  engine::Ref<engine::GameObject> shot = &p->gameObject();
  b.player.Frames(10);
  EXPECT_NEAR(p->transform().position().x, 400, 0.05f);
  b.player.Frames(15);
  ASSERT_TRUE(shot.get());
  EXPECT_EQ(p->transform().position(), m->transform().position());
  EXPECT_EQ(Hits(), 0);
  b.player.Frame();
  EXPECT_EQ(Hits(), 1);
  EXPECT_EQ(m->hp, 1000 - 50);
  b.player.Frame();
  EXPECT_FALSE(shot.get()) << "spent projectiles are handed back";
}

TEST_F(Projectile, ItPassesThroughMonstersThatAreNotItsTargetWithoutBeingSpent) {
  std::vector<MonsterPic*> ms = MonstersAt({{0, 200}, {0, 800}});
  Bullect* p = Fire(ms[1], {0, 0});
  engine::Ref<engine::GameObject> shot = &p->gameObject();
  // Stops past the monster at 200, or as soon as the projectile is gone, so a wrong hit ends the
  // wait early. The 40 frames below cover up to 800 units, enough for the remaining 500.
  b.player.RunUntil([&] { return !shot || shot->transform().position().y > 300; }, 60);
  ASSERT_TRUE(shot.get() && shot->activeSelf()) << "it is not spent on the monster in its way";
  EXPECT_EQ(ms[0]->hp, 1000);
  b.player.Frames(40);
  EXPECT_EQ(ms[0]->hp, 1000);
  EXPECT_EQ(ms[1]->hp, 950);
  EXPECT_EQ(Hits(), 1);
}

// The value is cut toward zero, where rounding would make 205.7 into 206. A negative value means a
// critical hit: the monster loses 205 and the meter gets -205. A value of -0.5 becomes 0 yet is
// still reported once.
TEST_F(Projectile, TheHitValueIsTruncatedAndTheMeterGetsItWithItsSign) {
  struct Case {
    float value;
    int damage;
    int64_t meter;
    int textType;  // 4 is the critical look
  };
  const Case cases[] = {{-205.7f, 205, -205, 4}, {205.7f, 205, 205, 0}, {-0.5f, 0, 0, 0}};
  for (const Case& c : cases) {
    meter.clear();
    MonsterPic* m = MonstersAt({{100, 0}})[0];
    m->defense = 0;
    Fire(m, {0, 0}, c.value);
    b.player.Frames(10);
    ASSERT_EQ(Hits(), 1) << c.value;
    EXPECT_EQ(meter[0], std::make_pair(1, c.meter)) << c.value;
    if (c.damage > 0) {
      EXPECT_EQ(m->hp, 1000 - c.damage) << c.value;
      EXPECT_EQ(b.plane->hitText.back().type, c.textType) << c.value;
    }
  }
}

TEST_F(Projectile, AHitOnAMonsterAlreadyAtZeroHealthGivesTheMeterNothing) {
  MonsterPic* m = MonstersAt({{100, 0}})[0];
  Bullect* p = Fire(m, {0, 0});
  engine::Ref<engine::GameObject> shot = &p->gameObject();
  // Killed by another tower: it leaves the field with the wave's next removal.
  m->hp = 0;
  m->isIdle = true;
  b.player.Frames(10);
  EXPECT_EQ(Hits(), 0);
  EXPECT_EQ(m->hp, 0);
  EXPECT_FALSE(shot.get()) << "the projectile is spent all the same";
}

TEST_F(Projectile, ItKeepsItsRotationWithinFifteenDegreesAndTakesTheUnsignedAngleBeyond) {
  struct Case {
    float degrees;  // direction to the target
    float rotation;
  };
  // At 10 degrees the turn is within the limit and the rotation stays 0. The angle carries no
  // sign, so targets at 30 and at -30 both give 30.
  const Case cases[] = {{10, 0}, {30, 30}, {-30, 30}, {120, 120}};
  for (const Case& c : cases) {
    MonsterPic* m = MonstersAt({engine::RotateZ({1000, 0}, c.degrees)})[0];
    Bullect* p = Fire(m, {0, 0});
    b.player.Frame();
    EXPECT_NEAR(p->transform().rotationZ(), c.rotation, 0.01f) << c.degrees;
    // Handed back here so that it cannot fly on into the next case.
    p->DestoryBullect();
  }
}

TEST_F(Projectile, ItsPictureSpinsWithTheGameSpeedUnlessTheTemplateSaysNot) {
  MonsterPic* m = MonstersAt({{1000, 0}})[0];
  gc->gameSpeed = 1.5f;
  Bullect* spinning = Fire(m, {0, 0});
  Bullect* still = Fire(m, {0, 0});
  still->isNotRotation = true;
  b.player.Frames(4);
  // The picture turns 6 degrees a frame times the game speed: 1.5 makes it 9, and four frames make
  // 36.
  EXPECT_NEAR(spinning->BullectImage->localEulerAngles().z, 4 * 9.0f, 0.01f);
  EXPECT_FLOAT_EQ(still->BullectImage->localEulerAngles().z, 0);
}

TEST_F(Projectile, PausingFreezesItAndTheBuildPhaseHandsItBack) {
  MonsterPic* m = MonstersAt({{1000, 0}})[0];
  Bullect* p = Fire(m, {0, 0});
  engine::Ref<engine::GameObject> shot = &p->gameObject();
  b.player.Frames(2);
  gc->SetIsPause(true);
  const engine::Vec3 held = p->transform().position();
  b.player.Frames(30);
  EXPECT_EQ(p->transform().position(), held);
  gc->SetIsPause(false);
  b.player.Frame();
  EXPECT_GT(p->transform().position().x, held.x);
  gc->isBuilding = true;
  b.player.Frames(2);
  EXPECT_FALSE(shot.get());
  EXPECT_EQ(Hits(), 0);
}

TEST_F(Projectile, GameOverHandsBackAProjectileThatStillRuns) {
  // Under the effect pool a projectile is switched off with it at game over; one elsewhere
  // sees the flag itself.
  MonsterPic* m = MonstersAt({{1000, 0}})[0];
  Bullect* p = Fire(m, {0, 0});
  engine::Ref<engine::GameObject> shot = &p->gameObject();
  p->transform().SetParent(nullptr);
  gc->SetGameover(true);
  b.player.Frames(2);
  EXPECT_FALSE(shot.get());
  EXPECT_EQ(Hits(), 0);
}

TEST_F(Projectile, AProjectileWhoseTargetIsGoneIsHandedBackWithoutDamage) {
  std::vector<MonsterPic*> ms = MonstersAt({{1000, 0}, {0, 1000}});
  Bullect* inactive = Fire(ms[0], {0, 0});
  Bullect* destroyed = Fire(ms[1], {0, 0});
  engine::Ref<engine::GameObject> a = &inactive->gameObject(), d = &destroyed->gameObject();
  b.player.Frames(2);
  // A target can vanish in two ways: this one is only switched off, the next is destroyed. Both
  // projectiles are still far from contact, so an ordinary hit cannot interfere.
  ms[0]->gameObject().SetActive(false);
  b.world.Destroy(&ms[1]->gameObject());
  b.player.Frames(2);
  EXPECT_FALSE(a.get());
  EXPECT_FALSE(d.get());
  EXPECT_EQ(Hits(), 0);
}

// The first call switches the object off and clears its target at once, but the object itself goes
// only with the next frame. A second call in between still finds a living object and must do
// nothing, not even log.
TEST_F(Projectile, HandingBackTwiceChangesNothing) {
  MonsterPic* m = MonstersAt({{1000, 0}})[0];
  Bullect* p = Fire(m, {0, 0});
  engine::Ref<engine::GameObject> shot = &p->gameObject();
  engine::log::Capture cap;
  p->DestoryBullect();
  p->DestoryBullect();
  EXPECT_FALSE(shot->activeSelf());
  EXPECT_FALSE(p->targetTrans);
  b.player.Frame();
  EXPECT_FALSE(shot.get());
  // The message reads Lines().front() only when the check fails, which is when there is a line to
  // read.
  EXPECT_TRUE(cap.Lines().empty()) << cap.Lines().front().text;
}

TEST_F(Projectile, TheTrailFollowsTheQualityOrTheVariantsOwnTemplate) {
  MonsterPic* m = MonstersAt({{1000, 0}})[0];
  auto trails = [](Bullect* p) {
    std::vector<std::string> names;
    for (engine::Transform* t : p->transform().children())
      if (t->gameObject().name().rfind("TouWie", 0) == 0) names.push_back(t->gameObject().name());
    return names;
  };
  Bullect* plain = Fire(m, {0, 0});
  plain->SetTuoWei(5);
  // Fire already attached quality 1, so a further call adds a second trail beside it and does not
  // replace the first.
  EXPECT_EQ(trails(plain), (std::vector<std::string>{"TouWie1(Clone)", "TouWie5(Clone)"}));
  EXPECT_EQ(plain->transform().Find("TouWie5(Clone)")->localPosition(), engine::Vec3{});
  Bullect* without = Fire(m, {0, 0});
  // Set only after Fire, so the first trail is there and the flag is seen refusing the second.
  without->isNotTuoWei = true;
  without->SetTuoWei(5);
  EXPECT_EQ(trails(without), (std::vector<std::string>{"TouWie1(Clone)"}));
  // The fish tower's own trail, whatever the quality.
  Bullect* fish = Fire(m, {0, 0}, 50, "KaoYu");
  EXPECT_NE(dynamic_cast<FishBullect*>(fish), nullptr);
  EXPECT_EQ(trails(fish), (std::vector<std::string>{"TouWieFish(Clone)"}));
}

TEST_F(Projectile, FiringSoundsOnceThroughAOneShotObjectThatGoesWithItsClip) {
  // Set before firing, because no frame runs between Fire and the checks: the sound starts inside
  // Fire.
  DataManager::Instance()->playerData.AudioVolme = 0.25f;
  MonsterPic* m = MonstersAt({{1000, 0}})[0];
  Fire(m, {0, 0});
  std::vector<HitAudioSource*> sounds = b.world.FindObjectsOfType<HitAudioSource>();
  ASSERT_EQ(sounds.size(), 1u);
  engine::AudioSource* s = sounds[0]->audioSource.get();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->events().size(), 1u);
  EXPECT_EQ(s->events()[0].clip, "6普通装备普攻音效");
  EXPECT_FLOAT_EQ(s->volume, 0.25f);
  b.player.Seconds(0.45);
  EXPECT_EQ(b.world.FindObjectsOfType<HitAudioSource>().size(), 1u);
  b.player.Seconds(0.1);
  EXPECT_TRUE(b.world.FindObjectsOfType<HitAudioSource>().empty()) << "the 0.5 s clip is over";
}

TEST_F(Projectile, TheImpactLeavesTheHitEffectTheHitSoundAndTheCannonsMark) {
  b.world.resources().RegisterClip("Test/hit", 0.2f);
  MonsterPic* m = MonstersAt({{300, 100}})[0];
  const engine::AudioClip* hit = b.world.resources().LoadClip("Test/hit");
  Bullect* p = Fire(m, {0, 100});
  p->hitClip = hit;
  p->type = 1;
  // Counted before the impact, since the firing sound's object is still there: the flight takes at
  // most 15 frames, or 0.25 s, and that clip lasts 0.5 s. The impact must add exactly one.
  const size_t sounds = b.world.FindObjectsOfType<HitAudioSource>().size();
  b.player.RunUntil([&] { return Hits() == 1; }, 30);
  ASSERT_EQ(Hits(), 1);

  engine::Transform* effect = gc->EffectPool->Find("1(Clone)");
  ASSERT_NE(effect, nullptr) << "the tower folder's hit effect of its level";
  EXPECT_EQ(effect->position(), m->transform().position());
  std::vector<HitAudioSource*> now = b.world.FindObjectsOfType<HitAudioSource>();
  ASSERT_EQ(now.size(), sounds + 1);
  EXPECT_EQ(now.back()->audioClip, hit);
  EXPECT_EQ(now.back()->transform().position(), m->transform().position());
  // The mark hangs under the monster and so moves with it, while the hit effect sits in the pool
  // at the place of impact.
  engine::Transform* mark = m->transform().Find("TnagYiDaoPao(Clone)");
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->localPosition(), (engine::Vec3{-50, 50, 0}));
  // The effects play once and go.
  b.player.Seconds(0.6);
  EXPECT_EQ(gc->EffectPool->Find("1(Clone)"), nullptr);
  EXPECT_EQ(m->transform().Find("TnagYiDaoPao(Clone)"), nullptr);
}

TEST_F(Projectile, TheSkeletonProjectileFacesAwayFromAFarTargetAndItsPictureMirrorsIt) {
  MonsterPic* m = MonstersAt({{0, 1000}})[0];
  Bullect* p = Fire(m, {0, 0}, 50, "TangHuLu");
  ASSERT_NE(dynamic_cast<SpineBullet*>(p), nullptr);
  SpineRote& mirror = p->gameObject().AddComponent<SpineRote>();
  mirror.Init(&m->transform());
  b.player.Frame();
  // More than 200 away, 90 degrees off its right axis: it turns its back to the target.
  EXPECT_NEAR(p->transform().rotationZ(), -90, 0.01f);
  b.player.Frame();
  ASSERT_TRUE(mirror.rote);
  // The projectile's right axis points down, away from the target. The picture's axis is its exact
  // opposite, so the picture points up at the target again.
  EXPECT_NEAR(engine::Distance(mirror.rote->right(), -p->transform().right()), 0, 1e-4f);
  // Close by it keeps its direction, even when the target lies elsewhere.
  m->transform().SetPosition(p->transform().position() + engine::Vec3{150, 0, 0});
  b.player.Frame();
  EXPECT_NEAR(p->transform().rotationZ(), -90, 0.01f);
}

TEST_F(Projectile, AStarHitsWhicheverMonsterItTouches) {
  MonsterPic* m = MonstersAt({{0, 0}})[0];
  m->defense = 0;
  engine::GameObject& star = b.world.CreateObject("Star");
  star.AddComponent<engine::CircleCollider2D>().isTrigger = true;
  // No target is set, unlike in Fire: touching the monster is enough. With no defense in the way,
  // 1000 - 70 leaves 930.
  star.AddComponent<StarBullect>().attackValue = 70;
  b.player.Frame();
  EXPECT_EQ(m->hp, 930);
}

}  // namespace
