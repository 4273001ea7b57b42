#include "platform/TDAnalyticsManager.hpp"

#include <memory>

namespace {
std::unique_ptr<TDAnalyticsManager> g_instance;
}

TDAnalyticsManager& TDAnalyticsManager::instance() {
  if (!g_instance) g_instance = std::make_unique<TDAnalyticsManager>();
  return *g_instance;
}

void TDAnalyticsManager::ResetStatics() { g_instance.reset(); }

void TDAnalyticsManager::TrackEvent(std::string_view eventName, AnalyticsProperties properties) {
  sent.push_back({std::string(eventName), std::move(properties)});
}
