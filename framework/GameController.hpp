#pragma once
// The controller under the root: the battle's shared state, the tower builder, and sound and
// resource requests for battle objects.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources.hpp"
#include "engine/world.hpp"

class GameManager;
class TowerBuilder;
struct RuntimeAnimatorController;

class GameController : public engine::Component {
 public:
  static GameController* Instance;
  static void SetInstance(GameController* c) { Instance = c; }

  GameManager* mGameManager = nullptr;
  std::unique_ptr<TowerBuilder> towerBuilder;
  engine::Ref<engine::Transform> EffectPool;  // set in the editor
  bool isAddEXP = false;
  float mapRote = 0;
  float gameSpeed = 1;
  bool isBuilding = false;
  bool isDraging = false;
  bool isTowerReturnToPool = false;
  std::vector<const engine::AudioClip*> audioClips;   // set in the editor
  std::vector<const engine::AudioClip*> audioMusics;  // set in the editor
  std::map<std::string, const engine::AudioClip*, std::less<>> audioMusicsDic;

  GameController();
  ~GameController() override;

  bool isPause() const { return m_Pause; }
  void SetIsPause(bool value);
  bool gameover() const { return m_gameover; }
  void SetGameover(bool value);

  void Init();

  engine::GameObject* GetGameObjectResource(std::string_view resourcePath);
  engine::GameObject* GetGameObjectResource(std::string_view resourcePath, engine::Transform* parent);
  void PushGameObjectToFactory(std::string_view resourcePath, engine::GameObject* itemGo);
  const engine::Sprite* GetSprite(std::string_view resourcePath);
  const engine::AudioClip* GetAudioClip(std::string_view resourcePath);
  const RuntimeAnimatorController* GetRuntimeAnimatorController(std::string_view resourcePath);
  void PlayEffectMusic(std::string_view audioClipName, float speed);
  void PlayButtonMusic(std::string_view audioClipName);
  void PlayBGMusic(std::string_view audioClipName);

  static void ResetStatics() { Instance = nullptr; }

 private:
  // gameoverSet: the game-over flag was set, not the pause.
  void ApplyEffectPoolRule(bool gameoverSet);
  bool m_Pause = false;
  bool m_gameover = false;
};

// A sound effect at full speed, when the controller is up (a menu may run without it).
void PlayEffect(std::string_view clip);
