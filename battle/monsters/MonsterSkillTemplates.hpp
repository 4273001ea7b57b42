#pragma once
// The templates of the monster skills and shadows.
namespace engine {
class Resources;
class GameObject;
}  // namespace engine

void RegisterMonsterSkillTemplates(engine::Resources& res);
// Puts the dash skill with its hidden dash look into a boss look, after the look's own picture.
void AddBossDash(engine::GameObject& look);
