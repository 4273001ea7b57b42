#pragma once
// The command line of the bunfort executable.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace app {

struct Options {
  std::optional<std::string> dataDir;
  std::optional<long> frames;
  bool untilMain = false;
  std::optional<int> demoLevel;
  uint64_t seed = 1;
  std::optional<std::string> script;
  bool verbose = false;
  bool developer = false;
};

struct ParsedCommandLine {
  Options options;
  // -1 to go on; else the run ends at once with this status (0 after --help, 2 on a usage error).
  int exitStatus = -1;
};

// Every number is read as a whole decimal number and checked against its range. A usage error
// goes to err in plain words: which option, what it needs, and that --help lists the options.
// --help prints `help` on out.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv, const char* help, std::ostream& out,
                                   std::ostream& err);

}  // namespace app
