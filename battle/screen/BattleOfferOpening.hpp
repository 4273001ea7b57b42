#pragma once
// The opening the battle screen's two video offers (revive and speed-up) share.
#include "data/records.hpp"
#include "platform/TDAnalyticsManager.hpp"

class DesertBattlePlane;
namespace engine {
class GameObject;
}

// The game holds, the offer shows above its siblings, and its scene counter grows, is reported
// with the run's type, level and wave index, and is saved.
void OpenBattleOffer(engine::GameObject& offer, DesertBattlePlane* plane, int BuryingPointDate::*sceneCount,
                     void (TDAnalyticsManager::*sceneReport)(int, int, int, float));
