// bunfort: runs the game headless on a fixed 60 Hz step and prints what happens.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "app/script.hpp"
#include "engine/automation.hpp"
#include "engine/datetime.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "framework/GameBoot.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/StartLoadPanel.hpp"
#include "framework/UIManager.hpp"

namespace {

const char* kHelp =
    "bunfort: a merge tower-defence game, run headless on a fixed 60 Hz step.\n"
    "\n"
    "Usage: bunfort [options]\n"
    "       bunfort [--data-dir DIR] [--seed N] [--verbose] script FILE|-\n"
    "  --data-dir DIR   where the stored settings live (default: $XDG_DATA_HOME/bunfort,\n"
    "                   else ~/.local/share/bunfort)\n"
    "  --frames N       run N frames, then quit (saving on the way out)\n"
    "  --until-main     run until the main scene state is entered and the hub is open, then quit\n"
    "  --seed N         seed of the game's random source\n"
    "  --verbose        show informational log lines too\n"
    "  --help           this text\n"
    "\n"
    "It prints a short trace: records loaded or created, managers made, scene states entered.\n"
    "\n"
    "script FILE (or - for standard input) plays the game from a script, one command a line, as\n"
    "a player's fingers would; standard output then carries only what the script prints, and the\n"
    "trace and the log go to standard error. The first four commands may come before the game\n"
    "starts; any other starts it first. Lines starting with # are skipped; quote names with spaces.\n"
    "  seed N                         reseed the game's random source\n"
    "  clock YYYY-MM-DD HH:MM:SS      set the device clock (local time); it starts at the system\n"
    "                                 time and moves on with the frames, 1/60 s each\n"
    "  advance SECONDS                move the device clock on without running frames\n"
    "  ad watched|closed|unavailable  what the next rewarded video does (kept for the ad layer,\n"
    "                                 which reads it once it exists)\n"
    "  frames N | seconds S           run frames at the fixed 60 Hz step\n"
    "  until PATH active|inactive|exists|gone [MAXFRAMES]   run until it holds (default 600)\n"
    "  click PATH | press PATH | release PATH               a pointer press and release through\n"
    "                                 the real hit test, one frame each\n"
    "  drag FROM TO [STEPS]           press, STEPS moves (10) and release; FROM and TO are paths\n"
    "                                 or screen points X,Y in pixels from the lower-left corner\n"
    "  key NAME                       press and release A..Z, Alpha0..Alpha9, Space, Return, Escape\n"
    "  dump PATH                      one JSON line: path, name, active, activeInHierarchy,\n"
    "                                 position, size, text, sprite, color, fill, interactable,\n"
    "                                 children\n"
    "  tree [PATH]                    the objects below, \"+ \" active, \"- \" inactive\n"
    "  records                        the six save records as stored, \"KEY TEXT\" a line\n"
    "  expect PATH FIELD VALUE        stop unless the dump's field holds VALUE\n"
    "A PATH is the names from a root object down, e.g. Canvas/Panel(Clone)/Button. An unknown\n"
    "path, an inactive, covered or off-screen target, a failed until or expect, or a bad line\n"
    "stops the script with status 1 and a message naming the line. A screen point X,Y may stand\n"
    "for the PATH of any pointer command; it is pressed where it is, whatever lies there.\n";

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bunfort";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "bunfort";
}

std::string DeviceId() {
  std::ifstream in("/etc/machine-id");
  std::string id;
  if (in >> id && !id.empty()) return id;
  return "headless-device";
}

// The main scene state counts as reached once it has been entered: its hub is registered.
bool InMainState() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade->currentSceneState) return false;
  const UIFacade& hub = *gm->uiManager->mUIFacade;
  return std::string_view(hub.currentSceneState->Name()) == "MainSceneState" &&
         hub.GetPanel("MainPlaneCopyWithQuillaroPlane") != nullptr;
}

bool StartRefused(engine::World& world) {
  for (auto* panel : world.FindObjectsOfType<StartLoadPanel>(true))
    if (panel->refused) return true;
  return false;
}

// The plain run: start-up, then frames or until the main scene state.
int PlayFixed(engine::World& world, std::optional<long> frames, bool untilMain) {
  game::Boot(world);
  engine::Player player(world);
  int status = 0;
  if (StartRefused(world)) {
    // Nothing to play: the loading screen would never end.
    std::fprintf(stderr, "bunfort: start-up stopped (see the log above)\n");
    return 1;
  }
  if (untilMain) {
    // The loading screen needs about a second; ten are plenty.
    if (!player.RunUntil(InMainState, 600)) {
      std::fprintf(stderr, "bunfort: the main scene state was not reached\n");
      status = 1;
    } else {
      std::printf("main scene state reached after %llu frames\n",
                  static_cast<unsigned long long>(world.time().frameCount));
    }
  }
  if (frames) player.Frames(int(*frames));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> dataDir;
  std::optional<long> frames;
  bool untilMain = false;
  uint64_t seed = 1;
  std::optional<std::string> script;
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    auto next = [&]() -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "bunfort: %s needs a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kHelp, stdout);
      return 0;
    } else if (a == "--data-dir") {
      dataDir = next();
    } else if (a == "--frames") {
      frames = std::strtol(next(), nullptr, 10);
    } else if (a == "--until-main") {
      untilMain = true;
    } else if (a == "--seed") {
      seed = std::strtoull(next(), nullptr, 10);
    } else if (a == "script") {
      script = next();
    } else if (a == "--verbose") {
      engine::log::SetConsoleLevel(engine::log::Level::Info);
    } else {
      std::fprintf(stderr, "bunfort: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
  }
  if (script && (frames || untilMain)) {
    std::fprintf(stderr, "bunfort: --frames and --until-main do not go with script (see --help)\n");
    return 2;
  }
  if (script && !app::ScriptReadable(*script)) return 1;
  if (!frames && !untilMain && !script) frames = 600;
  // A script's standard output is its own; notes and the trace go aside.
  FILE* notes = script ? stderr : stdout;

  std::filesystem::path dir = dataDir ? *dataDir : DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "bunfort: cannot create the data folder %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  auto store = engine::SqliteStore::Open((dir / "settings.db").string());
  if (!store) {
    std::fprintf(stderr, "bunfort: cannot open the stored settings in %s\n", dir.c_str());
    return 1;
  }

  engine::World world;
  world.random().Seed(seed);
  world.SetStore(std::move(store));
  if (script)
    world.SetClock(engine::automation::ScriptClock::AtSystemTime(world));
  else
    world.SetClock(std::make_unique<engine::SystemClock>());
  world.device().uniqueIdentifier = DeviceId();
  world.device().persistentDataPath = dir.string();
  std::fprintf(notes, "data folder: %s\n", dir.c_str());
  GameTrace::SetPrinter([notes](std::string_view line) { std::fprintf(notes, "%.*s\n", int(line.size()), line.data()); });

  int status = 0;
  if (script) {
    status = app::RunScriptFile(world, *script, [&world]() -> std::string {
      game::Boot(world);
      return StartRefused(world) ? "the stored settings could not be read" : "";
    });
  } else {
    status = PlayFixed(world, frames, untilMain);
  }
  world.Quit();
  std::fprintf(notes, "quit after %llu frames\n", static_cast<unsigned long long>(world.time().frameCount));
  GameTrace::SetPrinter(nullptr);
  return status;
}
