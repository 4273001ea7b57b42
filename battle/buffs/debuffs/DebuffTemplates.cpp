/*
 * Registers a builder under each effect path that the debuffs ask the game factory for. A builder
 * receives a root object and fits it with graphics and components. The poison marker and the cloud
 * come complete, so the code that spawns them finds their component in place, while the plain
 * effects stay bare and their spawner adds what it needs.
 */
#include "battle/buffs/debuffs/DebuffTemplates.hpp"

#include <memory>
#include <string>

#include "battle/effects/PoisonSmall.hpp"
#include "battle/effects/Poisonouse.hpp"
#include "engine/physics2d.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/world.hpp"

namespace {

std::shared_ptr<const engine::SkeletonData> Skeleton(const std::string& name,
                                                     std::initializer_list<std::pair<const char*, float>> animations) {
  auto data = std::make_shared<engine::SkeletonData>(name);
  for (const auto& [animation, seconds] : animations) data->AddAnimation(animation, seconds);
  return data;
}

void AddGraphic(engine::GameObject& root, const char* name, const std::shared_ptr<const engine::SkeletonData>& data) {
  engine::GameObject& child = root.world().CreateObject(name, &root.transform());
  child.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(data);
}

}  // namespace

void RegisterDebuffTemplates(engine::Resources& res) {
  const std::string game = "Prefabs/GamePrefabs/";
  // The builder captures the shared pointer by value, so the data outlives this function and every
  // marker uses the same copy.
  auto marker = Skeleton("poisonSmall", {{"appear", 1.0f}, {"stay", 0.7f}, {"loop", 1.0f}, {"end", 0.5f}});
  res.RegisterTemplate(game + "Effect/poisonSmall", [marker](engine::GameObject& root) {
    AddGraphic(root, "Appare", marker);
    AddGraphic(root, "Stay", marker);
    root.AddComponent<PoisonSmall>();
  });
  auto cloud = Skeleton("poisonBig", {{"appear", 1.2f}, {"loop", 1.0f}, {"vanish", 1.0f}});
  res.RegisterTemplate(game + "Effect/poisonBig", [cloud](engine::GameObject& root) {
    AddGraphic(root, "Spine", cloud);
    // No radius is set here; IdleCreatPoisonouse passes it to the cloud's Init.
    auto& circle = root.AddComponent<engine::CircleCollider2D>();
    circle.isTrigger = true;
    root.AddComponent<Poisonouse>();
  });
  auto king = Skeleton("ShuangChangHanBaoWang", {{"animation", 1.97f}});
  res.RegisterTemplate(game + "Effect/双肠汉堡王", [king](engine::GameObject& root) { AddGraphic(root, "Spine", king); });
  // An empty builder still matters: without a registered template MakeEffect returns null, and the
  // bleed, burn or freeze would have no object to attach its PoisonSmall to.
  for (const char* plain : {"Effect/Bleed", "Effect/burn", "Effect/冰冻", "Effect/speedLow", "Bloom", "Effect/冰暴",
                            "Effect/蟹钳撕裂", "Effect/烈日双雄"})
    res.RegisterTemplate(game + plain, [](engine::GameObject&) {});
}
