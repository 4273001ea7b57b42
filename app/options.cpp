/*
 * Turns argv into an Options value, or into an exit status once the help or an error message has
 * been written. The library only splits the words: each option keeps its raw text in a list, and
 * the checks after the parse decide what is a mistake. Their order decides which mistake is
 * reported: unknown words, the script's FILE, values on plain switches, repeated or missing
 * values, then --help, then numbers, then options that exclude each other.
 */
#include "app/options.hpp"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/automation_script.hpp"

namespace app {

namespace {

constexpr int kMaxDemoLevel = 100000;

// What a plain switch holds when it is given bare; anything else came after an "=".
constexpr const char* kBare = "\x01";

// The whole text must be a decimal number in range: no sign, no "0x", nothing after it.
template <class T>
bool DecimalNumber(std::string_view text, T min, T max, T& out) {
  // from_chars takes a minus sign for signed types, so without this test "-0" would pass as 0
  // frames.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // "12x" stops at the x, so end falls short; a number too big for T comes back as an error code.
  // Because out is written only after this test, a failure leaves the caller's value as it was.
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

// An option whose every occurrence is kept as text, so the game checks and words each mistake
// itself instead of the library's generic messages.
struct Given {
  const char* name;
  std::string needs;  // what its value must be, for the error
  std::vector<std::string> values;
};

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const char* help, std::ostream& out,
                                   std::ostream& err) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  // Returns a copy of parsed, so each check can end the parse with "return usage(...)". Options
  // filled in before the mistake stay in the copy; exitStatus tells the caller not to go on.
  auto usage = [&](const std::string& message) {
    err << "bunfort: " << message << " (bunfort --help lists the options)\n";
    parsed.exitStatus = 2;
    return parsed;
  };

  Given dataDir{"--data-dir", "a folder", {}};
  Given frames{"--frames", fmt::format("a whole number of frames from 0 to {}", engine::automation::kMaxScriptFrames), {}};
  Given demo{"--battle-demo", fmt::format("a level, a whole number from 1 to {}", kMaxDemoLevel), {}};
  Given seed{"--seed", "a whole number from 0 to 18446744073709551615", {}};
  Given helpFlag{"--help", "", {}}, untilMain{"--until-main", "", {}}, verbose{"--verbose", "", {}},
      developer{"--developer", "", {}};
  std::vector<std::string> scriptFiles;

  CLI::App cli("bunfort", "bunfort");
  cli.set_help_flag();  // the game's own text
  cli.allow_extras();   // unknown words are worded below
  // Allowing zero values lets a bare --seed through to the check that words it, and TakeAll keeps
  // repeats so they can be counted.
  for (Given* g : {&dataDir, &frames, &demo, &seed})
    cli.add_option(g->name, g->values)->expected(0, 1)->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  // The tripled braces leave one literal pair around kBare, the library's syntax for a flag's
  // default: --help stores kBare, while --help=yes stores "yes".
  cli.add_flag(fmt::format("-h{{{0}}},--help{{{0}}}", kBare), helpFlag.values)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  for (Given* g : {&untilMain, &verbose, &developer})
    cli.add_flag(fmt::format("{}{{{}}}", g->name, kBare), g->values)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  CLI::App* scriptCommand = cli.add_subcommand("script");
  scriptCommand->add_option("FILE", scriptFiles);
  // Options written after the command still reach the main parser, as in "script FILE --seed 5".
  scriptCommand->fallthrough();
  scriptCommand->allow_extras();
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return usage(e.what());
  }

  for (const std::vector<std::string>& extras : {cli.remaining(), scriptCommand->remaining()}) {
    if (extras.empty()) continue;
    const std::string& word = extras.front();
    // A lone "-" is not an option. For "--foo=3" only "--foo" is named.
    if (word.size() > 1 && word.front() == '-')
      return usage(fmt::format("there is no option {}", word.substr(0, word.find('='))));
    return usage(fmt::format("\"{}\" is neither an option nor the script command", word));
  }
  if (*scriptCommand) {
    if (scriptFiles.empty()) return usage("script needs the FILE to play, or - for standard input");
    if (scriptFiles.size() > 1)
      return usage(fmt::format("script plays one FILE; \"{}\" is one too many", scriptFiles[1]));
    o.script = scriptFiles.front();
  }
  // Repeating a switch is no mistake: each bare use just adds another kBare.
  for (const Given* g : {&helpFlag, &untilMain, &verbose, &developer})
    for (const std::string& v : g->values)
      if (v != kBare) return usage(fmt::format("{} takes no value", g->name));
  for (const Given* g : {&dataDir, &frames, &demo, &seed}) {
    if (g->values.size() > 1) return usage(fmt::format("{} is given twice", g->name));
    // An empty value is a missing one, except for the demo, whose level may be left out.
    if (g->values.size() == 1 && g->values.front().empty() && g != &demo)
      return usage(fmt::format("{} needs {}", g->name, g->needs));
  }
  // Numbers are not read yet, so "--help --seed x" prints the help, but giving --seed twice beside
  // --help still ends with 2.
  if (!helpFlag.values.empty()) {
    out << help;
    parsed.exitStatus = 0;
    return parsed;
  }
  auto bad = [&](const Given& g) { return usage(fmt::format("{} needs {}, not \"{}\"", g.name, g.needs, g.values.front())); };
  if (!dataDir.values.empty()) o.dataDir = dataDir.values.front();
  if (!frames.values.empty()) {
    long n = 0;
    if (!DecimalNumber(frames.values.front(), 0L, long(engine::automation::kMaxScriptFrames), n)) return bad(frames);
    o.frames = n;
  }
  if (!demo.values.empty()) {
    // A bare --battle-demo holds one empty value and keeps level 1.
    int level = 1;
    if (!demo.values.front().empty() && !DecimalNumber(demo.values.front(), 1, kMaxDemoLevel, level)) return bad(demo);
    o.demoLevel = level;
  }
  if (!seed.values.empty() && !DecimalNumber<uint64_t>(seed.values.front(), 0, UINT64_MAX, o.seed)) return bad(seed);
  o.untilMain = !untilMain.values.empty();
  o.verbose = !verbose.values.empty();
  o.developer = !developer.values.empty();
  // These test whether the option was given, not its value, so "--frames 0" conflicts with script
  // too.
  if (o.script && (o.frames || o.untilMain)) return usage("--frames and --until-main do not go with script");
  if (o.demoLevel && (o.script || o.frames || o.untilMain || o.dataDir))
    return usage("--battle-demo goes with --seed, --verbose and --developer only");
  return parsed;
}

}  // namespace app
