#pragma once
// The layer's built-in toast: one line of text on a background, centred on the screen, above
// everything, for a given time. A new toast replaces the one playing.
#include <array>
#include <mutex>
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace Korvane {

class ToastGUI : public engine::Component {
 public:
  // Made on first use, kept across scene loads.
  static ToastGUI& Instance();
  static bool HasInstance() { return _instance.get() != nullptr; }
  static void ResetStatics() { _instance.reset(); }

  // Returns the toast's number.
  int ShowToast(const std::string& content, float duration);

  int PopUpID = 0;
  engine::Rect RectBg;
  engine::Rect RectLabel;
  const engine::Sprite* TextureBg = nullptr;
  bool IsPlaying = false;
  float PlayingTime = 0;
  float Duration = 0;
  std::string TxtContent;
  // The label's style: white, centred rich text with 2 pixels of border, padding and margin.
  int labelFontSize = 0;
  static constexpr int kLabelInset = 2;
  // Tried from the largest down until the text fits.
  static constexpr std::array<int, 8> FontSizeOptions = {72, 64, 56, 48, 42, 36, 30, 24};
  static constexpr const char* kBackgroundPath = "KorvaneSdk/ToastBg";

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void LayOut();
  engine::Ref<engine::Text> label_;
  static inline engine::Ref<ToastGUI> _instance;
  static inline std::mutex _lock;
};

struct SdkToast {
  // Through the facade: the bound channel's toast, or the built-in one.
  static int Toast(const std::string& text, bool blocksRaycasts, float duration);
};

// The layer's own resources: the toast's background.
void RegisterSdkResources(engine::Resources& res);

}  // namespace Korvane
