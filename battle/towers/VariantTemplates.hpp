#pragma once
// The child objects and values the shooting and hybrid tower variants read, and the effect
// templates they make.
#include <string>

namespace engine {
class GameObject;
class Resources;
}  // namespace engine
class TowerPersonalProperty;

// The cannon and the laser with the child objects they read.
TowerPersonalProperty& AddCannon(engine::GameObject& root);
TowerPersonalProperty& AddLaser(engine::GameObject& root);
// A shooting variant accepts every skill its kind's cards name.
void SetSpecialBuffs(TowerPersonalProperty& p, int type);

// The crab, the laser's charges and rays, the missile and the BaoCanDi marker.
void RegisterVariantEffectTemplates(engine::Resources& resources);
