#pragma once
// A paused battle field of placed monsters on which the battle's own buff manager makes the
// debuffs of buff-value ids; the tests offer them hits, tick the monsters by hand, fix the next
// chance roll and read the damage meter.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "battle/buffs/IbuffBase.hpp"
#include "engine/math.hpp"
#include "support/battle_fixture.hpp"

struct BuffValueExcelItem;

namespace testing_support {

class DebuffField {
 public:
  explicit DebuffField(int monsters = 1, int monsterId = 101);

  BattleWorld b;
  std::vector<MonsterPic*> ms;
  std::vector<std::pair<int, int64_t>> meter;

  MonsterPic& m(size_t i = 0) const { return *ms.at(i); }
  // The debuff of the id offered a hit value through the monster; true when the monster keeps it.
  bool Offer(int valueId, int value, size_t monster = 0);
  // A fresh debuff of the id from the battle's buff manager.
  std::shared_ptr<IbuffBase> Make(int valueId) const;
  // Frames in which every placed monster moves once, as the wave moves them.
  void Tick(int frames = 1);
  void TickSeconds(double seconds) { Tick(int(seconds * 60 + 0.5)); }
  // Puts monster i at a world position (ticks move it on along the path).
  void Place(size_t i, engine::Vec3 at);
  // The next chance roll draws r.
  void NextRollIs(int r);
  // The shipped row of a buff value, changed for this test only.
  BuffValueExcelItem& Row(int valueId);
  // The wave takes the dead and arrived off the field in one running frame.
  void RunOneWaveFrame();
  int64_t Metered(int code) const;
  // Ice-qilin pieces the build phase reports on the board.
  void SetIceQilinPieces(int n);
  ~DebuffField();
};

}  // namespace testing_support
