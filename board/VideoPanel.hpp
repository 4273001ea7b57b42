#pragma once
// The video offer for a locked piece, only as far as the tower pieces need it until the offer
// itself is built: it asks for the rewarded video at once, as if its watch button had been
// pressed, reports whether it was watched and goes. Its texts, picture and close button come
// with the offer.
#include <functional>

#include "engine/resources.hpp"
#include "engine/world.hpp"

class VideoPanel : public engine::Component {
 public:
  using Callback = std::function<void(bool)>;
  Callback callback;
  // The picture it was opened with.
  const engine::Sprite* shownSprite = nullptr;

  // The food variant, opened by a tower piece with its picture.
  void InitPanel(const engine::Sprite* sprite, Callback onResult);
  void OnClickGetBtn();

 private:
  void Finish(bool watched);
  bool finished_ = false;
};
