#include "board/VideoPanel.hpp"

#include <string>
#include <utility>

#include "framework/Singleton.hpp"
#include "platform/GameSDKManager.hpp"

void VideoPanel::InitPanel(const engine::Sprite* sprite, Callback onResult) {
  callback = std::move(onResult);
  shownSprite = sprite;
  OnClickGetBtn();
}

void VideoPanel::OnClickGetBtn() {
  engine::Ref<VideoPanel> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool watched, int) {
        if (VideoPanel* p = self.get()) p->Finish(watched);
      },
      [self](int, std::string) {
        if (VideoPanel* p = self.get()) p->Finish(false);
      });
}

// Exactly one result reaches the caller.
void VideoPanel::Finish(bool watched) {
  if (finished_) return;
  finished_ = true;
  Callback cb = std::move(callback);
  if (cb) cb(watched);
  gameObject().world().Destroy(&gameObject());
}
