#pragma once
// The object templates of the battle: towers, their projectiles and markers, monsters with their
// looks and death effects, and the battle screen's object tree.
namespace engine {
class Resources;
class GameObject;
}  // namespace engine

void RegisterBattleTemplates(engine::Resources& resources);

// The battle screen's object tree under its root (what "Prefabs/UIPanel/DesertBattlePlane" builds).
void BuildDesertBattlePlane(engine::GameObject& root);
