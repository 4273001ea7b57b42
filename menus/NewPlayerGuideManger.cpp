#include "menus/NewPlayerGuideManger.hpp"

#include <fmt/format.h>

#include "data/DataManager.hpp"
#include "framework/GameTrace.hpp"

NewPlayerGuideManger* NewPlayerGuideManger::instance = nullptr;

void NewPlayerGuideManger::Init() {
  if (DataManager* dm = DataManager::Instance()) guiteIndex = dm->playerData.guiteIndex;
  GameTrace::Note("NewPlayerGuideManger initialised");
}

void NewPlayerGuideManger::SavePlayerGuiteIndex(int v) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  dm->playerData.guiteIndex = v;
  dm->playerData.isSaveIndex = true;
  dm->SaveData(true);
}

void NewPlayerGuideManger::ShowGuideWithID(int id) {
  guiteIndex = id;
  GameTrace::Note(fmt::format("guide step {}", id));
}

void NewPlayerGuideManger::SetCirPosWioutMask(float x, float y) {
  GameTrace::Note(fmt::format("guide hole at {},{}", x, y));
}
