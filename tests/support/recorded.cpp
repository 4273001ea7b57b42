/*
 * Reads back what the game has recorded in its analytics, audio and tip singletons, changing none
 * of it. Where the audio or tip manager does not exist yet, the answer is zero or empty rather
 * than a failure.
 */
#include "support/recorded.hpp"

#include <algorithm>
#include <string>

#include "engine/audio.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/TipManger.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace testing_support {

std::vector<std::string> SentEventNames() {
  std::vector<std::string> out;
  for (const AnalyticsEvent& e : TDAnalyticsManager::instance().sent) out.push_back(e.name);
  return out;
}

int ClipPlays(std::string_view clip, std::optional<float> pitch) {
  if (!GameManager::Instance || !GameManager::Instance->audioSourceManager) return 0;
  const auto& sources = GameManager::Instance->audioSourceManager->AudioSources;
  auto it = sources.find(std::string(clip));
  if (it == sources.end()) return 0;
  const auto& events = it->second->events();
  // Only play events count, and a given pitch must match exactly, without tolerance.
  return int(std::count_if(events.begin(), events.end(), [&](const auto& e) {
    return e.kind == engine::AudioEvent::Kind::Play && (!pitch || e.pitch == *pitch);
  }));
}

// Queued tips come first, then those on the canvas, recognised by the name of their cloned object.
// The result is thus not in order of appearance, and equal texts are kept.
std::vector<std::string> Tips() {
  if (!TipManger::instance) return {};
  std::vector<std::string> out(TipManger::instance->queue.begin(), TipManger::instance->queue.end());
  if (engine::Transform* canvas = TipManger::instance->par.get())
    for (engine::Transform* c : canvas->children())
      if (c->gameObject().name() == "stringTip(Clone)")
        if (auto* text = c->gameObject().GetComponentInChildren<engine::Text>(true)) out.push_back(text->text);
  return out;
}

bool Tipped(const std::string& text) {
  const std::vector<std::string> tips = Tips();
  return std::find(tips.begin(), tips.end(), text) != tips.end();
}

}  // namespace testing_support
