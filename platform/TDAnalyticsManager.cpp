#include "platform/TDAnalyticsManager.hpp"

#include <memory>
#include <stdexcept>

#include "engine/log.hpp"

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

bool AnalyticsProperties::Add(std::string_view key, AnalyticsValue value) {
  if (Find(key)) {
    engine::log::Error("analytics property \"{}\" given twice; the first value is kept", key);
    return false;
  }
  entries_.emplace_back(std::string(key), std::move(value));
  return true;
}

const AnalyticsValue* AnalyticsProperties::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

const AnalyticsValue& AnalyticsProperties::at(std::string_view key) const {
  if (const AnalyticsValue* v = Find(key)) return *v;
  throw std::out_of_range("no analytics property " + std::string(key));
}
