#pragma once
// `bunfort script FILE|-`: plays the game from a script, one command a line (the language is
// described in engine/automation_script.hpp). Kept in this header because the executable is
// built from main.cpp alone.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/automation_script.hpp"
#include "engine/player.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"

namespace app {

// The six save records, in the order the game keeps them.
inline constexpr const char* kRecordKeys[] = {"PlayerData.txt",
                                              "BagData.txt",
                                              "EndLessDate.txt",
                                              "ContinueToChallengeDate.txt",
                                              "BuryingPointDate.txt",
                                              "OtherGameData.txt"};

class GameScriptHost : public engine::automation::ScriptHost {
 public:
  // start boots the game and returns why it did not start (empty when it did).
  GameScriptHost(engine::World& world, std::function<std::string()> start) : world_(world), start_(std::move(start)) {}

  bool Start(std::string& error) override {
    error = start_();
    return error.empty();
  }

  std::vector<std::pair<std::string, std::optional<std::string>>> Records() override {
    std::vector<std::pair<std::string, std::optional<std::string>>> out;
    engine::SettingsStore& store = world_.store();
    for (const char* key : kRecordKeys) {
      std::optional<std::string> text;
      if (store.HasKey(key)) text = store.GetString(key);
      out.emplace_back(key, std::move(text));
    }
    return out;
  }

 private:
  engine::World& world_;
  std::function<std::string()> start_;
};

// Whether the file ("-": standard input) can be read as a script; says why not.
// A script comes from standard input or a regular file; a folder or a device is no script.
inline bool ScriptReadable(const std::string& file) {
  if (file == "-") return true;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    std::fprintf(stderr, "bunfort: the script %s is not a readable file\n", file.c_str());
    return false;
  }
  if (std::ifstream(file)) return true;
  std::fprintf(stderr, "bunfort: cannot read the script %s\n", file.c_str());
  return false;
}

// Standard input read from its descriptor. std::cin takes a failed read (standard input a
// folder, a broken device) for the end of the script; this throws, and the script stops on it.
class StandardInputBuffer : public std::streambuf {
 public:
  int error = 0;  // errno of the failed read

 protected:
  int_type underflow() override {
    ssize_t n;
    do n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n < 0) {
      error = errno;
      throw std::system_error(error, std::generic_category());
    }
    if (n == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
  }

 private:
  char buffer_[4096];
};

// Runs the script on a world that is set up but not started. Its output goes to standard
// output, a failure to standard error. Returns the exit status.
inline int RunScriptFile(engine::World& world, const std::string& file, std::function<std::string()> start) {
  GameScriptHost host(world, std::move(start));
  engine::Player player(world);
  if (file == "-") {
    StandardInputBuffer buffer;
    std::istream in(&buffer);
    const int status = engine::automation::RunScript(in, "<stdin>", player, host, std::cout, std::cerr);
    if (buffer.error) std::fprintf(stderr, "bunfort: cannot read standard input: %s\n", std::strerror(buffer.error));
    return status;
  }
  std::ifstream in(file);
  return engine::automation::RunScript(in, file, player, host, std::cout, std::cerr);
}

}  // namespace app
