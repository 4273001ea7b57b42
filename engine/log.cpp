/*
 * Sends each line to two independent places: the innermost live Capture, if any, and a stderr
 * logger built on first use. Captures nest through previous_, so they must be destroyed in reverse
 * order of creation. The console level filters the logger alone; a Capture gets every level.
 */
#include "engine/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::log {
namespace {
Capture* g_capture = nullptr;
bool g_console = true;

spdlog::logger& Console() {
  static std::shared_ptr<spdlog::logger> logger = [] {
    // spdlog throws when a name is registered twice; the static initialiser runs this once.
    auto l = spdlog::stderr_color_st("engine");
    l->set_pattern("[%l] %v");
    l->set_level(spdlog::level::warn);
    return l;
  }();
  return *logger;
}

spdlog::level::level_enum ToSpd(Level level) {
  switch (level) {
    case Level::Info: return spdlog::level::info;
    case Level::Warning: return spdlog::level::warn;
    case Level::Error: return spdlog::level::err;
  }
  return spdlog::level::err;
}
}  // namespace

void Write(Level level, std::string_view text) {
  if (g_capture) g_capture->lines_.push_back({level, std::string(text)});
  // Text goes in as an argument, so braces in it print literally.
  if (g_console) Console().log(ToSpd(level), "{}", text);
}

Capture::Capture() : previous_(g_capture) { g_capture = this; }
Capture::~Capture() { g_capture = previous_; }

bool Capture::Contains(Level level, std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
  return false;
}
bool Capture::Contains(std::string_view fragment) const {
  for (const auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) return true;
  return false;
}

void SetConsoleLevel(Level level) { Console().set_level(ToSpd(level)); }
void SetConsoleEnabled(bool enabled) { g_console = enabled; }

}  // namespace engine::log
