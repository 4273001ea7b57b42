#pragma once
// Everything a fresh world needs to run the game: scenes, templates, clips, and the reset of
// the game's static state (tests call it with every new world).
#include "engine/world.hpp"
#include "framework/SceneIndex.hpp"

namespace game {

// The sound clips the editor lists on the controller: music, then effects.
const std::vector<const char*>& MusicClipNames();
const std::vector<const char*>& EffectClipNames();

void RegisterResources(engine::World& world);
void RegisterScenes(engine::World& world);
void ResetStatics();

// Registers everything, resets the statics and opens the start scene, which starts the game.
void Boot(engine::World& world);

}  // namespace game
