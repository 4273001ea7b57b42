#pragma once
// The variant class each tower kind's template carries, by the battle rows' PrefabPath, with the
// template values of that kind. Kinds not listed carry the plain base (or the hybrids' base).
#include <string_view>

namespace engine {
class GameObject;
}
class TowerPersonalProperty;

struct TowerVariant {
  // Adds the kind's property component.
  TowerPersonalProperty& (*add)(engine::GameObject& root);
  // The kind's own template values, set over the shared ones; may be null.
  void (*values)(TowerPersonalProperty& p, int type);
};

// The variant of a kind, or null when the kind has none of its own.
const TowerVariant* TowerVariantOf(std::string_view prefabPath);
