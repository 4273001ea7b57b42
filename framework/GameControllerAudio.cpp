// GameController's resource and sound requests, forwarded to the root object.
#include "framework/AudioSourceManager.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"

namespace {
// Prefers the controller's own pointer and falls back on the static root. The result is null when
// neither is set, as before GameManager::OnCreate, so the callers below check it.
GameManager* Root(GameManager* mine) { return mine ? mine : GameManager::Instance; }
}  // namespace

// The controller asks for FactoryType::GameFactory alone; items of other factory types have to be
// requested from GameManager.
engine::GameObject* GameController::GetGameObjectResource(std::string_view resourcePath) {
  GameManager* root = Root(mGameManager);
  return root ? root->GetGameObjectResource(FactoryType::GameFactory, resourcePath) : nullptr;
}

engine::GameObject* GameController::GetGameObjectResource(std::string_view resourcePath, engine::Transform* parent) {
  GameManager* root = Root(mGameManager);
  return root ? root->GetGameObjectResource(FactoryType::GameFactory, resourcePath, parent) : nullptr;
}

// Must name the same factory type as the two getters, or an item would go back to a factory it did
// not come from.
void GameController::PushGameObjectToFactory(std::string_view resourcePath, engine::GameObject* itemGo) {
  if (GameManager* root = Root(mGameManager)) root->PushGameObjectToFactory(FactoryType::GameFactory, resourcePath, itemGo);
}

const engine::Sprite* GameController::GetSprite(std::string_view resourcePath) {
  GameManager* root = Root(mGameManager);
  return root ? root->GetSprite(resourcePath) : nullptr;
}

const engine::AudioClip* GameController::GetAudioClip(std::string_view resourcePath) {
  // Music comes from the editor list first.
  auto it = audioMusicsDic.find(resourcePath);
  // An entry in the list wins over a factory clip of the same name, and the factory is not asked.
  if (it != audioMusicsDic.end()) return it->second;
  GameManager* root = Root(mGameManager);
  return root ? root->GetAudioClip(resourcePath) : nullptr;
}

const RuntimeAnimatorController* GameController::GetRuntimeAnimatorController(std::string_view resourcePath) {
  GameManager* root = Root(mGameManager);
  return root ? root->GetRuntimeAnimatorController(resourcePath) : nullptr;
}

void GameController::PlayEffectMusic(std::string_view audioClipName, float speed) {
  GameManager* root = Root(mGameManager);
  // The name goes on as it is, so the list searched by GetAudioClip plays no part here.
  if (root && root->audioSourceManager) root->audioSourceManager->PlayEffectMusic(audioClipName, speed);
}

void GameController::PlayButtonMusic(std::string_view audioClipName) {
  GameManager* root = Root(mGameManager);
  // Resolves the name through this class's GetAudioClip, so a clip from the editor list can be
  // played.
  if (root && root->audioSourceManager) root->audioSourceManager->PlayButtonMusic(GetAudioClip(audioClipName));
}

void GameController::PlayBGMusic(std::string_view audioClipName) {
  GameManager* root = Root(mGameManager);
  if (root && root->audioSourceManager) root->audioSourceManager->PlayBGMusic(GetAudioClip(audioClipName));
}
