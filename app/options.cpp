#include "app/options.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <ostream>
#include <type_traits>

#include "engine/automation_script.hpp"

namespace app {

namespace {

constexpr int kMaxDemoLevel = 100000;

// The whole text must be the number, in range; the library's own conversion lets "-1" wrap
// into an unsigned seed.
template <class T>
bool WholeNumber(const std::string& text, T min, T max, T& out) {
  if (text.empty() || (std::is_unsigned_v<T> && text.front() == '-')) return false;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const char* help, std::ostream& out,
                                   std::ostream& err) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  CLI::App cli("bunfort", "bunfort");
  cli.set_help_flag();  // the game's own text, below
  bool wantHelp = false;
  std::string dataDir, script, seed, demoLevel;
  long frames = 0;
  cli.add_flag("-h,--help", wantHelp);
  cli.add_option("--data-dir", dataDir);
  cli.add_option("--frames", frames)->check(CLI::Range(0L, long(engine::automation::kMaxScriptFrames)));
  cli.add_flag("--until-main", o.untilMain);
  cli.add_option("--battle-demo", demoLevel)->expected(0, 1);
  cli.add_option("--seed", seed);
  cli.add_flag("--verbose", o.verbose);
  cli.add_flag("--developer", o.developer);
  CLI::App* scriptCommand = cli.add_subcommand("script");
  scriptCommand->add_option("FILE", script)->required();
  scriptCommand->fallthrough();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ExtrasError& e) {
    err << "bunfort: unknown option or argument: " << e.what() << " (see --help)\n";
    parsed.exitStatus = 2;
    return parsed;
  } catch (const CLI::ParseError& e) {
    err << "bunfort: " << e.what() << " (see --help)\n";
    parsed.exitStatus = 2;
    return parsed;
  }
  if (wantHelp) {
    out << help;
    parsed.exitStatus = 0;
    return parsed;
  }
  auto usage = [&](const char* option, const std::string& value, const std::string& range) {
    err << "bunfort: " << option << ": \"" << value << "\" is not a whole number from " << range << " (see --help)\n";
    parsed.exitStatus = 2;
    return parsed;
  };
  if (cli.count("--seed") && !WholeNumber<uint64_t>(seed, 0, UINT64_MAX, o.seed))
    return usage("--seed", seed, "0 to 18446744073709551615");
  if (cli.count("--battle-demo")) {
    int level = 1;
    if (!demoLevel.empty() && !WholeNumber(demoLevel, 1, kMaxDemoLevel, level))
      return usage("--battle-demo", demoLevel, "1 to " + std::to_string(kMaxDemoLevel));
    o.demoLevel = level;
  }
  if (cli.count("--data-dir")) o.dataDir = dataDir;
  if (cli.count("--frames")) o.frames = frames;
  if (*scriptCommand) o.script = script;
  return parsed;
}

}  // namespace app
