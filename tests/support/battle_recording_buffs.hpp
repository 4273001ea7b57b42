#pragma once
// A battle buff manager whose debuffs only record what the monsters offer them.
#include <memory>
#include <vector>

#include "battle/buffs/BuffManager.hpp"

namespace testing_support {

class RecordingBuffManager : public BuffManager {
 public:
  struct Offer {
    int valueId;
    int hitValue;
  };
  std::vector<Offer> offers;
  std::vector<int> ids() const;
  // Offers of these value ids are kept on the monster.
  std::vector<int> kept;
  int removals = 0;
  int ticks = 0;

  std::shared_ptr<IbuffBase> GetBuff(int v) override;
};

// Replaces the battle screen's buff manager for the rest of the test.
RecordingBuffManager& InstallRecordingBuffs(engine::GameObject& battleScreen);

}  // namespace testing_support
