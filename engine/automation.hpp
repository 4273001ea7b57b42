#pragma once
// The automation door: what a script, a scenario test or a bot uses to play a world as a
// player's fingers would and to look inside it. It only injects what the platform itself
// delivers (pointer presses, moves and releases through the real input and hit test, keys, the
// device clock) and reads state; nothing here knows the game.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/datetime.hpp"
#include "engine/input.hpp"
#include "engine/json.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace engine::automation {

// ---- Object paths ----

// Names from a root down to the object, "/"-separated, "(Clone)" suffixes as they are.
std::string PathOf(const GameObject& go);

struct Lookup {
  GameObject* object = nullptr;
  std::string error;  // set on a miss: which step failed and what was there instead
};
// The object at the path, active or not. Where several siblings share a name, the first one
// (in order) under which the rest of the path resolves wins.
Lookup FindPath(World& world, std::string_view path);

// ---- Inspection ----

// One object as a single JSON line: path, name, active, activeInHierarchy, position (world),
// size (its rectangle), text, sprite, color, fill, interactable and children names; a field
// the object has no component for is null.
json::Json Dump(const GameObject& go);
// The tree below the object (every root when none): one line per object, indented two spaces a
// level, "+ " for active and "- " for inactive objects.
std::vector<std::string> Tree(World& world, const GameObject* top = nullptr);
// Whether a field of the dump holds the expected value: empty when it does, else what it is.
// Numbers match within 0.001; arrays may be written as JSON or as "x,y,z".
std::string Expect(const GameObject& go, std::string_view field, std::string_view expected);

// ---- Pointer and keys ----

// Where a finger touches the object: its rectangle's centre on a canvas, else its position
// through the main camera. Empty with the reason when it has no place on the screen.
std::optional<Vec2> ScreenPointOf(const GameObject& go, std::string* why = nullptr);

// Whether the object can be pointed at: it is active in the hierarchy and the point is on the
// screen. Empty when so, else why not.
std::string CheckReachable(World& world, const GameObject& target, const Vec2& at);
// Whether a press at the object's screen point would land on it: it is reachable and the topmost thing there is the object or something inside it
// (a world object counts as hit when no UI lies over it). With needClick, something from the
// hit upwards must also take clicks and be interactable. Empty when so, else why not.
std::string CheckPress(World& world, const GameObject& target, const Vec2& at, bool needClick);

// A finger's drag: presses at `from`, first moves just past the UI's drag threshold (where the
// drag begins and takes its grab offset, as under a finger), then to `to` in `steps` even steps
// and lifts there; so where it lands does not hang on the step count. `frame` runs after the
// press, after each move and after the lift, so the game sees every step. A drag shorter than
// the threshold makes only the even steps. `landing`, when given, runs once the drag has begun
// and names where to go on to (a target the lift itself shows); when it names none the finger
// lifts where it is and the drag answers false.
bool DragPointer(Input& input, Vec2 from, Vec2 to, int steps, const std::function<void()>& frame,
                 const std::function<std::optional<Vec2>()>& landing = {});

// KeyCode by its name ("A", "Alpha1", "Space", "Return", "Escape"), any letter case.
std::optional<KeyCode> KeyByName(std::string_view name);

// ---- The device clock of a scripted run ----

// Starts where it is set and moves on with the world's frame time, as a phone's clock moves
// while it is played; Set and Advance jump it.
class ScriptClock : public Clock {
 public:
  ScriptClock(World& world, DateTime localStart, int utcOffsetMinutes);
  // Starts at the device's own time and zone.
  static std::unique_ptr<ScriptClock> AtSystemTime(World& world);
  DateTime LocalNow() override;
  DateTime UtcNow() override;
  void Set(DateTime local);
  void Advance(double seconds);

 private:
  World& world_;
  DateTime base_;
  double baseAt_ = 0;  // the world's real time when base_ was taken
  int offsetMinutes_;
};

}  // namespace engine::automation
