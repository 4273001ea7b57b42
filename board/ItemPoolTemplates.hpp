#pragma once
// The tray's objects: the seven cell pieces, the placeholder of a piece flying back, and the
// tray itself with its horizontal row.
#include <string>

namespace engine {
class GameObject;
class Resources;
}  // namespace engine
class ItemPool;

// The cell-piece templates are named "GeZi" followed by their shape's tag: "1", "2", "2_1", "3",
// "3_1", "3_2", "3_3" for indexes 0 to 6.
std::string UnlockItemTemplate(int index);
inline constexpr const char* kGeZiItemTemplate = "Prefabs/GamePrefabs/GeZiItem";

void RegisterItemPoolTemplates(engine::Resources& resources);

// The tray on root with its row "Content" under `rowParent` (root itself when none) and the
// registered templates; the build panel sets the scene references of its pieces.
ItemPool& BuildItemPool(engine::GameObject& root, engine::GameObject* rowParent = nullptr);
