// The executable as a newcomer runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/folder_lock.hpp"
#include "bunfort_binary.hpp"

namespace {

// What one run left behind: its exit code, or -1 if it could not be started or did not exit
// normally, and its standard output and error in one text.
struct Outcome {
  int status;
  std::string out;
};

Outcome Bunfort(const std::string& args) {
  // The shell splits the arguments, so paths passed in must not contain spaces.
  std::string cmd = app_tests::BunfortBinary() + " " + args + " 2>&1";
  FILE* pipe = popen(cmd.c_str(), "r");
  Outcome r{-1, ""};
  if (!pipe) return r;
  std::array<char, 4096> buf{};
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) r.out.append(buf.data(), n);
  // The output has been read to its end by now, so the child cannot be stuck on a full pipe while
  // pclose waits for it.
  int st = pclose(pipe);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

bool Has(const Outcome& r, const std::string& s) { return r.out.find(s) != std::string::npos; }

TEST(Bunfort, FreshDataFolderCreatesTheRecordsAndASecondRunLoadsThem) {
  // The process id keeps test processes running side by side out of each other's folders; the
  // removal clears what an earlier run under the same id left.
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-app-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  Outcome first = Bunfort("--until-main --data-dir " + dir.string());
  EXPECT_EQ(first.status, 0) << first.out;
  for (const char* line : {"PlayerData.txt created", "OtherGameData.txt created", "all six records saved",
                           "scene state requested: MainSceneState", "main scene state reached"})
    EXPECT_TRUE(Has(first, line)) << line << "\n" << first.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "settings.db"));

  Outcome second = Bunfort("--until-main --data-dir " + dir.string());
  EXPECT_EQ(second.status, 0) << second.out;
  EXPECT_TRUE(Has(second, "PlayerData.txt loaded")) << second.out;
  EXPECT_TRUE(Has(second, "BagData.txt loaded")) << second.out;
  // One record made anew would print this word, so its absence covers all the records and not just
  // the two named above.
  EXPECT_FALSE(Has(second, "created")) << second.out;
  std::filesystem::remove_all(dir);
}

TEST(Bunfort, SecondInstanceOnOneDataFolderIsRefusedAndAFreedFolderIsTakenOver) {
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-lock-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    // The test process itself holds the lock, which is why the refusal must name this process's
    // id.
    engine::FolderLock::Result held = engine::FolderLock::Acquire(dir, "bunfort.lock");
    ASSERT_TRUE(held.lock);
    Outcome second = Bunfort("--frames 1 --data-dir " + dir.string());
    EXPECT_EQ(second.status, 1) << second.out;
    EXPECT_TRUE(Has(second, "another bunfort (process " + std::to_string(::getpid()) + ") is using the data folder"))
        << second.out;
    // The refusal has to come before the settings store is opened, or a second instance could
    // touch the first one's data.
    EXPECT_FALSE(std::filesystem::exists(dir / "settings.db")) << "nothing was opened";
  }
  // The lock went with the block above, so the same command now succeeds.
  Outcome after = Bunfort("--frames 1 --data-dir " + dir.string());
  EXPECT_EQ(after.status, 0) << after.out;
  std::filesystem::remove_all(dir);
}

TEST(Bunfort, SavedPlayerIdCarriesADigestOfTheMachineIdNotTheIdItself) {
  std::ifstream in("/etc/machine-id");
  std::string machineId;
  // Without an id to look for, the check below would prove nothing.
  if (!(in >> machineId)) GTEST_SKIP() << "this machine has no machine id";
  auto dir = std::filesystem::temp_directory_path() / ("bunfort-device-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "records.script") << "records\n";
  Outcome run = Bunfort("--data-dir " + dir.string() + " script " + (dir / "records.script").string());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(Has(run, "\"playerID\":\"")) << run.out;
  // Looks for the first 12 characters only, so a shortened id in the output is caught too.
  EXPECT_FALSE(Has(run, machineId.substr(0, 12))) << run.out;
  std::filesystem::remove_all(dir);
}

TEST(Bunfort, TheBattleDemoPlaysLevelOneFromTheHubByTheFingersAndReturnsToIt) {
  Outcome r = Bunfort("--battle-demo --seed 1");
  // Stops here on failure, since the progress lines mean little after a broken run.
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(Has(r, "level 01·早餐小巷: started\n")) << r.out;
  // The leading line break requires the wave report to begin a line of its own.
  EXPECT_TRUE(Has(r, "\nwave 1: coins ")) << r.out;
  EXPECT_TRUE(Has(r, "level 01·早餐小巷: cleared after ")) << r.out;
  EXPECT_TRUE(Has(r, "; back at the hub\n")) << r.out;
  EXPECT_TRUE(Has(r, "x real time")) << r.out;
}

TEST(Bunfort, HelpSaysWhatItDoesAndBadOptionsFail) {
  Outcome help = Bunfort("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Has(help, "--until-main"));
  EXPECT_TRUE(Has(help, "--data-dir"));
  Outcome bad = Bunfort("--no-such-option");
  // A bad option gives 2, apart from the 1 of a folder in use.
  EXPECT_EQ(bad.status, 2);
  EXPECT_TRUE(Has(bad, "bunfort: there is no option --no-such-option (bunfort --help lists the options)\n")) << bad.out;
}

// As when the test binary is started by hand rather than by ctest.
TEST(Bunfort, TheGameBuiltWithTheTestsRunsWhenBunfortBinIsUnset) {
  const char* set = std::getenv("BUNFORT_BIN");
  // Copied before unsetenv, after which the pointer from getenv may no longer be read; later it
  // serves only to tell whether the variable was set.
  const std::string saved = set ? set : "";
  ::unsetenv("BUNFORT_BIN");
  Outcome help = Bunfort("--help");
  // Put back before the checks, so the tests that follow run the same executable as before.
  if (set) ::setenv("BUNFORT_BIN", saved.c_str(), 1);
  EXPECT_EQ(help.status, 0) << help.out;
  EXPECT_TRUE(Has(help, "--until-main")) << help.out;
}

}  // namespace
