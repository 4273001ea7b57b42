/*
 * Shows a question and hands the answer to the caller's callback, with true for Sure alone.
 * instance() supplies the pop-up, and the two public methods set the text and pass to Show, which
 * rewires the buttons and plays the opening. A press reaches OnZanCun or OnNormal, which starts
 * the closing and calls back. isClosing_ ties both sides together: the first press sets it,
 * further presses are ignored while it is set, and the end of the closing or a new Show clears it.
 */
#include "menus/NormalPopPanel.hpp"

#include <memory>
#include <string_view>
#include <utility>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/tween_ui.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

engine::Ref<NormalPopPanel> NormalPopPanel::m_instace;

namespace {

// Shared by the scale and the fade, in both opening and closing, so the two run side by side.
constexpr float kAnimSeconds = 0.3f;
constexpr float kClosedScale = 0.5f;
constexpr const char* kClickSound = "1按钮点击";
constexpr const char* kBackSound = "2所有返回或关闭按钮";

// The canvas outlives scene loads; the pop-up belongs to the scene it was made in.
class NormalPopPanelSceneWatch {
 public:
  explicit NormalPopPanelSceneWatch(engine::World& world) {
    world.AddActiveSceneChanged([](const engine::SceneInfo&, const engine::SceneInfo&) {
      NormalPopPanel* pop = NormalPopPanel::m_instace.get();
      // The pointer is taken first because the reset empties the reference; after it, instance()
      // can no longer return the pop-up being destroyed.
      NormalPopPanel::m_instace.reset();
      // At once: the new scene may ask its first question in this frame.
      if (pop) pop->gameObject().world().DestroyImmediate(&pop->gameObject());
    });
  }
};

}  // namespace

NormalPopPanel& NormalPopPanel::instance() {
  // InitPop assigns m_instace on each path, with a bare object as the last resort, so the
  // dereference below has a target.
  if (!m_instace) InitPop();
  return *m_instace;
}

void NormalPopPanel::InitPop() {
  engine::World& world = engine::World::Current();
  GameManager* gm = GameManager::Instance;
  UIFacade* ui = gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
  engine::Transform* canvas = ui ? ui->canvasTransform.get() : nullptr;
  if (!canvas) engine::log::Error("NormalPopPanel: no UI canvas; the pop-up is made at the top level");
  engine::GameObject* go = gm ? gm->GetGameObjectResource(FactoryType::UIPanelFactory, "NormalPopPanel", canvas) : nullptr;
  NormalPopPanel* pop = go ? go->GetComponent<NormalPopPanel>() : nullptr;
  if (!pop) {
    engine::log::Error("NormalPopPanel: the template \"NormalPopPanel\" gave no pop-up; every question is answered no");
    if (go) world.Destroy(go);
    go = &world.CreateObject("NormalPopPanel", canvas);
    // A bare pop-up has no button references, which is what makes Show answer no at once.
    pop = &go->AddComponent<NormalPopPanel>();
  }
  go->SetActive(false);
  m_instace = pop;
  world.Service<NormalPopPanelSceneWatch>();
}

void NormalPopPanel::ShowZanCunPanel(std::string text, ClickCallback clickCallback) {
  if (des) des->text = std::move(text);
  Show(false, std::move(clickCallback));
}

void NormalPopPanel::ShowNormalPanel(std::string text, ClickCallback clickCallback) {
  if (des) des->text = std::move(text);
  TDAnalyticsManager::instance().UI_Battle_OneExit_Open();
  Show(true, std::move(clickCallback));
}

