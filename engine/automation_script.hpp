#pragma once
// The script language of the automation door: one command a line, run against a world through
// a player at its fixed step. Blank lines and lines starting with "#" are skipped; a word with
// spaces is written in double quotes. Commands:
//
//   seed N                          reseed the world's random source
//   clock YYYY-MM-DD HH:MM:SS       set the device clock (local time)
//   advance SECONDS                 move the device clock on (no frames run)
//   store KEY TEXT                  a stored setting as an earlier run left it
//   ad watched|closed|unavailable   what the next rewarded video does
//   ad inters shown|unavailable|broken   what the next interstitial does
//   ad init|login|share ok|fail     whether the next initialisation, login or share succeeds
//   frames N | seconds S            run frames at the fixed step
//   until PATH active|inactive|exists|gone [MAXFRAMES]   run until it holds (default 600)
//   click PATH | press PATH | release PATH
//   drag FROM TO [STEPS]            FROM and TO are paths or screen points "X,Y" (10 steps);
//                                   a TO path still inactive is taken once the drag has begun
//   key NAME                        press and release a key
//   dump PATH | tree [PATH] | records
//   expect PATH FIELD VALUE         a field of the dump, VALUE the rest of the line
//   on PATH active click TARGET     from now on, each time PATH turns active, click TARGET once
//                                   (as soon as it takes the click); off PATH ends the rule
//   background                      the application goes to the background and comes back
//
// The first five may come before the game starts (store only then); any other command starts
// it first. Pointer
// commands go through the real input and hit test, so an inactive, covered or off-screen
// target, or one that takes no click, stops the script instead of being clicked. A screen point
// "X,Y" (pixels from the lower-left corner) may stand for any pointer target; it is pressed
// where it is, whatever lies there.
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/player.hpp"
#include "engine/ui_rect.hpp"

namespace engine::automation {

// What the runner needs from the program it drives.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Starts the game, once, before the first command that needs it; false with the reason when
  // it did not start.
  virtual bool Start(std::string& error) = 0;
  // The stored records for "records", key and stored text (none when absent), in order.
  virtual std::vector<std::pair<std::string, std::optional<std::string>>> Records() = 0;
};

class ScriptRunner {
 public:
  ScriptRunner(Player& player, ScriptHost& host, std::ostream& out);
  // Runs one line; false when the script must stop, with the reason in error().
  bool RunLine(std::string_view line);
  // Starts the game if no line did; false when it would not start.
  bool Finish();
  const std::string& error() const { return error_; }
  bool started() const { return started_; }

 private:
  struct Token {
    std::string text;
    size_t begin = 0;  // offset in the line
    bool quoted = false;
  };
  bool Fail(std::string message);
  bool EnsureStarted();
  bool Run(const std::vector<Token>& args, std::string_view line);
  GameObject* Resolve(const std::string& path);
  std::optional<Vec2> PointFor(const std::string& pathOrPoint, std::string_view verb, bool press, bool needClick);
  // One frame, then the standing rules.
  void Frame();
  void Frames(int n);
  void ApplyRules();

  // "on PATH active click TARGET": each time PATH turns active, TARGET is clicked once, as soon
  // as it can be.
  struct Rule {
    std::string path;
    std::string target;
    bool armed = true;
  };

  Player& player_;
  ScriptHost& host_;
  std::ostream& out_;
  std::string error_;
  bool started_ = false;
  bool pressed_ = false;
  Vec2 pointer_;
  std::vector<Rule> rules_;
};

// The most one script line may ask for; a line asking for more is refused, never cut short.
inline constexpr int kMaxScriptFrames = 60 * 60 * 60 * 24;  // a day at the fixed 60 Hz step
inline constexpr double kMaxScriptSeconds = 24.0 * 60 * 60;
inline constexpr double kMaxScriptAdvance = 100.0 * 365 * 24 * 60 * 60;  // clock moves, either way
inline constexpr size_t kMaxScriptLine = 64 * 1024;                      // bytes

// Runs every line of the stream as the script called name; prints a failure as
// "name:LINE: TEXT: REASON" on err. The exit status: 0, or 1 when the script stopped.
int RunScript(std::istream& in, std::string_view name, Player& player, ScriptHost& host, std::ostream& out,
              std::ostream& err);

}  // namespace engine::automation
