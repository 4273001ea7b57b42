#pragma once
// The tray's tower piece and the objects a tower piece makes: its level badge, its bubble, the
// merge effect, the lock covers, the level pictures and the video offer.
namespace engine {
class Resources;
struct Template;
class Transform;
class World;
}  // namespace engine
class ItemPool;
class TowersItem;
class ZanCunItem;
class ZonePool;

// The tray's piece template: "Image" (which takes the touches and carries the tower object), a
// drag input that keeps the grab offset, and a canvas group.
inline constexpr const char* kTowersItemTemplate = "Prefabs/GamePrefabs/TowersItem";

void RegisterTowerPieceTemplates(engine::Resources& resources);

// What the build panel's copy of the piece template refers to in the editor.
struct TowersItemScene {
  ZonePool* zonePool = nullptr;
  ItemPool* itemPool = nullptr;
  engine::Transform* itemZonePool = nullptr;
  ZanCunItem* zanCunItem = nullptr;
  engine::Transform* dragParent = nullptr;
};

// A new piece from the template under parent, with the scene references set; null without the
// template.
TowersItem* MakeTowersItem(engine::World& world, engine::Transform* parent, const TowersItemScene& scene);
// The same from a given piece template (the tray's copy).
TowersItem* MakeTowersItem(engine::World& world, const engine::Template& pieceTemplate, engine::Transform* parent,
                           const TowersItemScene& scene);
