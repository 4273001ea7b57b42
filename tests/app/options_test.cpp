// The command line: every number whole, decimal and in range; a usage error says in plain words
// which option, what it needs and where the options are listed.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs app::ParseCommandLine in-process and checks what it hands back: an exit status, the parsed
// options and the text it wrote to two streams. Parse turns a list of strings into an argv,
// catches both streams and packs everything into one value for the tests to compare. A status of
// -1 means the line was accepted and the options may be read, 0 that help was printed, and 2 that
// the line was refused. Tests of good input therefore check for -1 before they look at an option.
struct Outcome {
  app::ParsedCommandLine parsed;
  std::string out, err;
};

// Takes the list by value because the program name goes in front of it. That insert must come
// before the pointers are collected: argv points into the strings of args, and a later insert
// would move them.
Outcome Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "bunfort");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  // Both texts start empty and are filled in once the parser has returned and the streams hold all
  // it wrote.
  Outcome r{app::ParseCommandLine(int(argv.size()), argv.data(), "HELP TEXT\n", out, err), "", ""};
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Gives failure messages a readable command line: {"--frames", "-5"} becomes "--frames -5".
std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

TEST(CommandLine, EachUsageErrorIsOnePlainLineNamingTheOptionAndWhatItNeeds) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // 5184000 is 60 frames a second for 86400 seconds. The bound itself is accepted, as
  // GoodValuesReachTheOptions shows, and 5184001 is the first value refused.
  const std::string frames = "--frames needs a whole number of frames from 0 to 5184000";
  // The upper bound is 2^64 - 1. One more, 18446744073709551616, must be refused and not wrap
  // round to 0.
  const std::string seed = "--seed needs a whole number from 0 to 18446744073709551615";
  // The level may be left out, which gives level 1, so the table has no case of a missing level.
  const std::string level = "--battle-demo needs a level, a whole number from 1 to 100000";
  // A missing value gives the bare message; a bad one is quoted after it. "--verbose" after
  // --frames counts as the next option, so the value is missing, while "-5" is taken as a bad
  // value.
  const std::vector<Case> cases = {
      {{"--frames"}, frames},
      {{"--frames", "--verbose"}, frames},
      {{"--frames", "-5"}, frames + ", not \"-5\""},
      {{"--frames", "+5"}, frames + ", not \"+5\""},
      {{"--frames", "abc"}, frames + ", not \"abc\""},
      {{"--frames", "10abc"}, frames + ", not \"10abc\""},
      {{"--frames", "0x10"}, frames + ", not \"0x10\""},
      {{"--frames=0x10"}, frames + ", not \"0x10\""},
      {{"--frames", "5184001"}, frames + ", not \"5184001\""},  // more than a day of frames
      {{"--frames", "99999999999999999999"}, frames + ", not \"99999999999999999999\""},
      {{"--seed"}, seed},
      {{"--seed", "abc"}, seed + ", not \"abc\""},
      {{"--seed", "-1"}, seed + ", not \"-1\""},
      {{"--seed", "0x10"}, seed + ", not \"0x10\""},
      {{"--seed", "18446744073709551616"}, seed + ", not \"18446744073709551616\""},
      {{"--battle-demo", "0"}, level + ", not \"0\""},
      {{"--battle-demo", "x"}, level + ", not \"x\""},
      {{"--battle-demo", "0x2"}, level + ", not \"0x2\""},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--data-dir="}, "--data-dir needs a folder"},
      {{"--bogus"}, "there is no option --bogus"},
      {{"--bogus=3"}, "there is no option --bogus"},
      {{"-x"}, "there is no option -x"},
      {{"stray"}, "\"stray\" is neither an option nor the script command"},
      {{"--verbose=1"}, "--verbose takes no value"},
      {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
      {{"script"}, "script needs the FILE to play, or - for standard input"},
      {{"script", "--seed", "1"}, "script needs the FILE to play, or - for standard input"},
      {{"script", "a", "b"}, "script plays one FILE; \"b\" is one too many"},
      {{"--frames", "5", "script", "-"}, "--frames and --until-main do not go with script"},
      {{"script", "-", "--until-main"}, "--frames and --until-main do not go with script"},
      {{"--battle-demo", "--data-dir", "/tmp/x"}, "--battle-demo goes with --seed, --verbose and --developer only"},
      {{"--battle-demo", "script", "-"}, "--battle-demo goes with --seed, --verbose and --developer only"},
  };
  for (const Case& c : cases) {
    const Outcome r = Parse(c.args);
    EXPECT_EQ(r.parsed.exitStatus, 2) << Joined(c.args);
    // The whole text is compared, so a second line or a changed ending fails as well as a wrong
    // message.
    EXPECT_EQ(r.err, "bunfort: " + c.message + " (bunfort --help lists the options)\n") << Joined(c.args);
    EXPECT_EQ(r.out, "") << Joined(c.args);
  }
}

TEST(CommandLine, GoodValuesReachTheOptions) {
  Outcome r = Parse({"--data-dir", "/tmp/x", "--frames", "5184000", "--seed", "18446744073709551615", "--verbose",
                     "--developer"});
  // Stops here on a refusal, since the option checks below would only repeat the one failure; the
  // parser's own message says why.
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  const app::Options& o = r.parsed.options;
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.frames, 5184000);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.developer);
  // Options that were not given stay unset, so a caller can tell "no script" or "no demo" from a
  // value.
  EXPECT_FALSE(o.untilMain);
  EXPECT_FALSE(o.script);
  EXPECT_FALSE(o.demoLevel);

  // Options may follow the script's FILE, and a value may be joined with "=".
  r = Parse({"script", "-", "--seed=7", "--data-dir=/tmp/y"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  EXPECT_EQ(r.parsed.options.script, "-");
  EXPECT_EQ(r.parsed.options.seed, 7u);
  EXPECT_EQ(r.parsed.options.dataDir, "/tmp/y");
  EXPECT_FALSE(r.parsed.options.frames);

  // Without a number the demo plays level 1; a number that follows is taken as the level.
  r = Parse({"--battle-demo"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  EXPECT_EQ(r.parsed.options.demoLevel, 1);
  r = Parse({"--battle-demo", "12", "--seed", "3"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  EXPECT_EQ(r.parsed.options.demoLevel, 12);
  EXPECT_EQ(r.parsed.options.seed, 3u);
}

// A leading zero is still decimal, never octal.
TEST(CommandLine, NumbersAreReadAsDecimal) {
  // Read as octal, "010" would give 8, so 10 proves the decimal reading.
  Outcome r = Parse({"--frames", "010", "--seed", "010", "--until-main"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  EXPECT_EQ(r.parsed.options.frames, 10);
  EXPECT_EQ(r.parsed.options.seed, 10u);
  r = Parse({"--battle-demo=010"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  EXPECT_EQ(r.parsed.options.demoLevel, 10);
}

// Help wins over the valid option before it, and its text goes to standard output exactly as the
// caller passed it in.
TEST(CommandLine, HelpPrintsTheGamesOwnTextAndStops) {
  for (const char* flag : {"--help", "-h"}) {
    const Outcome r = Parse({"--frames", "5", flag});
    EXPECT_EQ(r.parsed.exitStatus, 0) << flag;
    EXPECT_EQ(r.out, "HELP TEXT\n") << flag;
    EXPECT_EQ(r.err, "") << flag;
  }
}

}  // namespace
