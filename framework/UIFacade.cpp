/*
 * Builds panels and the mask through GameManager and runs scene changes behind the mask.
 * ChangeSceneState stores the new state and fades the mask in; once it is opaque the old state
 * exits, and the notice of a new active scene enters the new state and hides the mask. Panels are
 * collected first in UIManager's dictionary by AddPanelToDict; InitDict then initialises them and
 * fills the hub's own dictionary, which GetPanel reads.
 */
#include "framework/UIFacade.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "engine/tween_ui.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/GameTrace.hpp"
#include "framework/UIManager.hpp"

namespace {
constexpr engine::Color kOpaque{0, 0, 0, 1};
// Both colours are black, so a fade between them changes alpha alone.
constexpr engine::Color kClear{0, 0, 0, 0};
constexpr float kFadeSeconds = 1.0f;
// Where a hidden mask waits among the canvas's children.
constexpr int kHiddenMaskSibling = 10;
}  // namespace

// The managers are copied once, here. One that GameManager has not set by now stays null in the
// hub, and the calls that need it do nothing.
UIFacade::UIFacade(UIManager* uiManager)
    : mUIManager(uiManager), mGameManager(GameManager::Instance), mAudioSourceManager(nullptr), mPlayerManager(nullptr) {
  if (mGameManager) {
    mAudioSourceManager = mGameManager->audioSourceManager.get();
    mPlayerManager = mGameManager->playerManager;
  }
  // Has to come after mGameManager is set, because the mask is made through it.
  InitMask();
}

// The fade and scene callbacks hold a weak pointer to this flag and return without touching the
// hub once it is false or gone.
UIFacade::~UIFacade() { *alive_ = false; }

void UIFacade::InitMask() {
  engine::World& world = engine::World::Current();
  if (engine::GameObject* canvas = world.Find("Canvas"))
    canvasTransform = &canvas->transform();
  else
    engine::log::Error("no object \"Canvas\" for the panels and the mask");
  // Needs canvasTransform from the lines above, since the mask is created under it.
  mask = CreateUIAndSetUIPosition("Img_Mask");
  if (engine::GameObject* m = mask.get()) maskImage = m->GetComponent<engine::Image>();
  if (!maskImage) engine::log::Error("the mask \"Img_Mask\" has no image; scene changes run without a fade");
  // The scene that is active now was not entered through a change, so its notice is ignored.
  int activeNow = world.activeScene().handle;
  std::weak_ptr<bool> alive = alive_;
  world.AddActiveSceneChanged([this, alive, activeNow](const engine::SceneInfo& oldScene, const engine::SceneInfo& newScene) {
    auto live = alive.lock();
    if (!live || !*live || newScene.handle == activeNow) return;
    SceneManager_activeSceneChanged(oldScene, newScene);
  });
}

engine::GameObject* UIFacade::CreateUIAndSetUIPosition(std::string_view uiName) {
  if (!mGameManager) return nullptr;
  engine::GameObject* go = mGameManager->GetGameObjectResource(FactoryType::UIFactory, uiName, canvasTransform.get());
  if (!go) return nullptr;
  go->transform().SetLocalPosition({0, 0, 0});
  go->transform().SetLocalScale(engine::Vec3::one());
  // Handed back inactive, so the mask covers nothing until ShowMask or ActiveShowMask turns it on.
  go->SetActive(false);
  return go;
}

void UIFacade::AddPanelToDict(std::string_view uiPanelName) {
  if (!mGameManager) return;
  engine::GameObject* go = mGameManager->GetGameObjectResource(FactoryType::UIPanelFactory, uiPanelName, canvasTransform.get());
  if (!go) {
    engine::log::Error("panel {} could not be made and is not registered", uiPanelName);
    return;
  }
  // UIManager's dictionary holds the panel objects; the hub's own one, filled in InitDict, holds
  // the components that implement IBasePanel.
  if (!mUIManager->currentScenePanelDict.Add(std::string(uiPanelName), engine::Ref<engine::GameObject>(go))) {
    // A second panel of one name would be unreachable; it is handed back at once.
    engine::log::Error("panel {} is registered twice in one scene; the second one is dropped", uiPanelName);
    mGameManager->PushGameObjectToFactory(FactoryType::UIPanelFactory, uiPanelName, go);
  }
}

