#pragma once
// The battle screen's damage meter window and recipe book, with their rows.
namespace engine {
class GameObject;
class Resources;
}  // namespace engine
class DesertBattlePlane;

// Builds the statistics button and window, the recipe button, its highlight and the book under
// the battle screen's "ShakeParent", and binds the meter's frame and bar pictures.
void BuildBattleMeterAndBook(engine::GameObject& shakeParent, DesertBattlePlane& plane);
// The rows "TranslatetItem" and "TrategyItem" and the meter's pictures.
void RegisterBattleMeterResources(engine::Resources& resources);
