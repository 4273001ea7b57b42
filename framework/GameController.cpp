/*
 * Prepares the battle's shared state and sounds, and decides when battle effects are visible. Init
 * needs a GameManager with a live audio manager, as it uses both unchecked. Both flag setters
 * store their value and then call ApplyEffectPoolRule, which works out visibility from the two
 * flags together.
 */
#include "framework/GameController.hpp"

#include "battle/effects/EffectManger.hpp"
#include "board/TowerBuilder.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/GameTrace.hpp"

GameController* GameController::Instance = nullptr;

// Defined here, where TowerBuilder is complete, because the unique_ptr to it cannot delete a
// merely declared type.
GameController::GameController() = default;
GameController::~GameController() = default;

void GameController::Init() {
  mGameManager = GameManager::Instance;
  AudioSourceManager& audio = *mGameManager->audioSourceManager;
  for (const engine::AudioClip* clip : audioClips) {
    if (!clip) continue;
    // The insertion fails for a name already present, which leaves the first clip in place.
    if (!audio.audioClips.emplace(clip->name, clip).second)
      engine::log::Error("sound effect \"{}\" is listed twice; the first one is kept", clip->name);
  }
  for (const engine::AudioClip* clip : audioMusics) {
    if (!clip) continue;
    if (!audioMusicsDic.emplace(clip->name, clip).second)
      engine::log::Error("music \"{}\" is listed twice; the first one is kept", clip->name);
  }
  // Must follow the effect loop, since it creates sources only for clips registered by then.
  audio.InitAudioSource();
  towerBuilder = std::make_unique<TowerBuilder>();
  isBuilding = true;
  GameStatic::SetDebrisLevel();
  mapRote = 0.82f;
  GameTrace::Note("GameController initialised");
}

void GameController::SetIsPause(bool value) {
  m_Pause = value;
  ApplyEffectPoolRule(false);
}

void GameController::SetGameover(bool value) {
  m_gameover = value;
  ApplyEffectPoolRule(true);
}

void GameController::ApplyEffectPoolRule(bool gameoverSet) {
  // Pool and layers may each be missing, so they are checked separately.
  engine::Transform* pool = EffectPool.get();
  EffectManger* layers = EffectManger::instance.get();
  // After game over the effects stay hidden whatever the pause says.
  if (m_gameover) {
    if (pool) pool->gameObject().SetActive(false);
    if (layers) layers->Hide();
    return;
  }
  // For example, clearing game over while paused keeps the pool hidden but shows the layers;
  // setting the pause afterwards hides both.
  if (pool) pool->gameObject().SetActive(!m_Pause);
  if (!layers) return;
  // Leaving game over shows the layers even while paused; only the pool waits for the pause.
  if (gameoverSet || !m_Pause)
    layers->Show();
  else
    layers->Hide();
}

void PlayEffect(std::string_view clip) {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic(clip, 1);
}
