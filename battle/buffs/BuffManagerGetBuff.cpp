#include "battle/buffs/BuffManager.hpp"

// No debuff class is built yet: every value id is one without a monster debuff, which the
// monster skips.
std::shared_ptr<IbuffBase> BuffManager::GetBuff(int /*v*/) { return nullptr; }
