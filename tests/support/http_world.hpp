#pragma once
// A bare world whose frames run until a web request has answered, with a loopback server.
#include <chrono>
#include <functional>
#include <thread>

#include "engine/player.hpp"
#include "engine/world.hpp"
#include "support/loopback_http.hpp"

namespace testing_support {

struct HttpWorld {
  engine::World world;
  engine::Player player{world};
  LoopbackHttpServer server;
  int frames = 0;

  // Frames go on while requests are under way; real time passes for the server.
  bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > until) return false;
      player.Frame();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
};

}  // namespace testing_support
