#pragma once
// The sound of a turned page, shared by the paging scroll views.
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"

inline void PlayPagingSound() {
  if (GameManager* gm = GameManager::Instance; gm && gm->audioSourceManager) gm->audioSourceManager->PlayPagingAudioClip();
}
