#include "framework/GameController.hpp"

#include "board/TowerBuilder.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/GameTrace.hpp"

GameController* GameController::Instance = nullptr;

GameController::GameController() = default;
GameController::~GameController() = default;

void GameController::Init() {
  mGameManager = GameManager::Instance;
  AudioSourceManager& audio = *mGameManager->audioSourceManager;
  for (const engine::AudioClip* clip : audioClips) {
    if (!clip) continue;
    if (!audio.audioClips.emplace(clip->name, clip).second)
      engine::log::Error("sound effect \"{}\" is listed twice; the first one is kept", clip->name);
  }
  for (const engine::AudioClip* clip : audioMusics) {
    if (!clip) continue;
    if (!audioMusicsDic.emplace(clip->name, clip).second)
      engine::log::Error("music \"{}\" is listed twice; the first one is kept", clip->name);
  }
  audio.InitAudioSource();
  towerBuilder = std::make_unique<TowerBuilder>();
  isBuilding = true;
  GameStatic::SetDebrisLevel();
  mapRote = 0.82f;
  GameTrace::Note("GameController initialised");
}

void GameController::SetIsPause(bool value) {
  m_Pause = value;
  ApplyEffectPoolRule();
}

void GameController::SetGameover(bool value) {
  m_gameover = value;
  ApplyEffectPoolRule();
}

void GameController::ApplyEffectPoolRule() {
  // After game over the effects stay hidden whatever the pause says.
  if (engine::Transform* pool = EffectPool.get()) pool->gameObject().SetActive(!m_gameover && !m_Pause);
}
