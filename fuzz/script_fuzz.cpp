// Script text for the automation door. The game never starts here (the host refuses), so every
// line is read and its arguments checked, the commands allowed before the start run against
// an empty world, and nothing runs frames.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/automation.hpp"
#include "engine/automation_script.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/world.hpp"

namespace {

class NoGame : public engine::automation::ScriptHost {
 public:
  bool Start(std::string& error) override {
    error = "no game in the fuzzer";
    return false;
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> Records() override { return {}; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::World world;
  world.SetClock(std::make_unique<engine::automation::ScriptClock>(
      world, engine::DateTime::FromCivil(2026, 12, 27, 10, 30, 15), 480));
  engine::Player player(world);
  NoGame host;
  std::ostringstream out;
  std::ostringstream err;
  {
    std::istringstream in(text);
    (void)engine::automation::RunScript(in, "fuzz", player, host, out, err);
  }
  // The whole text, line by line, past the first line that stops a script. A runner whose start
  // failed counts itself started, so each line after that gets a fresh one.
  std::optional<engine::automation::ScriptRunner> runner;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!runner || runner->started()) runner.emplace(player, host, out);
    (void)runner->RunLine(line);
  }
  return 0;
}