void UIFacade::InitDict() {
  for (const auto& [name, ref] : mUIManager->currentScenePanelDict) {
    engine::GameObject* go = ref.get();
    if (!go) continue;
    go->transform().SetLocalScale(engine::Vec3::one());
    go->transform().SetLocalPosition({0, 0, 0});
    engine::Component* component = nullptr;
    IBasePanel* panel = nullptr;
    // IBasePanel is not reached through engine::Component, so each component is tried with
    // dynamic_cast and the first match is taken. An object without one gets a warning and stays
    // out of GetPanel's reach.
    for (const auto& c : go->components())
      if ((panel = dynamic_cast<IBasePanel*>(c.get()))) {
        component = c.get();
        break;
      }
    if (!panel) {
      engine::log::Warning("面板获取IBasePanel失败{}", go->name());
      continue;
    }
    engine::Ref<engine::Component> keep(component);
    // The panel is registered only after InitPanel returns, so after a ClearDict it cannot find
    // itself by name from inside InitPanel. The Ref is tested afterwards because InitPanel may
    // have destroyed the component.
    panel->InitPanel();
    if (keep) currentScenePanelDict.Add(name, keep);
  }
}

void UIFacade::ClearDict() {
  // The hub's entries go first, so GetPanel already finds nothing while UIManager clears its own
  // dictionary.
  currentScenePanelDict.Clear();
  mUIManager->ClearDict();
}

IBasePanel* UIFacade::GetPanel(std::string_view name) const { return GetPanel<IBasePanel>(name); }

void UIFacade::ChangeSceneState(std::unique_ptr<IBaseSceneState> baseSceneState) {
  if (!baseSceneState) return;
  GameTrace::Note(std::string("scene state requested: ") + baseSceneState->Name());
  // The outgoing state must live until ExitSceneComplete calls its ExitScene after the fade. This
  // move destroys the state kept from the change before.
  lastSceneState = std::move(currentSceneState);
  // Set before the fade, which without a mask completes at once.
  currentSceneState = std::move(baseSceneState);
  ShowMask();
}

void UIFacade::SetMaskEffect(bool active) {
  if (engine::GameObject* m = mask.get())
    if (engine::Transform* effect = m->transform().Find("Effect")) effect->gameObject().SetActive(active);
}

void UIFacade::ShowMask() {
  engine::GameObject* m = mask.get();
  engine::Image* image = maskImage.get();
  // Without a usable mask the exit runs at once, so a scene change still goes through.
  if (!m || !image) {
    ExitSceneComplete();
    return;
  }
  // As the last child of the canvas, the mask lies over the panels.
  m->transform().SetAsLastSibling();
  m->SetActive(true);
  SetMaskEffect(true);
  GameTrace::Note("mask fades in");
  std::weak_ptr<bool> alive = alive_;
  engine::tween::ToColor(*image, kOpaque, kFadeSeconds).OnComplete([this, alive] {
    if (auto live = alive.lock(); live && *live) ExitSceneComplete();
  });
}

void UIFacade::ExitSceneComplete() {
  GameTrace::Note(fmt::format("mask opaque, {} exits", lastSceneState ? lastSceneState->Name() : "no state"));
  // There is no outgoing state on the first change if none was set before, and then nothing exits.
  if (lastSceneState) lastSceneState->ExitScene();
  // Unloading unused assets and collecting garbage have no counterpart here.
}

