/*
 * Shows an offer and hands its result to the caller through a stored callback. Create makes the
 * pop-up, one of the InitPanel variants fills it, binds the buttons and shows it, and a button
 * press then moves state_ on from Open. Closing answers false directly; watching hides the pop-up
 * but keeps the object alive until the platform replies. On both paths the callback is moved out
 * of the panel before it runs, and the object is destroyed after it.
 */
#include "board/VideoPanel.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/log.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "platform/GameSDKManager.hpp"

namespace {

constexpr float kShownCopyScale = 0.5f;
// A picture taller than one cell is shown smaller.
constexpr float kTallPicture = 220;
// Applied strictly above 220: a picture 300 high is shown at 210, one of exactly 220 at full size.
constexpr float kTallPictureScale = 0.7f;

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.get()) t->text = std::move(value);
}

// Rebuilds one object and then its children by recursion. Only the components named here are
// carried over, so buttons and drag handling stay behind.
void CopyInto(const engine::GameObject& from, engine::GameObject& to) {
  to.SetTag(from.tag());
  if (const auto* rect = from.GetComponent<engine::RectTransform>()) {
    engine::RectTransform& r = engine::RectOf(to);
    r.SetAnchors(rect->anchorMin(), rect->anchorMax());
    r.SetPivot(rect->pivot());
    r.SetSizeDelta(rect->sizeDelta());
  }
  to.transform().SetLocalPosition(from.transform().localPosition());
  to.transform().SetLocalScale(from.transform().localScale());
  to.transform().SetLocalEulerAngles(from.transform().localEulerAngles());
  if (const auto* image = from.GetComponent<engine::Image>()) {
    auto& copy = to.AddComponent<engine::Image>();
    copy.sprite = image->sprite;
    copy.color = image->color;
    copy.type = image->type;
    copy.preserveAspect = image->preserveAspect;
    copy.SetFillAmount(image->fillAmount());
    // Keeps the copied image from catching touches meant for the pop-up.
    copy.raycastTarget = false;
  }
  if (const auto* text = from.GetComponent<engine::Text>()) {
    auto& copy = to.AddComponent<engine::Text>();
    copy.text = text->text;
    copy.fontSize = text->fontSize;
    copy.color = text->color;
    copy.richText = text->richText;
    copy.wrap = text->wrap;
    copy.raycastTarget = false;
  }
  for (const engine::Transform* child : from.transform().children()) {
    const engine::GameObject& c = child->gameObject();
    engine::GameObject& made = to.world().CreateObject(c.name(), &to.transform());
    CopyInto(c, made);
    // Set after the subtree is filled, so hidden children stay hidden in the copy. The top object
    // gets no active state here; the caller of CopyPicture decides it.
    made.SetActive(c.activeSelf());
  }
}

}  // namespace

// The parent must lie outside the source, or the recursion would meet the copy it is building.
engine::GameObject* VideoPanel::CopyPicture(const engine::GameObject& source, engine::Transform* parent) {
  engine::GameObject& copy = source.world().CreateObject(source.name() + "(Clone)", parent);
  CopyInto(source, copy);
  return &copy;
}

VideoPanel* VideoPanel::Create(std::string_view who) {
  GameManager* gm = GameManager::Instance;
  UIFacade* hub = gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
  engine::Transform* canvas = hub ? hub->canvasTransform.get() : nullptr;
  // Without a game manager there is no factory to ask; without a canvas the pop-up is still made,
  // just with no parent given.
  engine::GameObject* go = !gm       ? nullptr
                           : canvas ? gm->GetGameObjectResource(FactoryType::UIFactory, "VideoPanel", canvas)
                                    : gm->GetGameObjectResource(FactoryType::UIFactory, "VideoPanel");
  VideoPanel* panel = go ? go->GetComponent<VideoPanel>() : nullptr;
  if (!panel) {
    engine::log::Error("the video offer for {} could not be opened; it counts as declined", who);
    // An object that came without the panel component is useless to the caller and would otherwise
    // stay in the scene.
    if (go) go->world().Destroy(go);
  }
  return panel;
}

