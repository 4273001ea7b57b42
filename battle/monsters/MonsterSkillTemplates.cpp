/*
 * Builds the monster shadow template and the boss dash skill in code. The template must be
 * registered before a wave asks for a shadow, and AddBossDash prepares the objects that
 * PigToFoward later switches on.
 */
#include "battle/monsters/MonsterSkillTemplates.hpp"

#include <memory>
#include <string>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterSkills.hpp"
#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

void RegisterMonsterSkillTemplates(engine::Resources& res) {
  res.RegisterTemplate("Prefabs/GamePrefabs/Effect/MonsterShader", [](engine::GameObject& root) {
    // The shadow must not catch touches meant for what lies beneath.
    root.AddComponent<engine::Image>().raycastTarget = false;
    root.AddComponent<MonsterShader>();
  });
}

void AddBossDash(engine::GameObject& look) {
  // Built on the first call and shared by all boss looks.
  static const std::shared_ptr<const engine::SkeletonData> dash = [] {
    auto data = std::make_shared<engine::SkeletonData>("BossDash");
    data->AddAnimation("animation", 0.5f);
    return data;
  }();
  engine::World& w = look.world();
  // Must sit directly under the look, because CreatSkill climbs exactly two parents to reach the
  // monster.
  engine::GameObject& skill = w.CreateObject("Skill", &look.transform());
  auto& pig = skill.AddComponent<PigToFoward>();
  engine::GameObject& dashLook = w.CreateObject("Dash", &skill.transform());
  auto& graphic = dashLook.AddComponent<engine::SkeletonGraphic>();
  graphic.SetSkeletonData(dash);
  pig.spine = &graphic;
  pig.anim = "animation";
  dashLook.SetActive(false);
}
