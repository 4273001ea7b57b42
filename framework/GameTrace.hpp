#pragma once
// A short, stable trace of what the game did (records loaded or created, managers made, scene
// states entered). The app prints it; tests read it to check the order of start-up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class GameTrace {
 public:
  static void Note(std::string_view line);
  static const std::vector<std::string>& Lines() { return lines_; }
  static void SetPrinter(std::function<void(std::string_view)> printer) { printer_ = std::move(printer); }
  static void ResetStatics() { lines_.clear(); }

 private:
  static inline std::vector<std::string> lines_;
  static inline std::function<void(std::string_view)> printer_;
};
