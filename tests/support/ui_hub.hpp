#pragma once
// Reaching the main scene's hub in a booted game.
#include "engine/player.hpp"

class UIFacade;

namespace testing_support {

// The running game's UI hub, or none before the root exists.
UIFacade* Hub();
// Steps frames until the main scene state has opened its hub; whether it did within the bound.
bool RunToHub(engine::Player& player, int maxFrames = 600);

}  // namespace testing_support
