#pragma once
// The battle screen's two video offers under its "ShakeParent": the revive offer "AgainLiving"
// (buttons "again" and "close") and the speed-up offer "ThreeSpeedPlane" (buttons "again" and
// "close", its text and video mark), with the lock button "LockThreeSpeed" that opens the latter.
namespace engine {
class GameObject;
}

void BuildBattleOffers(engine::GameObject& shakeParent);
