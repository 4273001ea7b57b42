/*
 * Assembles in code what the variants expect to find on their templates: child objects, skeleton
 * data with named animations, and accepted buff ids. The cannon and laser adders put the component
 * on the root first, then build the children and store pointers to them in it. The effect
 * templates are registered as builder functions under their resource paths and fill whatever root
 * they are given. Skeleton data is immutable once shared, so many objects hold the same copy.
 */
#include "battle/towers/VariantTemplates.hpp"

#include <fmt/format.h>

#include <memory>

#include "battle/projectiles/MissileBullect.hpp"
#include "battle/towers/DoubleChangAndHumble.hpp"
#include "battle/towers/TangYiDaPaoTowerProperty.hpp"
#include "data/DataManager.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

namespace {

constexpr const char* kGame = "Prefabs/GamePrefabs/";
// Skeleton adds this bone only on request, and here only the ray data asks for it.
constexpr const char* kRayBone = "kongzhi";

// The card of the kind's highest level holds every skill the kind has.
std::optional<std::vector<int>> SpecialBuffsOf(int type) {
  // Without the data manager there are no cards to read, and the result is the same as for a kind
  // whose cards name no buffs.
  DataManager* dm = DataManager::Instance();
  if (!dm) return std::nullopt;
  std::optional<std::vector<int>> best;
  // Card ids are 1000 + 10 * type + level, so type 3 reads 1031 to 1038. Going upwards, each card
  // with buffs replaces the one before; a level with no card or no buffs leaves the last find in
  // place.
  for (int level = 1; level <= 8; ++level)
    if (const ::towersExcelItem* card = dm->towersData.GettowersExcelItem(1000 + 10 * type + level))
      if (card->buffs) best = card->buffs;
  return best;
}

std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string& name, float seconds,
                                                     const std::vector<std::pair<std::string, float>>& events = {},
                                                     bool withRayBone = false) {
  auto data = std::make_shared<engine::SkeletonData>(name);
  data->AddAnimation("animation", seconds, events);
  if (withRayBone) data->AddBone(kRayBone);
  return data;
}

engine::SkeletonGraphic& SkeletonChild(engine::GameObject& root, const char* name,
                                       const std::shared_ptr<const engine::SkeletonData>& data) {
  engine::GameObject& child = root.world().CreateObject(name, &root.transform());
  auto& graphic = child.AddComponent<engine::SkeletonGraphic>();
  graphic.SetSkeletonData(data);
  return graphic;
}

// The laser: two muzzles, the two ray skeletons it reads at set-up, four hidden launchers.
void BuildLaser(engine::GameObject& root, DoubleChangAndHumble& laser) {
  engine::World& w = root.world();
  w.CreateObject("athPos1", &root.transform()).transform().SetLocalPosition({-40, 60, 0});
  w.CreateObject("athPos2", &root.transform()).transform().SetLocalPosition({40, 60, 0});
  // Static, so the first laser built makes the data and later ones share it.
  static const auto ray = Skeleton("LaserRay", 2.1f, {}, true);
  static const auto charge = Skeleton("LaserCharge", 1.8f);
  static const auto launcher = Skeleton("Launcher", 1.0f);
  laser.skeleton = &SkeletonChild(root, "Spine", charge);
  laser.one = &SkeletonChild(root, "one", charge);
  laser.two = &SkeletonChild(root, "two", ray);
  laser.three = &SkeletonChild(root, "three", charge);
  laser.four = &SkeletonChild(root, "four", ray);
  laser.left1 = &SkeletonChild(root, "left1", launcher);
  laser.left2 = &SkeletonChild(root, "left2", launcher);
  laser.right1 = &SkeletonChild(root, "right1", launcher);
  laser.right2 = &SkeletonChild(root, "right2", launcher);
  for (engine::SkeletonGraphic* s : {laser.left1.get(), laser.left2.get(), laser.right1.get(), laser.right2.get()})
    s->gameObject().SetActive(false);
  // Both entries have to name "animation", the only one Skeleton gives its data.
  laser.animations = {{"animation"}, {"animation"}};
}

