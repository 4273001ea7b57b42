#include "support/recorded.hpp"

#include <algorithm>
#include <string>

#include "engine/audio.hpp"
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
  return int(std::count_if(events.begin(), events.end(), [&](const auto& e) {
    return e.kind == engine::AudioEvent::Kind::Play && (!pitch || e.pitch == *pitch);
  }));
}

}  // namespace testing_support
