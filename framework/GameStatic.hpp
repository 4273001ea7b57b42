#pragma once
// Global game state and shared game operations.
class GameStatic {
 public:
  // New-save set-up and save migration, run at every start.
  static void TestSaveTowersData();
  static void VersionUpdateData();
  // Fragment levels of the cards, refreshed when the controller starts.
  static void SetDebrisLevel();
  static void ResetStatics() {}
};