void VideoPanel::InitPanel(engine::GameObject* game, ResultCallback callback) {
  Callback = std::move(callback);
  SetText(Des, "是否观看视频，获取格子");
  SetText(Title, "视频解锁格子");
  if (engine::Image* image = ShowImage.get()) {
    // The template's image only marks the place here; the copy is put under the same parent at the
    // same local position.
    image->gameObject().SetActive(false);
    // A second call on the same panel replaces the earlier copy.
    if (engine::GameObject* old = showGameObj.get()) old->world().Destroy(old);
    if (game) {
      engine::GameObject* copy = CopyPicture(*game, image->transform().parent());
      // Scale and position are set after copying, because CopyInto has just written the piece's
      // own values.
      copy->transform().SetLocalScale(engine::Vec3::one() * kShownCopyScale);
      copy->transform().SetLocalPosition(image->transform().localPosition());
      copy->SetActive(true);
      showGameObj = copy;
    }
  }
  // Logged only: the offer still opens without a picture and the caller still gets an answer.
  if (!game) engine::log::Error("VideoPanel: the cells offer was opened with no piece to show");
  BindButtons();
  Show();
}

void VideoPanel::InitPanel(const engine::Sprite* sprite, ResultCallback callback) {
  const engine::Image* image = ShowImage.get();
  const auto* rect = image ? image->GetComponent<engine::RectTransform>() : nullptr;
  // A missing image or rectangle gives size zero, which is harmless to the scale choice and has no
  // image to be applied to when that is what is missing.
  InitPanel(sprite, rect ? rect->sizeDelta() : engine::Vec2{}, std::move(callback));
}

void VideoPanel::InitPanel(const engine::Sprite* sprite, engine::Vec2 nativeSize, ResultCallback callback) {
  Callback = std::move(callback);
  if (engine::Image* image = ShowImage.get()) {
    image->sprite = sprite;
    engine::RectOf(image->gameObject()).SetSizeDelta(nativeSize);
    // The cells variant hides this image, so it has to be switched on again.
    image->gameObject().SetActive(true);
    const float scale = nativeSize.y > kTallPicture ? kTallPictureScale : 1;
    image->transform().SetLocalScale(engine::Vec3::one() * scale);
  }
  SetText(Des, "是否观看视频，获取3级美食");
  SetText(Title, "视频获得3级美食");
  BindButtons();
  Show();
}

void VideoPanel::BindButtons() {
  if (engine::Button* close = CloseBtn.get()) {
    // Clearing first keeps a repeated InitPanel from binding a handler twice.
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener(this, &VideoPanel::OnClickCloseBtn);
  }
  if (engine::Button* get = GetBtn.get()) {
    get->onClick.RemoveAllListeners();
    get->onClick.AddListener(this, &VideoPanel::OnClickGetBtn);
  }
}

void VideoPanel::Show() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
}

// Hides without destroying: the object must outlive this call to finish the press that made it.
void VideoPanel::HideAll() {
  gameObject().SetActive(false);
  if (engine::GameObject* copy = showGameObj.get()) copy->world().Destroy(copy);
  showGameObj.reset();
}

void VideoPanel::OnClickGetBtn() {
  if (state_ != State::Open) return;
  // Changed before the video is requested, so a further press on either button is ignored.
  state_ = State::Asking;
  PlayEffect("1按钮点击");
  HideAll();
  // The platform may answer after the pop-up is gone, or answer twice; the caller hears once.
  struct Pending {
    ResultCallback callback;
    bool answered = false;
  };
  // Both platform callbacks hold copies of the answer function; the shared record lets them see
  // the same answered flag.
  auto pending = std::make_shared<Pending>();
  pending->callback = std::move(Callback);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  Callback = nullptr;
  engine::Ref<VideoPanel> self(this);
  auto answer = [pending, self](bool watched) {
    if (pending->answered) return;
    // Marked before the callback runs, so an answer arriving from inside it is ignored as well.
    pending->answered = true;
    ResultCallback callback = std::move(pending->callback);
    pending->callback = nullptr;
    if (VideoPanel* p = self.get()) p->state_ = State::Done;
    if (callback) callback(watched);
    // Looked up a second time because the callback may itself have removed the pop-up.
    if (VideoPanel* p = self.get()) p->gameObject().world().Destroy(&p->gameObject());
  };
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "", [answer](bool watched, int) { answer(watched); },
      [answer](int code, std::string message) {
        engine::log::Warning("VideoPanel: no video ({}); the offer counts as declined",
                             GameStatic::GetString(code, message));
        // An error ends as a plain refusal; after an earlier answer it changes nothing.
        answer(false);
      });
}

void VideoPanel::OnClickCloseBtn() {
  if (state_ != State::Open) return;
  state_ = State::Done;
  PlayEffect("2所有返回或关闭按钮");
  HideAll();
  // Taken out before the call, so the panel no longer holds it while the caller's code runs.
  ResultCallback callback = std::move(Callback);
  Callback = nullptr;
  if (callback) callback(false);
  gameObject().world().Destroy(&gameObject());
}
