#pragma once
// The object templates of the monster debuffs: markers, the poison cloud and the explosions.
namespace engine {
class Resources;
}

void RegisterDebuffTemplates(engine::Resources& resources);
