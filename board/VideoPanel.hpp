#pragma once
// The video offer through which the player unlocks a video-locked piece: a pop-up made from its
// template each time, showing what is offered, with a watch button that asks for a rewarded video
// and a close button. Exactly one result reaches the caller: whether the video was watched, or
// false on close or error. The pop-up destroys itself with its answer.
#include <functional>
#include <string_view>

#include "engine/math.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class VideoPanel : public engine::Component {
 public:
  using ResultCallback = std::function<void(bool)>;

  // Set in the template.
  engine::Ref<engine::Image> ShowImage;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Button> GetBtn;
  engine::Ref<engine::Text> Des;
  engine::Ref<engine::Text> Title;

  ResultCallback Callback;
  // The copy of a cell piece shown by the cells variant.
  engine::Ref<engine::GameObject> showGameObj;

  // The cells variant, opened by a cell piece with its own scene object.
  void InitPanel(engine::GameObject* game, ResultCallback callback);
  // The food variant, opened by a tower piece with its picture. Sprites carry no pixel size
  // here, so the picture keeps the template's size unless the caller knows the native one.
  void InitPanel(const engine::Sprite* sprite, ResultCallback callback);
  void InitPanel(const engine::Sprite* sprite, engine::Vec2 nativeSize, ResultCallback callback);

  // A new offer from the UI factory under the UI hub's canvas; null (logged for `who`) when it
  // cannot be made.
  static VideoPanel* Create(std::string_view who);

  void OnClickGetBtn();
  void OnClickCloseBtn();

  // Until a button is pressed; a second press, or one landing while the video is asked for,
  // would report and grant twice.
  bool IsOpen() const { return state_ == State::Open; }

  // A picture-only copy of the object and its children under the parent: names, transforms,
  // rectangles, images and texts. The copy takes no touches and runs no behaviour, so a shown
  // cell piece cannot be dragged out of the offer.
  static engine::GameObject* CopyPicture(const engine::GameObject& source, engine::Transform* parent);

 private:
  enum class State { Open, Asking, Done };
  void BindButtons();
  void Show();
  // Hides the pop-up and drops the shown copy.
  void HideAll();
  State state_ = State::Open;
};

// The offer's object template, "Prefabs/UI/VideoPanel".
void RegisterVideoPanelTemplate(engine::Resources& resources);
