// The maker of monster debuffs: a fresh, initialised instance for each buff-value id that acts
// on monsters.
#include <algorithm>
#include <functional>
#include <unordered_map>

#include "battle/buffs/BuffManager.hpp"
#include "battle/buffs/debuffs/DamageOverTime.hpp"
#include "battle/buffs/debuffs/InstantHits.hpp"
#include "battle/buffs/debuffs/Slows.hpp"
#include "battle/buffs/debuffs/SplashHits.hpp"

namespace {

using Maker = std::shared_ptr<IbuffBase> (*)();

// Gives every debuff class a plain function of the same signature, so the table can hold them as
// Maker pointers. Each call makes a new object, so no two debuffs share state.
template <class T>
std::shared_ptr<IbuffBase> Make() {
  return std::make_shared<T>();
}

// Several ids may share a class, such as 10004 and 90020 for SpeedLower; GetBuff then passes the
// id to Init, the only thing here that tells them apart. Ids 90024 and 90035 are also listed in
// the tower-buff table, and the two lookups are independent.
const std::unordered_map<int, Maker>& Makers() {
  static const std::unordered_map<int, Maker> makers = {
      {10004, Make<SpeedLower>},       {90020, Make<SpeedLower>},
      {10005, Make<Bleed>},            {10006, Make<EliteMonsteHie>},
      {10007, Make<CarbBoom>},         {10008, Make<Methysis>},
      {90021, Make<Methysis>},         {10009, Make<CrayHurt>},
      {90025, Make<CrayHurt>},         {10011, Make<HameburdBomm>},
      {10012, Make<FreezeExterHit>},   {20002, Make<AllMethysis>},
      {20003, Make<BoomKing>},         {20004, Make<CaryAndCrabRend>},
      {20005, Make<BaoCanDiMiaoSha>},  {20006, Make<FreezeBommKing>},
      {90022, Make<AddMethysisNum>},   {90023, Make<IdleCreatPoisonouse>},
      {90024, Make<Division>},         {90026, Make<BloomAddRange>},
      {90027, Make<BoomHitProbility>}, {90028, Make<RangeHit>},
      {90029, Make<BloomAndDeepenHit>}, {90031, Make<BleedTenPercent>},
      {90035, Make<ExtreOneHundredHit>}, {90036, Make<Freeze>},
      {99007, Make<CommonSpeedLower>}, {99008, Make<CommonSpeedLower>},
      {99009, Make<CommonSpeedLower>}, {99999, Make<DelAndCreadFreezeHit>},
  };
  return makers;
}

}  // namespace

std::shared_ptr<IbuffBase> BuffManager::GetBuff(int v) {
  auto it = Makers().find(v);
  if (it == Makers().end()) return nullptr;
  std::shared_ptr<IbuffBase> debuff = it->second();
  // Init must come before the debuff is handed out, because the maker takes no id.
  debuff->Init(v);
  return debuff;
}

std::vector<int> BuffManager::DebuffIds() {
  std::vector<int> ids;
  for (const auto& [id, make] : Makers()) ids.push_back(id);
  // The map's iteration order is unspecified, so sorting is what makes the result ascending and
  // repeatable.
  std::sort(ids.begin(), ids.end());
  return ids;
}
