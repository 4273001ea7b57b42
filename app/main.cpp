// bunfort: runs the game headless on a fixed 60 Hz step and prints what happens.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <openssl/sha.h>

#include "app/demo_player.hpp"
#include "app/options.hpp"
#include "app/script.hpp"
#include "data/DataManager.hpp"
#include "engine/automation.hpp"
#include "engine/datetime.hpp"
#include "engine/folder_lock.hpp"
#include "engine/log.hpp"
#include "engine/player.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "boot/GameBoot.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/StartLoadPanel.hpp"
#include "framework/UIManager.hpp"

namespace {

// Turns the command line into one of three runs of the game and an exit status: a demo level, a
// script, or a plain run of frames. Options are parsed first, and the demo branches off at once
// with a store in memory, so it reaches neither the data folder nor its lock. The other two lock
// the folder, open the stored settings, then give a fresh world its seed, store, clock and device
// id. That set-up has to come before game::Boot, which the plain run calls directly and a script
// calls through a callback. Each run ends in World::Quit before the status is returned.
const char* kHelp =
    "bunfort: a merge tower-defence game, run headless on a fixed 60 Hz step.\n"
    "\n"
    "Usage: bunfort [options]\n"
    "       bunfort [--data-dir DIR] [--seed N] [--verbose] [--developer] script FILE|-\n"
    "  --data-dir DIR   where the stored settings live (default: $XDG_DATA_HOME/bunfort,\n"
    "                   else ~/.local/share/bunfort)\n"
    "  --frames N       run N frames (0 to 5184000, a day), then quit (saving on the way out)\n"
    "  --until-main     run until the main scene state is entered and the hub is open, then quit\n"
    "  --seed N         seed of the game's random source (0 to 18446744073709551615)\n"
    "  --battle-demo [LEVEL]\n"
    "                   play one level (default 1, at most 100000) headless as a careful player\n"
    "                   would, by clicks and drags: the battle tab's start; before each wave,\n"
    "                   equal pieces merged, tower and cell pieces placed, a piece kept in the\n"
    "                   slot and the tray refreshed while the coins allow; the battle button,\n"
    "                   the first buff at each level-up, the revive declined, the result\n"
    "                   confirmed back to the hub; prints a line a wave, the outcome and the\n"
    "                   simulated speed. The save is a new one in memory with the guide over\n"
    "                   and the levels before LEVEL cleared; the player's own stored settings\n"
    "                   are not touched\n"
    "  --verbose        show informational log lines too\n"
    "  --developer      developer cheats and debug keys on (off by default)\n"
    "  --help           this text\n"
    "Numbers are decimal (010 is ten; 0x10 is refused). A bad option ends the run with status 2.\n"
    "\n"
    "It prints a short trace: records loaded or created, managers made, scene states entered.\n"
    "\n"
    "script FILE (or - for standard input) plays the game from a script, one command a line, as\n"
    "a player's fingers would; standard output then carries only what the script prints, and the\n"
    "trace and the log go to standard error. seed, clock, advance, store and ad may come before\n"
    "the game starts; any other command starts it first. Lines starting with # are skipped; quote\n"
    "names with spaces.\n"
    "Numbers are decimal; SECONDS, S and screen points may have a fraction.\n"
    "  seed N                         reseed the game's random source (0 to 18446744073709551615)\n"
    "  clock YYYY-MM-DD HH:MM:SS      set the device clock (local time); it starts at the system\n"
    "                                 time and moves on with the frames, 1/60 s each\n"
    "  advance SECONDS                move the device clock on without running frames (at most\n"
    "                                 a hundred years, 3153600000 s, either way)\n"
    "  store KEY TEXT                 before the game starts: a stored setting as an earlier run\n"
    "                                 left it; TEXT is the rest of the line (a save record is\n"
    "                                 KEY PlayerData.txt and its JSON)\n"
    "  ad watched|closed|unavailable  what the next rewarded video does (without it, a video is\n"
    "                                 watched to the end; a free-ad coupon pays before any video)\n"
    "  ad inters shown|unavailable|broken\n"
    "                                 what the next interstitial does (without it, one shows and\n"
    "                                 closes; broken: it is ready but fails to show)\n"
    "  ad init|login ok|fail          whether the next SDK initialisation or login succeeds\n"
    "                                 (without it, it does)\n"
    "  ad share ok|fail               whether the next share succeeds or fails (without it,\n"
    "                                 nothing is shared and no answer comes: no reward, no tip)\n"
    "  frames N | seconds S           run frames at the fixed 60 Hz step (at most 5184000\n"
    "                                 frames, 86400 s)\n"
    "  until PATH active|inactive|exists|gone [MAXFRAMES]\n"
    "                                 run until it holds (MAXFRAMES 600 unless given, at most\n"
    "                                 5184000)\n"
    "  click PATH | press PATH | release PATH\n"
    "                                 a pointer press and release through the real hit test,\n"
    "                                 one frame each\n"
    "  drag FROM TO [STEPS]           a finger's drag: press, a move just past the drag\n"
    "                                 threshold (the drag begins there), STEPS moves (10 unless\n"
    "                                 given, 1 to 5184000) and release, a frame each, so it\n"
    "                                 lands where it is released; FROM and TO are paths or screen\n"
    "                                 points X,Y in pixels from the lower-left corner; a TO path\n"
    "                                 still inactive is looked for again once the drag has begun\n"
    "                                 (the edit mode's cells open on a cell piece's lift)\n"
    "  key NAME                       press and release A..Z, Alpha0..Alpha9, Space, Return,\n"
    "                                 Escape, in one frame\n"
    "  background                     the application goes to the background and comes back at\n"
    "                                 once: paused and resumed, without a frame between\n"
    "  dump PATH                      one JSON line: path, name, active, activeInHierarchy,\n"
    "                                 position, size, text, sprite, color, fill, interactable,\n"
    "                                 children; a slider's value, audio sources' volumes\n"
    "  tree [PATH]                    the objects below, \"+ \" active, \"- \" inactive\n"
    "  records                        the six save records as stored, \"KEY TEXT\" a line\n"
    "  expect PATH FIELD VALUE        stop unless the dump's field holds VALUE\n"
    "  on PATH active click TARGET    from now on, each time PATH turns active, click TARGET once,\n"
    "                                 as soon as it takes the click (a panel that may pop up)\n"
    "  off PATH                       end that rule\n"
    "A PATH is the names from a root object down, e.g. Canvas/Panel(Clone)/Button. An unknown\n"
    "path, an inactive, covered or off-screen target, a failed until or expect, or a bad line\n"
    "stops the script with status 1 and a message naming the line. A screen point X,Y may stand\n"
    "for the PATH of any pointer command; it is pressed where it is, whatever lies there.\n"
    "A line runs at most a day of frames (5184000 frames, 86400 s) and holds at most 65536\n"
    "bytes; a line asking for more stops the script, and so does a script that cannot be read.\n"
    "A script FILE must be a regular file.\n";

// Used when no --data-dir is given. A variable that is set but empty counts as unset, since an
// empty XDG_DATA_HOME would otherwise give the relative path "bunfort". With HOME=/home/u and no
// XDG_DATA_HOME the result is /home/u/.local/share/bunfort; with neither, the folder lies below
// the current directory.
std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bunfort";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "bunfort";
}

