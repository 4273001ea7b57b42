/*
 * Holds the game and shows an offer first, then counts, reports and saves the opening; the member
 * pointers let one function serve offers with different counters and report methods.
 */
#include "battle/screen/BattleOfferOpening.hpp"

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/world.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"

void OpenBattleOffer(engine::GameObject& offer, DesertBattlePlane* plane, int BuryingPointDate::*sceneCount,
                     void (TDAnalyticsManager::*sceneReport)(int, int, int, float)) {
  if (GameController* gc = GameController::Instance) gc->SetIsPause(true);
  offer.SetActive(true);
  offer.transform().SetAsLastSibling();
  DataManager* dm = DataManager::Instance();
  // Without data or a plane the offer is already up and the game holds; just the count, report and
  // save are skipped.
  if (!dm || !plane) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  bp.*sceneCount += 1;
  const int level = GameManager::Instance ? GameManager::Instance->nowLevel : 0;
  (TDAnalyticsManager::instance().*sceneReport)(plane->isEndLess ? 2 : 1, level, plane->nowMonserQueue,
                                                float(bp.*sceneCount));
  dm->SaveData(true);
}
