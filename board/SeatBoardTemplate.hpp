#pragma once
// The seat board's object tree and the board's effect templates and pictures.
namespace engine {
class Resources;
class GameObject;
}  // namespace engine
class ZonePool;

// Puts the board on parent: "ZoneContent" with the 35 cells laid out by a grid, each with its
// picture, its green and red looks, and the starting area unlocked.
ZonePool& BuildSeatBoard(engine::GameObject& parent);
// The 35 cells alone under a new "ZoneContent" of parent, laid out as the board's; the starting
// area unlocked or every cell locked.
engine::GameObject& BuildCellGrid(engine::GameObject& parent, bool withStartingArea);

// The cell pictures of each art set, the green and red looks, the cell flash "GeZiHight" and the
// lightning "Effect/闪电链接".
void RegisterSeatBoardTemplates(engine::Resources& resources);

// Indexes of the cells that begin unlocked: the middle three columns of the middle three rows.
inline constexpr int kStartingArea[] = {11, 12, 13, 16, 17, 18, 21, 22, 23};