// The machine id is a stable secret of the system; the game keeps only a salted digest of it,
// which is as stable and tells nothing of the machine.
std::string DeviceId() {
  // A file that is absent or unreadable needs no check of its own: the stream is then in a failed
  // state and the extraction below fails too.
  std::ifstream in("/etc/machine-id");
  std::string id;
  // The extraction stops at white space, so the trailing newline stays out of the digest. Machines
  // without an id all share the one fixed name.
  if (!(in >> id) || id.empty()) return "headless-device";
  // The prefix makes the digest particular to this game. Changing it, or the number of bytes kept
  // below, gives every machine a new device id.
  const std::string salted = "bunfort:" + id;
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(salted.data()), salted.size(), digest);
  std::string hex;
  // Half of the 32 digest bytes are kept, which gives 32 hex digits. The width of two keeps
  // leading zeros, so byte 10 becomes "0a" and the length is the same for every machine.
  for (int i = 0; i < 16; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

// The main scene state counts as reached once it has been entered: its hub is registered.
bool InMainState();

// The hub is open for the fingers once the loading mask is gone.
bool HubOpen() {
  // A mask that does not exist also counts as gone, so this can be true before there is any hub.
  // Ask it only after InMainState has held, as PlayBattleDemo does.
  engine::World& world = engine::World::Current();
  engine::GameObject* mask = engine::automation::FindPath(world, "Canvas/Img_Mask(Clone)").object;
  return !mask || !mask->activeInHierarchy();
}

// Polled once start-up has begun, when the manager or the scene state may not exist yet; those
// cases answer false, so the caller keeps running frames.
bool InMainState() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade->currentSceneState) return false;
  const UIFacade& hub = *gm->uiManager->mUIFacade;
  return std::string_view(hub.currentSceneState->Name()) == "MainSceneState" &&
         hub.GetPanel("MainPlaneCopyWithQuillaroPlane") != nullptr;
}

