#include "framework/Heart.hpp"

#include "engine/log.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameManager.hpp"

// A routine rather than a free timer: it ends when the heart is handed back (deactivated), so a
// reused heart never carries a second pending hand-back.
void Heart::OnEnable() { StartRoutine(WaitThenGoBack()); }

engine::Routine Heart::WaitThenGoBack() {
  co_await engine::WaitForSeconds{animationTime};
  DestoryEffect();
}

void Heart::DestoryEffect() {
  if (!GameManager::Instance) {
    engine::log::Error("Heart \"{}\": no GameManager to hand it back to, it is destroyed", gameObject().name());
    gameObject().world().Destroy(&gameObject());
    return;
  }
  GameManager::Instance->PushGameObjectToFactory(FactoryType::UIFactory, resourcePath, &gameObject());
}
