#pragma once
// The persistent root object: builds every manager on creation, advances the timers each
// frame, hands application pause and resume to the SDK facade and gives resource access.
#include <memory>
#include <string_view>

#include "engine/audio.hpp"
#include "engine/datetime.hpp"
#include "engine/resources.hpp"
#include "engine/ui_input.hpp"
#include "engine/world.hpp"
#include "framework/FactoryType.hpp"

class FactoryManager;
class AudioSourceManager;
class UIManager;
class PlayerManager;
struct RuntimeAnimatorController;

class GameManager : public engine::Component {
 public:
  // Set in the editor: the scene's UI input dispatcher and audio listener.
  engine::Ref<engine::EventSystem> eventSystem;
  engine::Ref<engine::AudioListener> audioListener;
  PlayerManager* playerManager = nullptr;
  std::unique_ptr<FactoryManager> factoryManager;
  std::unique_ptr<AudioSourceManager> audioSourceManager;
  std::unique_ptr<UIManager> uiManager;
  static GameManager* Instance;
  bool initPlayerManager = false;
  int nowLevel = 0;
  bool isUnOpenContiue = false;
  engine::DateTime severTime;

  GameManager();
  ~GameManager() override;

  void OnCreate() override;
  void OnUpdate() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  engine::GameObject* GetGameObjectResource(FactoryType factoryType, std::string_view resourcePath);
  engine::GameObject* GetGameObjectResource(FactoryType factoryType, std::string_view resourcePath,
                                            engine::Transform* parent);
  void PushGameObjectToFactory(FactoryType factoryType, std::string_view resourcePath, engine::GameObject* itemGo);
  engine::GameObject* CreateItem(const engine::Template* itemGo, engine::Transform* parent);
  const engine::Sprite* GetSprite(std::string_view resourcePath);
  const engine::Sprite* GetTexturePackerSprite(std::string_view resourcePath);
  const engine::AudioClip* GetAudioClip(std::string_view resourcePath);
  const RuntimeAnimatorController* GetRuntimeAnimatorController(std::string_view resourcePath);

  void SavleLoginDate();
  void GetDataCallback() {}

  // Test fixtures call this with every fresh world.
  static void ResetStatics() { Instance = nullptr; }
};