// Asked once, straight after game::Boot and before the first frame, so it reports only a refusal
// made during start-up itself.
bool StartRefused(engine::World& world) {
  for (auto* panel : world.FindObjectsOfType<StartLoadPanel>(true))
    if (panel->refused) return true;
  return false;
}

// The plain run: start-up, then frames or until the main scene state.
int PlayFixed(engine::World& world, std::optional<long> frames, bool untilMain) {
  // Boot has to come before StartRefused, which looks for panels in the world; in a world not yet
  // booted it would find none and report no refusal.
  game::Boot(world);
  engine::Player player(world);
  int status = 0;
  if (StartRefused(world)) {
    // Nothing to play: the loading screen would never end.
    std::fprintf(stderr, "bunfort: start-up stopped (see the log above)\n");
    // Returning early still passes through main, which quits the world and clears the trace
    // printer.
    return 1;
  }
  // At 60 frames a second the limit of 600 is ten seconds. Missing it sets the status but does not
  // return, so frames asked for as well are still run.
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
  // These frames come on top of those spent reaching the main state: if that took 70 frames,
  // --frames 100 ends the run at 170. The documented limit of 5184000 fits an int.
  if (frames) player.Frames(int(*frames));
  return status;
}

// One level played headless by a player's hands: the hub's battle tab, the build phases with
// their drags and battle button, a buff at each level-up, the revive declined, the result
// confirmed. The save has the guide behind it and the levels before this one cleared.
int PlayBattleDemo(engine::World& world, int level) {
  game::Boot(world);
  // Past the guide before the hub opens, so the new save does not start level 1 by itself.
  if (DataManager* data = DataManager::Instance()) data->playerData.GuiteOver = true;
  engine::Player player(world);
  if (StartRefused(world)) {
    std::fprintf(stderr, "bunfort: start-up stopped (see the log above)\n");
    return 1;
  }
  // The order matters: HubOpen is true while no mask exists, so asked first it could pass before
  // the hub is there. Each wait has its own 600 frames, 1200 in all.
  if (!player.RunUntil(InMainState, 600) || !player.RunUntil(HubOpen, 600)) {
    std::fprintf(stderr, "bunfort: the hub was not reached\n");
    return 1;
  }
  DataManager& data = *DataManager::Instance();
  // Checked before ReachLevel, which writes the level into the save data and stores it. Status 2
  // is the one the help text gives for a bad option.
  if (!data.levelExcelData.GetLevelExcelItem(level)) {
    std::fprintf(stderr, "bunfort: level %d is not in the level table\n", level);
    return 2;
  }
  // Marks the earlier levels as cleared and enters the battle tab again. The frame after it lets
  // the game take a step before PlayShownLevel reads the tab's title and presses its start button.
  app::ReachLevel(level);
  player.Frame();

  // Both starting points are taken after loading, so the speed printed at the end covers the level
  // alone. The demo's world has the system clock, so this is real time and does not follow the
  // frames.
  const int64_t wallStart = world.clock().UnixMillis();
  const uint64_t frameStart = world.time().frameCount;
  const app::LevelPlay play = app::PlayShownLevel(player, stdout);
  // Frames times the step: 36000 frames of 1/60 s are 600 simulated seconds, and played in 2 s
  // they print as 300x.
  const double simulated = double(world.time().frameCount - frameStart) * double(player.dt());
  // The floor of a millisecond keeps the division below finite and positive when the clock shows
  // no time passed or has been set back meanwhile.
  const double wall = std::max(double(world.clock().UnixMillis() - wallStart) / 1000.0, 0.001);
  // A lost level is not a problem in this sense: play.problem is filled when the play breaks off
  // or the hub does not come back, so losing still ends with status 0.
  if (!play.problem.empty()) {
    std::fprintf(stderr, "bunfort: the level could not be played: %s\n", play.problem.c_str());
    return 1;
  }
  std::printf("%.0f simulated seconds in %.2f s: %.0fx real time\n", simulated, wall, simulated / wall);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> dataDir;
  std::optional<long> frames;
  bool untilMain = false;
  uint64_t seed = 1;
  std::optional<std::string> script;
  std::optional<int> demoLevel;
  const app::ParsedCommandLine parsed = app::ParseCommandLine(argc, argv, kHelp, std::cout, std::cerr);
  // A status of zero or more means the parser has settled the run; a negative one means carry on
  // with the options.
  if (parsed.exitStatus >= 0) return parsed.exitStatus;
  const app::Options& o = parsed.options;
  if (o.dataDir) dataDir = *o.dataDir;
  frames = o.frames;
  untilMain = o.untilMain;
  demoLevel = o.demoLevel;
  seed = o.seed;
  script = o.script;
  if (o.verbose) engine::log::SetConsoleLevel(engine::log::Level::Info);
  // Set, like the log level, before any world exists, so that start-up already runs under it.
  DeveloperSwitch::on = o.developer;
  // Returns before the data folder is created or locked, so a demo can run beside a game that
  // holds the lock. Frames, until-main and script have no effect in this branch.
  if (demoLevel) {
    engine::World world;
    world.random().Seed(seed);
    world.SetStore(std::make_unique<engine::MemoryStore>());
    world.SetClock(std::make_unique<engine::SystemClock>());
    world.device().uniqueIdentifier = DeviceId();
    const int status = PlayBattleDemo(world, *demoLevel);
    world.Quit();
    return status;
  }
  // Tested before the folder is touched, so a script that cannot be read leaves no new folder
  // behind and takes no lock.
  if (script && !app::ScriptReadable(*script)) return 1;
  // With nothing else asked for, the run lasts 600 frames, ten simulated seconds. --until-main
  // alone leaves frames unset and so quits as soon as the state is reached.
  if (!frames && !untilMain && !script) frames = 600;
  // A script's standard output is its own; notes and the trace go aside.
  FILE* notes = script ? stderr : stdout;

  std::filesystem::path dir = dataDir ? *dataDir : DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The error code is tested, not the return value, which is false for a folder that already
  // exists.
  if (ec) {
    std::fprintf(stderr, "bunfort: cannot create the data folder %s: %s\n", dir.c_str(), ec.message().c_str());
    return 1;
  }
  // Two runs on one folder would each overwrite the other's saves; the second is refused.
  engine::FolderLock::Result folderLock = engine::FolderLock::Acquire(dir, "bunfort.lock");
  // The lock is taken before the database is opened and lives in folderLock until main returns.
  // Being declared before the store and the world, it is destroyed after them; keep that order, or
  // another run could get in while this one still has the settings open.
  if (!folderLock.lock) {
    if (folderLock.heldByOther)
      std::fprintf(stderr, "bunfort: another bunfort (process %s) is using the data folder %s\n",
                   folderLock.detail.c_str(), dir.c_str());
    else
      std::fprintf(stderr, "bunfort: cannot lock the data folder %s: %s\n", dir.c_str(), folderLock.detail.c_str());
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
  // A script's clock starts at the system time but moves on with the frames and the script's own
  // commands, while a plain run reads the real time throughout.
  if (script)
    world.SetClock(engine::automation::ScriptClock::AtSystemTime(world));
  else
    world.SetClock(std::make_unique<engine::SystemClock>());
  world.device().uniqueIdentifier = DeviceId();
  world.device().persistentDataPath = dir.string();
  std::fprintf(notes, "data folder: %s\n", dir.c_str());
  // Installed before Boot so that start-up is traced too. The line is a string_view, which need
  // not end in a null character, so its length is passed along.
  GameTrace::SetPrinter([notes](std::string_view line) { std::fprintf(notes, "%.*s\n", int(line.size()), line.data()); });

  int status = 0;
  if (script) {
    // The runner gets start-up as a callback because commands such as seed, clock and store may
    // come before the game starts. An empty string means it started; any other text is the reason
    // it did not.
    status = app::RunScriptFile(world, *script, [&world]() -> std::string {
      game::Boot(world);
      return StartRefused(world) ? "start-up stopped: the stored settings or the shipped tables are unreadable" : "";
    });
  } else {
    status = PlayFixed(world, frames, untilMain);
  }
  // Reached after failed runs as well. It comes before the printer is cleared, so what the game
  // traces while quitting is still printed.
  world.Quit();
  std::fprintf(notes, "quit after %llu frames\n", static_cast<unsigned long long>(world.time().frameCount));
  GameTrace::SetPrinter(nullptr);
  return status;
}
