/*
 * Looks up the UI hub through the game manager singleton, and detects its opening from the trace
 * log rather than from UI objects.
 */
#include "support/ui_hub.hpp"

#include <string>

#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/UIManager.hpp"

namespace testing_support {

UIFacade* Hub() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
}

bool RunToHub(engine::Player& player, int maxFrames) {
  // Only lines logged after this call count, so an earlier opening does not end the wait.
  size_t seen = GameTrace::Lines().size();
  auto opened = [&] {
    const auto& lines = GameTrace::Lines();
    for (size_t i = seen; i < lines.size(); ++i)
      if (lines[i].rfind("hub opened", 0) == 0) return true;
    return false;
  };
  return player.RunUntil(opened, maxFrames);
}

}  // namespace testing_support
