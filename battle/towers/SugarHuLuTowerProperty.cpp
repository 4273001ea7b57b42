/*
 * Fires a slowing projectile at the current target and attaches a SpineRote to it. When the tower
 * holds both slows, only the projectile's own list loses the plain one; chanceBuffIDs keeps both
 * for later shots.
 */
#include "battle/towers/SugarHuLuTowerProperty.hpp"

#include <algorithm>

#include "battle/projectiles/Bullect.hpp"
#include "battle/projectiles/SpineRote.hpp"

namespace {
constexpr int kSlow = 1004;
// The stronger slow: a projectile carrying it drops the plain one.
constexpr int kStrongerSlow = 9041;

bool Holds(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
}  // namespace

void SugarHuLuTowerProperty::InitValue(const ::battleTowersExcelItem& item) {
  TowerPersonalProperty::InitValue(item);
  TakeCardBuffs();
  chanceBuffIDs.push_back(kSlow);
}

void SugarHuLuTowerProperty::Attack() {
  if (!Desert) return;
  // Kept aside because GetDesert replaces Desert before SpineRote is given the target this
  // projectile was fired at.
  engine::Transform* target = Desert.get();
  BullectShot shot;
  shot.target = target;
  Bullect* b = FireBullect(shot);
  if (b && Holds(b->buffsId, kSlow) && Holds(b->buffsId, kStrongerSlow))
    b->buffsId.erase(std::find(b->buffsId.begin(), b->buffsId.end(), kSlow));
  GetDesert();
  if (b) b->gameObject().AddComponent<SpineRote>().Init(target);
  PlayAttackAnimation();
}
