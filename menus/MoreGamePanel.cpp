/*
 * Unlocks extra games by watched videos and moves between the main scene and a side scene.
 * EnterPanel copies the saved counts, keyed by item id, into the items; goBtnClick then either
 * plays a video and raises both counts or loads the scene over the hidden main canvas. DrawLineBut
 * works inside the loaded scene and returns by changing to MainSceneState.
 */
#include "menus/MoreGamePanel.hpp"

#include <fmt/format.h>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/tween_ui.hpp"
#include "engine/ui_input.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/SceneStates.hpp"
#include "framework/Singleton.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "platform/GameSDKManager.hpp"

namespace {

// Looked up anew for each use, and null while the game manager or its UI manager is absent.
UIFacade* Facade() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
}

}  // namespace

// ---------------- MoreGameItem ----------------

void MoreGameItem::OnStart() {
  if (goBtn) goBtn->onClick.AddListener(this, &MoreGameItem::goBtnClick);
}

// Reads LookNum, so it must run again after each change to it. With 3 videos needed, 2 watched
// show "2/3" and the third hides the counter; an entry that needs 0 is open from the start.
void MoreGameItem::Init() {
  engine::Text* counter = vedioNum.get();
  if (!counter) return;
  const bool locked = LookNum < UnlockVedioNum;
  counter->gameObject().SetActive(locked);
  if (locked) counter->text = fmt::format("{0}/{1}", LookNum, UnlockVedioNum);
}

void MoreGameItem::goBtnClick() {
  if (LookNum < UnlockVedioNum) {
    // One video at a time: a second press while one is out would count it twice.
    if (videoOut_) return;
    // Both callbacks clear this flag. If one did not, the entry would ignore presses after that
    // outcome.
    videoOut_ = true;
    engine::Ref<MoreGameItem> self(this);
    Singleton<GameSDKManager>::Instance().ShowVideoAd(
        "",
        [self](bool finished, int) {
          MoreGameItem* item = self.get();
          if (!item) return;
          item->videoOut_ = false;
          DataManager* dm = DataManager::Instance();
          if (!finished || !dm) return;
          item->LookNum += 1;
          // The saved map is optional and may not exist yet, so it is created before the count is
          // written.
          if (!dm->otherGameData.LookVedioToUnlock) dm->otherGameData.LookVedioToUnlock.emplace();
          (*dm->otherGameData.LookVedioToUnlock)[item->id] = item->LookNum;
          item->Init();
          dm->SaveData(true);
        },
        [self](int, std::string) {
          if (MoreGameItem* item = self.get()) item->videoOut_ = false;
        });
    return;
  }
  // An entry without a scene is a placeholder, and its button does nothing.
  if (sceneName.empty()) return;
  const std::optional<int> index = SideSceneIndex(sceneName);
  if (!index) {
    engine::log::Error("MoreGamePanel: no side scene \"{}\"", sceneName);
    return;
  }
  UIFacade* ui = Facade();
  if (!ui) return;
  // Stays off until the mask callback has finished, so a second press cannot load the scene twice.
  if (goBtn) goBtn->interactable = false;
  engine::Ref<MoreGameItem> self(this);
  const int scene = *index;
  ui->ActiveShowMask([self, scene] {
    GameManager* gm = GameManager::Instance;
    // The components only: the listener sits on the persistent root, whose timers, pause and
    // quit handlers must keep running under the side scene.
    if (gm) {
      if (engine::AudioListener* listener = gm->audioListener.get()) listener->SetEnabled(false);
      if (engine::EventSystem* es = gm->eventSystem.get()) es->SetEnabled(false);
    }
    // Additive loading keeps the main scene's objects alive; its canvas is then hidden so that it
    // does not show together with the side scene.
    engine::World::Current().LoadScene(scene, engine::LoadSceneMode::Additive);
    if (UIFacade* facade = Facade())
      if (engine::Transform* canvas = facade->canvasTransform.get()) canvas->gameObject().SetActive(false);
    if (MoreGameItem* item = self.get())
      if (item->goBtn) item->goBtn->interactable = true;
  });
}

// ---------------- MoreGamePanel ----------------

void MoreGamePanel::InitPanel() {
  if (closeBtn) {
    closeBtn->gameObject().SetTag("remBut");
    closeBtn->onClick.AddListener([this] {
      if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("2所有返回或关闭按钮", 1);
      ExitPanel();
    });
  }
  gameObject().SetActive(false);
}

// Refreshes the items from the saved counts each time the panel opens. Zeros filled in here reach
// storage with the next save made elsewhere, as this method does not save.
void MoreGamePanel::EnterPanel() {
  DataManager* dm = DataManager::Instance();
  if (dm) {
    if (!dm->otherGameData.LookVedioToUnlock) dm->otherGameData.LookVedioToUnlock.emplace();
    auto& watched = *dm->otherGameData.LookVedioToUnlock;
    if (watched.empty()) {
      engine::log::Info("初始化其他游戏的广告数据");
      for (const engine::Ref<MoreGameItem>& ref : moreGameItems)
        if (MoreGameItem* item = ref.get()) {
          watched[item->id] = 0;
          item->LookNum = 0;
          item->Init();
        }
    } else {
      for (const engine::Ref<MoreGameItem>& ref : moreGameItems) {
        MoreGameItem* item = ref.get();
        if (!item) continue;
        if (auto it = watched.find(item->id); it != watched.end()) {
          item->LookNum = it->second;
        } else {
          // An id missing from a non-empty map, such as that of an entry added later, starts at 0
          // while the other counts are kept.
          engine::log::Error("{}无数据", item->id);
          watched[item->id] = 0;
          item->LookNum = 0;
        }
        item->Init();
      }
    }
  }
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
}

void MoreGamePanel::ExitPanel() { gameObject().SetActive(false); }

// ---------------- DrawLineBut ----------------

void DrawLineBut::OnStart() {
  GameStatic::isNeedChanceScene = true;
  if (GameManager* gm = GameManager::Instance)
    if (gm->audioSourceManager) gm->audioSourceManager->CloseBGMusic();
  if (engine::Button* b = back.get()) {
    // Leaves Back as the sole listener, so a press cannot trigger anything attached earlier.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(this, &DrawLineBut::Back);
  }
}

// leaving_ is not reset, because the scene is being left for good; further presses during the
// one-second fade are ignored.
void DrawLineBut::Back() {
  if (leaving_) return;
  leaving_ = true;
  engine::Image* fade = Unload.get();
  // Captures nothing, so it does not depend on this component when the fade ends. The flag set in
  // OnStart is cleared before the scene change begins.
  auto leave = [] {
    GameStatic::isNeedChanceScene = false;
    if (UIFacade* ui = Facade()) ui->ChangeSceneState(std::make_unique<MainSceneState>(ui));
  };
  if (!fade) {
    leave();
    return;
  }
  // The image starts inactive and has to be switched on for the fade to be seen.
  fade->gameObject().SetActive(true);
  engine::tween::ToColor(*fade, {0, 0, 0, 1}, 1.0f).OnComplete(leave);
}
