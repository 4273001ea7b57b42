#include "app/options.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/automation_script.hpp"

namespace app {

namespace {

constexpr int kMaxDemoLevel = 100000;

// The whole text must be a decimal number in range: no sign, no "0x", nothing after it.
template <class T>
bool DecimalNumber(std::string_view text, T min, T max, T& out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
  out = v;
  return true;
}

enum class Takes { Nothing, Value, MaybeValue };

struct OptionSpec {
  std::string_view name;
  Takes takes;
  std::string_view needs;  // what its value must be, for the error
};

const std::string frameNeeds = fmt::format("a whole number of frames from 0 to {}", engine::automation::kMaxScriptFrames);
const std::string levelNeeds = fmt::format("a level, a whole number from 1 to {}", kMaxDemoLevel);

const OptionSpec kOptionSpecs[] = {
    {"--help", Takes::Nothing, ""},
    {"--data-dir", Takes::Value, "a folder"},
    {"--frames", Takes::Value, frameNeeds},
    {"--until-main", Takes::Nothing, ""},
    {"--battle-demo", Takes::MaybeValue, levelNeeds},
    {"--seed", Takes::Value, "a whole number from 0 to 18446744073709551615"},
    {"--verbose", Takes::Nothing, ""},
    {"--developer", Takes::Nothing, ""},
};

const OptionSpec* FindOption(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const OptionSpec& spec : kOptionSpecs)
    if (spec.name == name) return &spec;
  return nullptr;
}

// A word that is an option of its own rather than the value before it; "-5" is a (bad) value.
bool IsOptionWord(std::string_view word) { return word.starts_with("--") || word == "-h"; }

}  // namespace

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const char* help, std::ostream& out,
                                   std::ostream& err) {
  ParsedCommandLine parsed;
  Options& o = parsed.options;
  auto usage = [&](const std::string& message) {
    err << "bunfort: " << message << " (bunfort --help lists the options)\n";
    parsed.exitStatus = 2;
    return parsed;
  };
  bool wantHelp = false;
  std::vector<std::string_view> given;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word == "script" && !o.script) {
      if (i + 1 == argc || IsOptionWord(argv[i + 1]))
        return usage("script needs the FILE to play, or - for standard input");
      o.script = argv[++i];
      continue;
    }
    if (!word.starts_with("-") || word == "-") {
      if (o.script) return usage(fmt::format("script plays one FILE; \"{}\" is one too many", word));
      return usage(fmt::format("\"{}\" is neither an option nor the script command", word));
    }
    std::string_view name = word;
    std::optional<std::string_view> value;
    if (const size_t eq = word.find('='); word.starts_with("--") && eq != std::string_view::npos) {
      name = word.substr(0, eq);
      value = word.substr(eq + 1);
    }
    const OptionSpec* spec = FindOption(name);
    if (!spec) return usage(fmt::format("there is no option {}", name));
    if (spec->takes == Takes::Nothing) {
      if (value) return usage(fmt::format("{} takes no value", spec->name));
    } else {
      for (std::string_view earlier : given)
        if (earlier == spec->name) return usage(fmt::format("{} is given twice", spec->name));
      given.push_back(spec->name);
      const bool nextIsValue = i + 1 < argc && !IsOptionWord(argv[i + 1]) &&
                               (spec->takes == Takes::Value || std::string_view(argv[i + 1]) != "script");
      if (!value && nextIsValue) value = argv[++i];
      if (!value && spec->takes == Takes::Value) return usage(fmt::format("{} needs {}", spec->name, spec->needs));
    }
    auto bad = [&]() { return usage(fmt::format("{} needs {}, not \"{}\"", spec->name, spec->needs, *value)); };
    if (spec->name == "--help") {
      wantHelp = true;
    } else if (spec->name == "--data-dir") {
      if (value->empty()) return bad();
      o.dataDir = std::string(*value);
    } else if (spec->name == "--frames") {
      long frames = 0;
      if (!DecimalNumber(*value, 0L, long(engine::automation::kMaxScriptFrames), frames)) return bad();
      o.frames = frames;
    } else if (spec->name == "--until-main") {
      o.untilMain = true;
    } else if (spec->name == "--battle-demo") {
      int level = 1;
      if (value && !DecimalNumber(*value, 1, kMaxDemoLevel, level)) return bad();
      o.demoLevel = level;
    } else if (spec->name == "--seed") {
      if (!DecimalNumber<uint64_t>(*value, 0, UINT64_MAX, o.seed)) return bad();
    } else if (spec->name == "--verbose") {
      o.verbose = true;
    } else {
      o.developer = true;
    }
  }
  if (wantHelp) {
    out << help;
    parsed.exitStatus = 0;
    return parsed;
  }
  if (o.script && (o.frames || o.untilMain)) return usage("--frames and --until-main do not go with script");
  if (o.demoLevel && (o.script || o.frames || o.untilMain || o.dataDir))
    return usage("--battle-demo goes with --seed, --verbose and --developer only");
  return parsed;
}

}  // namespace app
