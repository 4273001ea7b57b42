/*
 * Gives BaseFactory the path of the game prefabs; the rest is inherited.
 */
#pragma once
#include "framework/BaseFactory.hpp"

class GameFactory : public BaseFactory {
 public:
  GameFactory() : BaseFactory("Prefabs/GamePrefabs/") {}
};
