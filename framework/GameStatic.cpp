#include "framework/GameStatic.hpp"

#include "battle/BuffInstanceCS.hpp"
#include "battle/BuffManager.hpp"
#include "framework/GameTrace.hpp"

// The new-save set-up, the migration and the fragment levels come with the draw and unlock rules;
// until then start-up only marks where they run.
void GameStatic::TestSaveTowersData() { GameTrace::Note("GameStatic::TestSaveTowersData"); }
void GameStatic::VersionUpdateData() { GameTrace::Note("GameStatic::VersionUpdateData"); }
void GameStatic::SetDebrisLevel() { GameTrace::Note("GameStatic::SetDebrisLevel"); }

std::unique_ptr<ITowersBuffBase> GameStatic::GetBuffClass(int id) { return BuffInstanceCS::Create(id); }

void GameStatic::ResetStatics() {
  isNeedChanceScene = false;
  // The battle's registries are game-wide state as well; a fresh world starts without them.
  BuffInstanceCS::ResetStatics();
  BuffManager::ResetStatics();
}
