// The command line: every number whole and in range, a bad one a usage error naming its option.
#include "app/options.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
  app::ParsedCommandLine parsed;
  std::string out, err;
};

Outcome Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "bunfort");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  Outcome r{app::ParseCommandLine(int(argv.size()), argv.data(), "HELP TEXT\n", out, err), "", ""};
  r.out = out.str();
  r.err = err.str();
  return r;
}

TEST(CommandLine, BadNumbersAndWordsAreUsageErrorsNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  const std::vector<Case> cases = {
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "abc"}, "--frames"},
      {{"--frames", "2147483648"}, "--frames"},
      {{"--frames", "10abc"}, "--frames"},
      {{"--frames", "5184001"}, "--frames"},  // more than a day of frames
      {{"--frames"}, "--frames"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "18446744073709551616"}, "--seed"},
      {{"--battle-demo", "0"}, "--battle-demo"},
      {{"--battle-demo", "x"}, "--battle-demo"},
      {{"--no-such-option"}, "unknown option"},
      {{"script"}, "FILE"},
  };
  for (const Case& c : cases) {
    const Outcome r = Parse(c.args);
    EXPECT_EQ(r.parsed.exitStatus, 2) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("see --help"), std::string::npos) << r.err;
  }
}

TEST(CommandLine, GoodValuesReachTheOptions) {
  Outcome r = Parse({"--data-dir", "/tmp/x", "--frames", "5184000", "--seed", "18446744073709551615", "--verbose",
                 "--developer"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  const app::Options& o = r.parsed.options;
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(o.frames, 5184000);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_TRUE(o.verbose);
  EXPECT_TRUE(o.developer);
  EXPECT_FALSE(o.script);
  EXPECT_FALSE(o.demoLevel);

  r = Parse({"--seed", "7", "script", "-"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  EXPECT_EQ(r.parsed.options.script, "-");
  EXPECT_EQ(r.parsed.options.seed, 7u);
  EXPECT_FALSE(r.parsed.options.frames);

  r = Parse({"--battle-demo"});
  ASSERT_EQ(r.parsed.exitStatus, -1) << r.err;
  EXPECT_EQ(r.parsed.options.demoLevel, 1);
  r = Parse({"--battle-demo", "12"});
  EXPECT_EQ(r.parsed.options.demoLevel, 12);
}

TEST(CommandLine, HelpPrintsTheGamesOwnTextAndStops) {
  const Outcome r = Parse({"--help"});
  EXPECT_EQ(r.parsed.exitStatus, 0);
  EXPECT_EQ(r.out, "HELP TEXT\n");
}

}  // namespace
