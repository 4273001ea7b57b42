#include "framework/GameStatic.hpp"

#include "framework/GameTrace.hpp"

// The new-save set-up, the migration and the fragment levels come with the draw and unlock rules;
// until then start-up only marks where they run.
void GameStatic::TestSaveTowersData() { GameTrace::Note("GameStatic::TestSaveTowersData"); }
void GameStatic::VersionUpdateData() { GameTrace::Note("GameStatic::VersionUpdateData"); }
void GameStatic::SetDebrisLevel() { GameTrace::Note("GameStatic::SetDebrisLevel"); }