void UIFacade::SceneManager_activeSceneChanged(const engine::SceneInfo& /*oldScene*/, const engine::SceneInfo& newScene) {
  GameTrace::Note(fmt::format("scene {} loaded: {}", newScene.buildIndex, newScene.name));
  if (GameStatic::isNeedChanceScene) return;  // a side scene: no entry, the mask stays as it is
  // EnterScene runs before HideMask, so what it sets up is finished before the mask goes away.
  if (currentSceneState && currentSceneState.get() != lastSceneState.get()) currentSceneState->EnterScene();
  HideMask();
}

void UIFacade::HideMask() {
  engine::GameObject* m = mask.get();
  engine::Image* image = maskImage.get();
  if (!m || !image) return;
  // Undoes the move to last place made by ShowMask.
  m->transform().SetSiblingIndex(kHiddenMaskSibling);
  SetMaskEffect(false);
  m->SetActive(false);
  GameTrace::Note("mask hidden");
  // Back to transparent, out of sight, for the next fade-in.
  engine::tween::ToColor(*image, kClear, kFadeSeconds);
}

// Fades to black and then runs the action, without touching the scene states. At the end the mask
// is set clear and its effect is switched off, but the mask object stays active. The action is
// copied into the callback, so whatever it captures must remain valid for the length of the fade;
// without a mask it runs immediately, and if the hub is destroyed first it does not run.
void UIFacade::ActiveShowMask(std::function<void()> action) {
  engine::GameObject* m = mask.get();
  engine::Image* image = maskImage.get();
  if (!m || !image) {
    if (action) action();
    return;
  }
  m->transform().SetAsLastSibling();
  m->SetActive(true);
  SetMaskEffect(true);
  std::weak_ptr<bool> alive = alive_;
  engine::Ref<engine::Image> img(image);
  engine::tween::ToColor(*image, kOpaque, kFadeSeconds).OnComplete([this, alive, img, action] {
    if (auto live = alive.lock(); !live || !*live) return;
    if (engine::Image* i = img.get()) i->color = kClear;
    SetMaskEffect(false);
    if (action) action();
  });
}

engine::GameObject* UIFacade::GetGameObjectResource(FactoryType factoryType, std::string_view resourcePath,
                                                    engine::Transform* parent) {
  // In this getter and the three below, null can mean a missing GameManager as well as a resource
  // that was not found.
  return mGameManager ? mGameManager->GetGameObjectResource(factoryType, resourcePath, parent) : nullptr;
}

void UIFacade::PushGameObjectToFactory(FactoryType factoryType, std::string_view resourcePath, engine::GameObject* itemGo) {
  // Without a GameManager nothing takes the object back, and it stays where it is.
  if (mGameManager) mGameManager->PushGameObjectToFactory(factoryType, resourcePath, itemGo);
}

const engine::Sprite* UIFacade::GetSprite(std::string_view resourcePath) {
  return mGameManager ? mGameManager->GetSprite(resourcePath) : nullptr;
}

const engine::AudioClip* UIFacade::GetAudioClip(std::string_view resourcePath) {
  return mGameManager ? mGameManager->GetAudioClip(resourcePath) : nullptr;
}

const RuntimeAnimatorController* UIFacade::GetRuntimeAnimatorController(std::string_view resourcePath) {
  return mGameManager ? mGameManager->GetRuntimeAnimatorController(resourcePath) : nullptr;
}

void UIFacade::CloseOrOpenBGMusic() {
  // The sound calls from here on are silently skipped when GameManager had no audio manager at
  // construction.
  if (mAudioSourceManager) mAudioSourceManager->CloseOrOpenBGMusic();
}

void UIFacade::CloseOrOpenEffectMusic() {
  if (mAudioSourceManager) mAudioSourceManager->CloseOrOpenEffectMusic();
}

void UIFacade::PlayButtonAudioClip() {
  if (mAudioSourceManager) mAudioSourceManager->PlayButtonAudioClip();
}

void UIFacade::PlayPagingAudioClip() {
  if (mAudioSourceManager) mAudioSourceManager->PlayPagingAudioClip();
}
