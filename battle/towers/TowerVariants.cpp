/*
 * Looks up, by prefab path, a pair of plain function pointers: one adds the kind's component to a
 * game object, the other, where there is one, sets its starting values. The table is built once
 * and then only read, and a lookup hands out a pointer into it. A path without an entry gives
 * null, so the caller decides what such a kind gets. The cannon and the laser have adders of their
 * own, which also build the child objects they read.
 */
#include "battle/towers/TowerVariants.hpp"

#include <map>

#include "battle/towers/BaoCanDiTowerProperty.hpp"
#include "battle/towers/BaoZiTowerProperty.hpp"
#include "battle/towers/BulletBuffTowers.hpp"
#include "battle/towers/CornTowerProperty.hpp"
#include "battle/towers/CrabTowerProperty.hpp"
#include "battle/towers/CrayTowerProperty.hpp"
#include "battle/towers/FishTowerProperty.hpp"
#include "battle/towers/HybridTowers.hpp"
#include "battle/towers/PepperTowerProperty.hpp"
#include "battle/towers/RoastDuckTowerProperty.hpp"
#include "battle/towers/SauasgeTowerProperty.hpp"
#include "battle/towers/ShuiJiaoTowerProperty.hpp"
#include "battle/towers/SugarHuLuTowerProperty.hpp"
#include "battle/towers/VariantTemplates.hpp"
#include "battle/towers/ZhenHuluTowerProperty.hpp"
#include "battle/towers/ZongZiTowerProperty.hpp"
#include "engine/world.hpp"

namespace {

// T must derive from TowerPersonalProperty: returning the shared base gives each instantiation the
// one signature that the table's add pointer takes.
template <class T>
TowerPersonalProperty& Add(engine::GameObject& root) {
  return root.AddComponent<T>();
}

const std::map<std::string_view, TowerVariant>& Variants() {
  // Built at the first lookup. The keys only view their text, so they have to be string literals;
  // a key made from a temporary string would dangle.
  static const std::map<std::string_view, TowerVariant> variants = {
      // Support towers and the roast duck. The bun, pepper and duck take their accepted buffs from
      // the card at set-up; the dumpling keeps its template's, its card's (none). The duck's
      // template names no innate buff: 10010 reaches it through its special buff 9601.
      {"BaoZi", {Add<BaoZiTowerProperty>, nullptr}},
      {"RenShen", {Add<PepperTowerProperty>, nullptr}},
      {"ShuiJiao", {Add<ShuiJiaoTowerProperty>, [](TowerPersonalProperty& p, int) { p.buffID = std::vector<int>{}; }}},
      {"KaoYa", {Add<RoastDuckTowerProperty>, nullptr}},
      // The shooting variants.
      {"ZongZi", {Add<ZongZiTowerProperty>, SetSpecialBuffs}},
      {"XueGao", {Add<ZhenHuluTowerProperty>, SetSpecialBuffs}},
      {"XiaoLongXia", {Add<CrayTowerProperty>, SetSpecialBuffs}},
      {"TangHuLu", {Add<SugarHuLuTowerProperty>, SetSpecialBuffs}},
      {"YuMi", {Add<CornTowerProperty>, SetSpecialBuffs}},
      {"KaoYu", {Add<FishTowerProperty>, SetSpecialBuffs}},
      {"HanBao", {Add<HamburgTowerProperty>, SetSpecialBuffs}},
      {"DaZhaXie", {Add<CrabTowerProperty>, SetSpecialBuffs}},
      {"XiangChang", {Add<SauasgeTowerProperty>, SetSpecialBuffs}},
      {"XiGua", {Add<QilinIceElementTowerProperty>, SetSpecialBuffs}},
      // The hybrids.
      {"TangYiDaPao", {AddCannon, nullptr}},
      {"KaoJieShuangJiao", {Add<KaoJieShuaingJiaoTowerProperty>, nullptr}},
      {"ShuangChangHanBaoWang", {AddLaser, nullptr}},
      {"XiaBingXieJiang", {Add<CaryAndCrabTowerProperty>, nullptr}},
      {"LieRiShuangXiong", {Add<LieriShuangXiongTowerProperty>, nullptr}},
      {"BaoCanDi", {Add<BaoCanDiTowerProperty>, nullptr}},
  };
  return variants;
}

}  // namespace

const TowerVariant* TowerVariantOf(std::string_view prefabPath) {
  const auto& variants = Variants();
  auto it = variants.find(prefabPath);
  // The table is const and its nodes never move, so the pointer stays valid after the call.
  return it == variants.end() ? nullptr : &it->second;
}
