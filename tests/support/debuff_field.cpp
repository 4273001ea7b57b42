/*
 * Sets up a battle whose monsters can take many hits, so tests can watch debuffs work on them. The
 * constructor opens the level, places the monsters and starts collecting emitted hits in the
 * meter; the other methods then drive single steps of the battle by hand. Chance rolls go through
 * the world's own random generator, while the ice-qilin count reaches the debuffs through a static
 * hook.
 */
#include "support/debuff_field.hpp"

#include <gtest/gtest.h>

#include "battle/buffs/BuffManager.hpp"
#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

namespace testing_support {

DebuffField::DebuffField(int monsters, int monsterId) {
  b.OpenBattle(1, {1011});
  std::vector<BattleWorld::Spot> spots(size_t(monsters), BattleWorld::Spot{0, 0.0f});
  ms = b.PlaceMonsters(spots, monsterId);
  for (MonsterPic* mp : ms) {
    mp->hp = 100000;
    mp->defense = 0;
  }
  GameAction::TranslateHit.Add([this](int code, int64_t v) { meter.emplace_back(code, v); });
  SetIceQilinPieces(1);
}

// The hook is static and would outlive this field, so it is emptied here.
DebuffField::~DebuffField() { SpeedLower::GetBinJiLinCount = nullptr; }

// Judged by the length of the monster's debuff list: a debuff that merely refreshes or replaces
// one already held counts as not kept.
bool DebuffField::Offer(int valueId, int value, size_t monster) {
  MonsterPic& target = m(monster);
  const size_t before = target.ibuffs.size();
  target.MonsetGetABuffWithVlaue(valueId, value);
  return target.ibuffs.size() > before;
}

std::shared_ptr<IbuffBase> DebuffField::Make(int valueId) const { return BuffManager::Instance->GetBuff(valueId); }

void DebuffField::Tick(int frames) {
  for (int i = 0; i < frames; ++i) {
    b.player.Frame();
    for (MonsterPic* mp : ms)
      if (mp && mp->transform().gameObject().activeSelf()) mp->UpdateMove();
  }
}

void DebuffField::Place(size_t i, engine::Vec3 at) { m(i).transform().SetPosition(at); }

void DebuffField::NextRollIs(int r) {
  engine::Random& random = b.world.random();
  // Tries seeds until a probe's first draw is r, then gives that seed to the world's generator.
  // Another draw made in between would use up the prepared roll.
  for (uint64_t seed = 1; seed < 100000; ++seed) {
    engine::Random probe(seed);
    if (probe.Range(0, 100) == r) {
      random.Seed(seed);
      return;
    }
  }
  ADD_FAILURE() << "no seed draws " << r;
}

BuffValueExcelItem& DebuffField::Row(int valueId) {
  for (BuffValueExcelItem& row : DataManager::Instance()->buffValueExcelData.items)
    if (row.id == valueId) return row;
  // The first row is returned only so that the reference stays valid after the failure is
  // recorded.
  ADD_FAILURE() << "no buff-value row " << valueId;
  return DataManager::Instance()->buffValueExcelData.items.front();
}

void DebuffField::RunOneWaveFrame() {
  GameController& gc = *GameController::Instance;
  gc.SetIsPause(false);
  gc.isBuilding = false;
  b.player.Frame();
  gc.SetIsPause(true);
}

int64_t DebuffField::Metered(int code) const {
  int64_t sum = 0;
  for (const auto& [c, v] : meter)
    if (c == code) sum += v;
  return sum;
}

void DebuffField::SetIceQilinPieces(int n) {
  SpeedLower::GetBinJiLinCount = [n] { return n; };
}

}  // namespace testing_support
