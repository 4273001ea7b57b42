#pragma once
// The UI hub: builds the panels of a scene from their templates, keeps them by name so every
// panel reaches every other, fades the full-screen mask around scene changes, and forwards
// resource and sound requests.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/FactoryType.hpp"
#include "framework/IBasePanel.hpp"
#include "framework/SceneStates.hpp"

class UIManager;
class GameManager;
class AudioSourceManager;
class PlayerManager;
struct RuntimeAnimatorController;

class UIFacade {
 public:
  explicit UIFacade(UIManager* uiManager);
  ~UIFacade();
  UIFacade(const UIFacade&) = delete;
  UIFacade& operator=(const UIFacade&) = delete;

  UIManager* mUIManager;
  GameManager* mGameManager;
  AudioSourceManager* mAudioSourceManager;
  PlayerManager* mPlayerManager;
  // The panels of the current scene, by the name they were registered under.
  PanelDict<engine::Ref<engine::Component>> currentScenePanelDict;
  engine::Ref<engine::GameObject> mask;
  engine::Ref<engine::Image> maskImage;
  engine::Ref<engine::Transform> canvasTransform;
  std::unique_ptr<IBaseSceneState> currentSceneState;
  std::unique_ptr<IBaseSceneState> lastSceneState;

  void InitMask();
  engine::GameObject* CreateUIAndSetUIPosition(std::string_view uiName);
  void AddPanelToDict(std::string_view uiPanelName);
  void InitDict();
  void ClearDict();
  void ChangeSceneState(std::unique_ptr<IBaseSceneState> baseSceneState);
  void ShowMask();
  void ExitSceneComplete();
  void SceneManager_activeSceneChanged(const engine::SceneInfo& oldScene, const engine::SceneInfo& newScene);
  void HideMask();
  void ActiveShowMask(std::function<void()> action);

  // A registered panel by name, or none.
  IBasePanel* GetPanel(std::string_view name) const;
  template <class T>
  T* GetPanel(std::string_view name) const {
    const engine::Ref<engine::Component>* ref = currentScenePanelDict.Find(name);
    return ref ? dynamic_cast<T*>(ref->get()) : nullptr;
  }

  engine::GameObject* GetGameObjectResource(FactoryType factoryType, std::string_view resourcePath,
                                            engine::Transform* parent);
  void PushGameObjectToFactory(FactoryType factoryType, std::string_view resourcePath, engine::GameObject* itemGo);
  const engine::Sprite* GetSprite(std::string_view resourcePath);
  const engine::AudioClip* GetAudioClip(std::string_view resourcePath);
  const RuntimeAnimatorController* GetRuntimeAnimatorController(std::string_view resourcePath);
  void CloseOrOpenBGMusic();
  void CloseOrOpenEffectMusic();
  void PlayButtonAudioClip();
  void PlayPagingAudioClip();

 private:
  void SetMaskEffect(bool active);
  // The scene notification outlives the hub; it checks this before calling in.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
