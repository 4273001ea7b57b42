#include "battle/towers/TowerVariants.hpp"

#include <map>

#include "battle/towers/BaoZiTowerProperty.hpp"
#include "battle/towers/PepperTowerProperty.hpp"
#include "battle/towers/RoastDuckTowerProperty.hpp"
#include "battle/towers/ShuiJiaoTowerProperty.hpp"
#include "engine/world.hpp"

namespace {

template <class T>
TowerPersonalProperty& Add(engine::GameObject& root) {
  return root.AddComponent<T>();
}

const std::map<std::string_view, TowerVariant>& Variants() {
  static const std::map<std::string_view, TowerVariant> variants = {
      // Support towers and the roast duck. The bun, pepper and duck take their accepted buffs from
      // the card at set-up; the dumpling keeps its template's, its card's (none). The duck's
      // template names no innate buff: 10010 reaches it through its special buff 9601.
      {"BaoZi", {Add<BaoZiTowerProperty>, nullptr}},
      {"RenShen", {Add<PepperTowerProperty>, nullptr}},
      {"ShuiJiao", {Add<ShuiJiaoTowerProperty>, [](TowerPersonalProperty& p) { p.buffID = std::vector<int>{}; }}},
      {"KaoYa", {Add<RoastDuckTowerProperty>, nullptr}},
  };
  return variants;
}

}  // namespace

const TowerVariant* TowerVariantOf(std::string_view prefabPath) {
  const auto& variants = Variants();
  auto it = variants.find(prefabPath);
  return it == variants.end() ? nullptr : &it->second;
}
