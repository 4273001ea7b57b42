#pragma once
// Global game state and shared game operations.
#include <memory>

class ITowersBuffBase;

class GameStatic {
 public:
  // A more-games side scene is open: the UI hub ignores changes of the active scene meanwhile.
  static inline bool isNeedChanceScene = false;

  // New-save set-up and save migration, run at every start.
  static void TestSaveTowersData();
  static void VersionUpdateData();
  // Fragment levels of the cards, refreshed when the controller starts.
  static void SetDebrisLevel();
  // A fresh, initialised tower buff for a buff-value id, or none when the id has no tower buff.
  static std::unique_ptr<ITowersBuffBase> GetBuffClass(int id);
  static void ResetStatics();
};
