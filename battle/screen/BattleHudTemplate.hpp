#pragma once
// The battle screen's HUD objects: coins and the coins-for-video pop-up, the speed button, the
// pause menu, the wave counter, the map art and the developer buttons.
namespace engine {
class GameObject;
class Resources;
}  // namespace engine
class DesertBattlePlane;

// Builds the HUD under the battle screen's "ShakeParent".
void BuildBattleHud(engine::GameObject& shakeParent, DesertBattlePlane& plane);
// The map art, the HUD's icons and its effects.
void RegisterBattleHudResources(engine::Resources& resources);