void NormalPopPanel::Show(bool normal, ClickCallback clickCallback) {
  if (!SureBtn || !CancelBtn || !CloseBtn) {
    // No buttons to answer with: a no changes nothing the player cannot do again.
    engine::log::Error("NormalPopPanel: the pop-up has no buttons; the question is answered no");
    if (clickCallback) clickCallback(false);
    return;
  }
  // Without the removal, a press would also answer the callers of earlier questions.
  SureBtn->onClick.RemoveAllListeners();
  CancelBtn->onClick.RemoveAllListeners();
  CloseBtn->onClick.RemoveAllListeners();
  // The toggle keeps whatever it showed last.
  if (toggle) toggle->gameObject().SetActive(!normal);

  // The listeners hold a reference instead of this, so a press that outlives the pop-up does
  // nothing.
  engine::Ref<NormalPopPanel> self(this);
  auto wire = [&](engine::Button& button, Answer answer) {
    button.onClick.AddListener([self, normal, answer, clickCallback] {
      if (NormalPopPanel* p = self.get()) normal ? p->OnNormal(answer, clickCallback) : p->OnZanCun(answer, clickCallback);
    });
  };
  wire(*SureBtn, Answer::Sure);
  wire(*CancelBtn, Answer::Cancel);
  wire(*CloseBtn, Answer::Close);

  // A close still running would hide the pop-up just shown.
  isClosing_ = false;
  scaleTween_.Kill();
  fadeTween_.Kill();
  // The scale is not reset first: it grows from where it stands, which is 0.5 after a finished
  // close.
  if (PopBg) scaleTween_ = engine::tween::Scale(*PopBg, 1, kAnimSeconds);
  if (canvasGroup) {
    canvasGroup->alpha = 0;
    fadeTween_ = engine::tween::Fade(*canvasGroup, 1, kAnimSeconds);
  }
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
}

// The callback is taken by value because it may ask a new question, and Show then removes the
// listeners along with their copies while this one is still running.
void NormalPopPanel::OnZanCun(Answer answer, ClickCallback callback) {
  // A second press during the close would answer the caller twice.
  if (isClosing_) return;
  isClosing_ = true;
  PlayEffect(answer == Answer::Close ? kBackSound : kClickSound);
  // Starts before the callback, so that a new question asked there can kill it; started later, it
  // would hide that question.
  StartScaling();
  if (answer == Answer::Sure) {
    if (DataManager* dm = DataManager::Instance()) {
      // Stored only on Sure and before the callback, which therefore sees the new choice. Without
      // a toggle, false is stored.
      dm->playerData.CunFangPingBi = toggle && toggle->isOn();
      dm->SaveData(true);
    }
  }
  // The callback may change the scene and so destroy this pop-up; self is tested before a member
  // is touched again.
  engine::Ref<NormalPopPanel> self(this);
  if (callback) callback(answer == Answer::Sure);
  // Not when the callback has asked a new question meanwhile.
  if (self && isClosing_) StartFade();
}

void NormalPopPanel::OnNormal(Answer answer, ClickCallback callback) {
  if (isClosing_) return;
  isClosing_ = true;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (answer == Answer::Close) td.UI_Battle_OneExit_Close();
  PlayEffect(answer == Answer::Close ? kBackSound : kClickSound);
  StartScaling();
  // Both animations are running before the callback, so a new question's Show can kill them and no
  // member is needed afterwards.
  StartFade();
  if (callback) callback(answer == Answer::Sure);
  if (answer != Answer::Sure) td.UI_EC_Activity_Exit_Confirm_Close();
}

void NormalPopPanel::StartScaling() {
  scaleTween_.Kill();
  engine::Ref<NormalPopPanel> self(this);
  scaleTween_ = engine::tween::Scale(PopBg ? *PopBg : transform(), kClosedScale, kAnimSeconds).OnComplete([self] {
    if (NormalPopPanel* p = self.get()) {
      // Cleared together with the hiding, so presses stay blocked for the whole 0.3 s.
      p->isClosing_ = false;
      p->gameObject().SetActive(false);
    }
  });
}

void NormalPopPanel::StartFade() {
  if (!canvasGroup) return;
  fadeTween_.Kill();
  // A press during the opening may find alpha at 0.4, say; the closing still fades from 1.
  canvasGroup->alpha = 1;
  fadeTween_ = engine::tween::Fade(*canvasGroup, 0, kAnimSeconds);
}
