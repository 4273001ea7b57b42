// A tower's real projectiles give a monster the debuff of its bullet buff: the debuff shows on
// the monster and ends on time; and every buff-value id the manager knows makes its own class.
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "battle/buffs/BuffManager.hpp"
#include "battle/buffs/debuffs/DamageOverTime.hpp"
#include "battle/buffs/debuffs/InstantHits.hpp"
#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/buffs/debuffs/SplashHits.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/effects/PoisonSmall.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "support/battle_fixture.hpp"
#include "support/debuff_field.hpp"

using testing_support::BattleWorld;

namespace {

// Looks through the direct children of the forward effect parent and matches by the address of the
// monster a marker refers to, so a marker of another monster is passed over. Null means no marker
// for this one, which the end of the test below relies on.
PoisonSmall* MarkerOn(const MonsterPic* m) {
  for (engine::Transform* t : EffectManger::instance->GetFowardPar()->children())
    if (auto* p = t->gameObject().GetComponent<PoisonSmall>(); p && p->monster.get() == m) return p;
  return nullptr;
}

TEST(DebuffScenario, APoisonFromAProjectileShowsOnTheMonsterTicksAndEndsFourSecondsAfterTheLastHit) {
  BattleWorld b;
  b.OpenBattle(1, {1011});
  MonsterPic* m = b.PlaceMonsters({{0, 0.2f}})[0];
  // Enough health to outlive every hit and tick of the run; the test reads the monster until its
  // marker is gone.
  m->hp = 100000;
  TowerPersonalProperty* tower = b.BuildTower(1011, {0, 700});
  // Without critical hits each projectile deals the plain 40 from which the expected tick of 12 is
  // worked out.
  tower->CriticalRate = 0;
  tower->chanceBuffIDs = {1008};  // its row names the poison 10008: 4 s, 30 percent
  // Both numbers count calls of step(); -1 in lastHit means that nothing has hit yet, and the
  // first waiting loop runs on that.
  int frame = 0, lastHit = -1;
  std::vector<int> ticks;
  GameAction::TranslateHit.Add([&](int type, int64_t v) {
    // Every projectile hit moves this on, because a new hit restarts the poison and its end counts
    // from the latest one. The poison's own ticks arrive as type 8 and must not move it.
    if (type == 1) lastHit = frame;
    if (type == 8) {
      ticks.push_back(frame);
      EXPECT_EQ(v, 12) << "30 percent of the zongzi's 40";
    }
  });
  // Opens the battle by hand instead of starting a wave, so the placed monster is the only target.
  GameController::Instance->isBuilding = false;
  GameController::Instance->SetIsPause(false);
  // The frame number goes up after the frame has run, so a hit in the very first frame is recorded
  // as 0, not 1.
  auto step = [&] {
    b.player.Frame();
    ++frame;
  };
  while (lastHit < 0 && frame < 600) step();
  // The wait gives up after 600 frames; without a hit the rest of the test would have nothing to
  // measure from.
  ASSERT_GE(lastHit, 0);
  step();
  ASSERT_NE(debuffs::Held<Methysis>(*m), nullptr);
  PoisonSmall* marker = MarkerOn(m);
  ASSERT_NE(marker, nullptr) << "the poison shows on the monster";
  // The tower stops: the last hit so far is the last one.
  b.world.Destroy(&tower->gameObject());
  // A projectile already in the air may still land here. That does no harm, as the next loop reads
  // lastHit afresh on each pass.
  for (int i = 0; i < 60; ++i) step();
  EXPECT_EQ(marker->transform().position(), m->transform().position()) << "the marker follows";
  while (frame < lastHit + 240 - 2) step();
  // Four seconds are 240 frames at 60 a second. With a last hit in frame 50 the loop stops at
  // frame 288, two short of the end at 290, and the three steps below lead to 291, just past it.
  EXPECT_NE(debuffs::Held<Methysis>(*m), nullptr) << "still poisoned just before four seconds";
  step();
  step();
  step();
  EXPECT_EQ(debuffs::Held<Methysis>(*m), nullptr) << "over four seconds after the last hit";
  EXPECT_TRUE(m->ibuffs.empty());
  ASSERT_FALSE(ticks.empty());
  // The frame is counted from the start of the run, not from the first hit, so this is only a
  // lower bound.
  EXPECT_GE(ticks.front(), 30);
  // The marker outlives the debuff while it plays its end, so its absence can be checked only some
  // frames after the debuff is gone.
  for (int i = 0; i < 40; ++i) step();
  EXPECT_EQ(MarkerOn(m), nullptr) << "the marker has played its end and is gone";
}

// Compares the exact dynamic type, so an object of a class derived from T fails, which a
// dynamic_cast would let through. The null test comes first because typeid needs an object to look
// at.
template <class T>
bool Is(const std::shared_ptr<IbuffBase>& d) {
  return d && typeid(*d) == typeid(T);
}

TEST(DebuffFactory, EachMonsterDebuffIdMakesItsOwnClassAndOtherIdsMakeNothing) {
  testing_support::DebuffField f;
  BuffManager& bm = *BuffManager::Instance;
  // Pairs a class with all the ids that make it; the pointer holds one instantiation of Is, so
  // that a single loop can check different classes.
  struct Case {
    std::vector<int> ids;
    bool (*is)(const std::shared_ptr<IbuffBase>&);
  };
  const Case cases[] = {
      {{10004, 90020}, Is<SpeedLower>},       {{10005}, Is<Bleed>},
      {{10006}, Is<EliteMonsteHie>},          {{10007}, Is<CarbBoom>},
      {{10008, 90021}, Is<Methysis>},         {{10009, 90025}, Is<CrayHurt>},
      {{10011}, Is<HameburdBomm>},            {{10012}, Is<FreezeExterHit>},
      {{20002}, Is<AllMethysis>},             {{20003}, Is<BoomKing>},
      {{20004}, Is<CaryAndCrabRend>},         {{20005}, Is<BaoCanDiMiaoSha>},
      {{20006}, Is<FreezeBommKing>},          {{90022}, Is<AddMethysisNum>},
      {{90023}, Is<IdleCreatPoisonouse>},     {{90024}, Is<Division>},
      {{90026}, Is<BloomAddRange>},           {{90027}, Is<BoomHitProbility>},
      {{90028}, Is<RangeHit>},                {{90029}, Is<BloomAndDeepenHit>},
      {{90031}, Is<BleedTenPercent>},         {{90035}, Is<ExtreOneHundredHit>},
      {{90036}, Is<Freeze>},                  {{99007, 99008, 99009}, Is<CommonSpeedLower>},
      {{99999}, Is<DelAndCreadFreezeHit>},
  };
  for (const Case& c : cases)
    for (int id : c.ids) {
      std::shared_ptr<IbuffBase> a = bm.GetBuff(id);
      EXPECT_TRUE(c.is(a)) << id;
      // The first object is still held in a while the second is made, so two different addresses
      // really mean two objects and not one address used again.
      EXPECT_NE(a, bm.GetBuff(id)) << id << ": a fresh one each time";
    }
  for (int id : {10010, 90030, 90032, 90033, 90034, 90001, 99010, 0, -1}) EXPECT_EQ(bm.GetBuff(id), nullptr) << id;
  // Read from its row at making: the short poison lasts 4 s, the long one 6 s.
  EXPECT_FLOAT_EQ(std::static_pointer_cast<Methysis>(bm.GetBuff(10008))->methysisTime, 4);
  // The cast is unchecked; it rests on the table above, which pairs 10008 and 90021 with Methysis.
  EXPECT_FLOAT_EQ(std::static_pointer_cast<Methysis>(bm.GetBuff(90021))->methysisTime, 6);
  // Both ice debuffs read the ice-storm row whatever id they were made for.
  EXPECT_EQ(std::static_pointer_cast<DelAndCreadFreezeHit>(bm.GetBuff(99999))->chance, 30);
}

TEST(DebuffFactory, AValueIdWithoutARowActsWithZerosAndSaysSo) {
  testing_support::DebuffField f;
  DataManager::Instance()->buffValueExcelData.Init("[]");  // the poison's row is gone
  engine::log::Capture log;
  // The monster takes the poison although its row is missing. The capture has to exist before this
  // call, since the error is logged while the debuff is made and offered.
  EXPECT_TRUE(f.Offer(10008, 100));
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "10008"));
  f.Tick(5);
  EXPECT_TRUE(f.m().ibuffs.empty()) << "a poison of no duration is over at once";
}

}  // namespace
