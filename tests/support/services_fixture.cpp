/*
 * Clears the framework's static state and builds a minimal services object tree by hand.
 */
#include "support/services_fixture.hpp"

#include "engine/audio.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/ClassObjectManager.hpp"
#include "framework/FactoryManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/TimerManager.hpp"

void ResetServiceStatics() {
  Singleton<TimerManager>::ResetStatics();
  Singleton<ClassObjectManager>::ResetStatics();
  GameAction::ResetAll();
  GameManager::ResetStatics();
  GameController::ResetStatics();
}

ServicesRoot BuildServicesRoot(engine::World& world, int audioSources) {
  ServicesRoot r;
  // Being inactive, the root keeps its child inactive in the hierarchy too.
  r.root = &world.CreateObject("GameManager");
  r.root->SetActive(false);
  for (int i = 0; i < audioSources; ++i) r.root->AddComponent<engine::AudioSource>();
  r.manager = &r.root->AddComponent<GameManager>();
  engine::GameObject& child = world.CreateObject("GameController", &r.root->transform());
  r.controller = &child.AddComponent<GameController>();
  // The static instances and the links between the components are set here by hand, since code
  // under test reaches the services through them.
  GameManager::Instance = r.manager;
  r.manager->factoryManager = std::make_unique<FactoryManager>();
  r.manager->audioSourceManager = std::make_unique<AudioSourceManager>();
  GameController::SetInstance(r.controller);
  // The returned pointers are borrowed: the world owns the objects, so they must not be used after
  // it is gone.
  r.controller->mGameManager = r.manager;
  return r;
}
