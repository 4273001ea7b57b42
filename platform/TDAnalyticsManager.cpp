/*
 * Passes analytics events from one shared manager to a service that writes them to a file and
 * remembers the latest ones. TrackEvent first tries to log in from the event's own properties if
 * nobody has yet, while Send, used by the named event operations, never does. Both end in
 * AnalyticsService::Track, and both do nothing while isOpenTD is false. AnalyticsProperties keeps
 * its entries in insertion order; Add refuses a repeated key, whereas Set replaces its value.
 */
#include "platform/TDAnalyticsManager.hpp"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/log.hpp"
#include "engine/datetime.hpp"
#include "engine/world.hpp"
#include "platform/AnalyticsSink.hpp"

std::unique_ptr<TDAnalyticsManager> TDAnalyticsManager::m_instance;

TDAnalyticsManager& TDAnalyticsManager::instance() {
  if (!m_instance) m_instance = std::make_unique<TDAnalyticsManager>();
  return *m_instance;
}

// References obtained from instance() dangle after this; the next instance() call builds a fresh
// manager with no login and no events.
void TDAnalyticsManager::ResetStatics() { m_instance.reset(); }

void TDAnalyticsManager::Login(std::string_view id) {
  if (!isOpenTD) return;
  accoundId = std::string(id);
  service_.Login(accoundId);
  AnalyticsProperties super;
  super.Set("accountId", accoundId);
  super.Set("GameVersion", GameVersion);
  super.Set("GameValue", std::string(kAnalyticsGameValue));
  service_.SetSuperProperties(super);
  service_.SetUserProperties({{"accountId", accoundId}, {"GameVersion", GameVersion}});
}

namespace {
// The std::get is reached only once string and int are ruled out, so float is what remains. An int
// 42 gives "42", a float 1.5 gives "1.5".
std::string TextOf(const AnalyticsValue& value) {
  if (const std::string* s = std::get_if<std::string>(&value)) return *s;
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  return fmt::format("{}", std::get<float>(value));
}
}  // namespace

void TDAnalyticsManager::TrackEvent(std::string_view eventName, AnalyticsProperties properties) {
  if (!isOpenTD) return;
  if (accoundId.empty()) {
    // Logging in with nothing would tie every later event to an empty user; wait for a real id.
    if (const AnalyticsValue* id = properties.Find("accountId")) {
      // The id is copied to text before the properties are moved into Track, and the event keeps
      // its "accountId" entry.
      Login(TextOf(*id));
    } else {
      engine::log::Error("analytics event \"{}\" came before the login without an \"accountId\"; sent without one",
                         eventName);
    }
  }
  service_.Track(eventName, std::move(properties));
}

void TDAnalyticsManager::Send(std::string_view eventName, AnalyticsProperties properties) {
  if (!isOpenTD) return;
  service_.Track(eventName, std::move(properties));
}

// Defined here because the unique_ptr member needs the complete AnalyticsSink to delete it, and
// the header only declares that class.
AnalyticsService::AnalyticsService() = default;
AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::UseSink(std::filesystem::path file, size_t maxBytes) {
  sink_ = std::make_unique<AnalyticsSink>(std::move(file), maxBytes);
  // Marks the search as done, so the first Track does not replace this sink with the data
  // folder's.
  sinkLookedFor_ = true;
}

void AnalyticsService::Track(std::string_view eventName, AnalyticsProperties properties) {
  if (!sinkLookedFor_) {
    // Set before the search, so it runs once: with no World or an empty path at the first event,
    // events stay in memory only until UseSink is called.
    sinkLookedFor_ = true;
    if (engine::World::HasCurrent()) {
      const std::string& dir = engine::World::Current().device().persistentDataPath;
      if (!dir.empty()) sink_ = std::make_unique<AnalyticsSink>(std::filesystem::path(dir) / AnalyticsSink::kFileName);
    }
  }
  if (sink_) {
    const std::string now =
        engine::World::HasCurrent() ? engine::World::Current().clock().LocalNow().ToGeneralString() : "";
    // Must come before the push below, which moves the properties away.
    sink_->Write(now, eventName, properties);
  }
  events.push_back({std::string(eventName), std::move(properties)});
  while (events.size() > kRecentEvents) events.pop_front();
}

void AnalyticsService::TimeEvent(std::string_view eventName) {
  timedEvents.emplace_back(eventName);
  if (timedEvents.size() > kRecentEvents) timedEvents.erase(timedEvents.begin());
}

void AnalyticsService::SetSuperProperties(const AnalyticsProperties& properties) {
  for (const auto& [key, value] : properties) superProperties.Set(key, value);
}

void AnalyticsService::SetUserProperties(const AnalyticsProperties& properties) {
  for (const auto& [key, value] : properties) userProperties.Set(key, value);
}

// Adding "a" as 1 and then as 2 leaves 1 in place and returns false.
bool AnalyticsProperties::Add(std::string_view key, AnalyticsValue value) {
  if (Find(key)) {
    engine::log::Error("analytics property \"{}\" given twice; the first value is kept", key);
    return false;
  }
  entries_.emplace_back(std::string(key), std::move(value));
  return true;
}

void AnalyticsProperties::Set(std::string_view key, AnalyticsValue value) {
  for (Entry& e : entries_)
    if (e.first == key) {
      e.second = std::move(value);
      return;
    }
  entries_.emplace_back(std::string(key), std::move(value));
}

// The pointer leads into entries_, so adding another entry may invalidate it.
const AnalyticsValue* AnalyticsProperties::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

const AnalyticsValue& AnalyticsProperties::at(std::string_view key) const {
  if (const AnalyticsValue* v = Find(key)) return *v;
  throw std::out_of_range("no analytics property " + std::string(key));
}
