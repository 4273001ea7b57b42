/*
 * Rolls a buff id in one step or in two, and fills buffDic from GetBuff. Both rolls return
 * RandomEntry's result as it is, 0 for an empty pool included, and neither checks nor records
 * drawn ids as GetBuffId does.
 */
#include <algorithm>

#include "battle/buffs/BuffManager.hpp"
#include "engine/log.hpp"

void BuffManager::InitBuffDic() {
  buffDic.clear();
  for (int id : DebuffIds())
    if (std::shared_ptr<IbuffBase> debuff = GetBuff(id)) buffDic[id] = std::move(debuff);
}

int BuffManager::RandomBuffIDNow() {
  const int r = RandomRange(0, 1000);
  if (r <= kNowSpecialRollMax) return RandomEntry(allSpecialBuffs, "special");
  if (r <= kNowGreenRollMax) return RandomEntry(GreenGeneralBuffs, "green");
  if (r <= kNowBlueRollMax) return RandomEntry(BlueGeneralBuffs, "blue");
  return RandomEntry(PurpleBuffs, "purple");
}

int BuffManager::RandomBuffID() {
  const int first = RandomRange(0, 100);
  engine::log::Info("第一次随机数是{0},小于60则，获取私有buff，大于50获取通用buff", first);
  if (first < kFirstRollSpecialBelow) return RandomEntry(allSpecialBuffs, "special");
  const int second = RandomRange(0, 100);
  // A count of 1 raises the bound from 80 to 90; from 2 on it is 100, and no purple buff can come.
  const int ordinaryBelow = std::min(kSecondRollOrdinaryBelow + kOrdinaryWidenPerCount * count, 100);
  engine::log::Info("第二次随机数是{0},小于{1}则，获取一般通用buff", second, ordinaryBelow);
  if (second < ordinaryBelow) {
    // Merging the pools gives each id an equal chance: with 6 green and 2 blue, each has one in
    // eight.
    std::vector<int32_t> ordinary = GreenGeneralBuffs;
    ordinary.insert(ordinary.end(), BlueGeneralBuffs.begin(), BlueGeneralBuffs.end());
    return RandomEntry(ordinary, "green and blue");
  }
  return RandomEntry(PurpleBuffs, "purple");
}