// The cannon: its firing animation makes the shell at 0.3 s and launches it at 0.6 s.
void BuildCannon(engine::GameObject& root, TangYiDaPaoTowerProperty& cannon) {
  // The lambda runs once, for the first cannon; after that the data is const and shared by all
  // cannons.
  static const std::shared_ptr<const engine::SkeletonData> data = [] {
    auto d = std::make_shared<engine::SkeletonData>("TangYiDaPao");
    // Event times count in seconds from the start of the clip, and both fall within its 0.8 s.
    d->AddAnimation("Fire", 0.8f, {{"导弹停止", 0.3f}, {"导弹消失", 0.6f}});
    d->AddAnimation("Idle", 1.0f);
    return d;
  }();
  engine::GameObject& spine = root.world().CreateObject("Spine", &root.transform());
  auto& s = spine.AddComponent<engine::SkeletonAnimation>();
  s.SetSkeletonData(data);
  cannon.skeleton = &s;
  // These names must match the two animations added to the data above.
  cannon.animations = {{"Fire"}, {"Idle"}};
  engine::GameObject& muzzle = root.world().CreateObject("pos", &root.transform());
  // Local to the tower's root, so the muzzle stays 80 above the cannon's origin wherever the tower
  // stands.
  muzzle.transform().SetLocalPosition({0, 80, 0});
  cannon.pos = &muzzle.transform();
}

}  // namespace

// The component comes first because BuildCannon writes the skeleton and muzzle pointers into it.
TowerPersonalProperty& AddCannon(engine::GameObject& root) {
  auto& c = root.AddComponent<TangYiDaPaoTowerProperty>();
  BuildCannon(root, c);
  return c;
}

TowerPersonalProperty& AddLaser(engine::GameObject& root) {
  auto& l = root.AddComponent<DoubleChangAndHumble>();
  BuildLaser(root, l);
  return l;
}

// Replaces whatever buffID held, even with an absent value when no card of the kind names buffs.
void SetSpecialBuffs(TowerPersonalProperty& p, int type) { p.buffID = SpecialBuffsOf(type); }

void RegisterVariantEffectTemplates(engine::Resources& res) {
  const std::string game = kGame;
  res.RegisterTemplate(game + "CabButtle", [](engine::GameObject& root) {
    root.world().CreateObject("Crab", &root.transform()).AddComponent<engine::Image>().raycastTarget = false;
  });
  // Separate data from the statics in BuildLaser, though with the same names and lengths: a
  // duration changed here does not reach the laser's own children.
  const auto charge = Skeleton("LaserCharge", 1.8f);
  const auto ray = Skeleton("LaserRay", 2.1f, {}, true);
  // The same split as the laser's children: one and three charge, two and four are rays. Capturing
  // the shared pointer by value keeps the data alive after this function returns.
  for (const char* name : {"TowerAtkEffect/One", "TowerAtkEffect/Three"})
    res.RegisterTemplate(game + name, [charge](engine::GameObject& root) { SkeletonChild(root, "Spine", charge); });
  for (const char* name : {"TowerAtkEffect/Two", "TowerAtkEffect/Four"})
    res.RegisterTemplate(game + name, [ray](engine::GameObject& root) { SkeletonChild(root, "Spine", ray); });
  const auto missile = std::make_shared<engine::SkeletonData>("Missile");
  missile->AddAnimation("Launch", 0.3f).AddAnimation("Fly", 0.5f);
  res.RegisterTemplate(game + "TowerAtkEffect/Missile", [missile](engine::GameObject& root) {
    auto& s = root.AddComponent<engine::SkeletonAnimation>();
    s.SetSkeletonData(missile);
    auto& m = root.AddComponent<MissileBullect>();
    // The projectile drives the skeleton on its own root, and its animation names must match those
    // added to the missile data.
    m.skeleton = &s;
    m.animations = {{"Launch"}, {"Fly"}};
  });
  const auto mark = Skeleton("BaoCanDiMark", 1.0f);
  res.RegisterTemplate(game + "Effect/包餐帝技能", [mark](engine::GameObject& root) { SkeletonChild(root, "Spine", mark); });
}
