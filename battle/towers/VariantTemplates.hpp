#pragma once
// The variant classes that the shooting and hybrid tower templates carry, with the template
// values and child objects those variants read, and the effect templates they make.
#include <string>

namespace engine {
class GameObject;
class Resources;
}  // namespace engine
class TowerPersonalProperty;

// Adds the variant of a shooting or hybrid tower kind to its template's root; null for kinds
// whose variant is built elsewhere.
TowerPersonalProperty* AddTowerVariant(engine::GameObject& root, const std::string& prefabPath, int type);

// The crab, the laser's charges and rays, the missile and the BaoCanDi marker.
void RegisterVariantEffectTemplates(engine::Resources& resources);
