// bunfort: runs the game headless on a fixed 60 Hz step and prints what happens.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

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
    "  --data-dir DIR   where the stored settings live (default: $XDG_DATA_HOME/bunfort,\n"
    "                   else ~/.local/share/bunfort)\n"
    "  --frames N       run N frames, then quit (saving on the way out)\n"
    "  --until-main     run until the game asks for the main scene state, then quit\n"
    "  --seed N         seed of the game's random source\n"
    "  --verbose        show informational log lines too\n"
    "  --help           this text\n"
    "\n"
    "It prints a short trace: records loaded or created, managers made, scene states entered.\n";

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

}  // namespace

int main(int argc, char** argv) {
  std::optional<std::filesystem::path> dataDir;
  std::optional<long> frames;
  bool untilMain = false;
  uint64_t seed = 1;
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
    } else if (a == "--verbose") {
      engine::log::SetConsoleLevel(engine::log::Level::Info);
    } else {
      std::fprintf(stderr, "bunfort: unknown option %s (see --help)\n", argv[i]);
      return 2;
    }
  }
  if (!frames && !untilMain) frames = 600;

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
  world.SetClock(std::make_unique<engine::SystemClock>());
  world.device().uniqueIdentifier = DeviceId();
  world.device().persistentDataPath = dir.string();
  std::printf("data folder: %s\n", dir.c_str());
  GameTrace::SetPrinter([](std::string_view line) { std::printf("%.*s\n", int(line.size()), line.data()); });

  game::Boot(world);
  engine::Player player(world);
  int status = 0;
  if (StartRefused(world)) {
    status = 1;
  } else if (untilMain) {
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
  world.Quit();
  std::printf("quit after %llu frames\n", static_cast<unsigned long long>(world.time().frameCount));
  GameTrace::SetPrinter(nullptr);
  return status;
}
