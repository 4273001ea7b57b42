#pragma once
// The developer test scenes, reachable only with the developer switch: keys 7, 8 and 9 open the
// save test, the recycling list and the flight paths over whatever is shown.
#include "engine/world.hpp"

namespace engine {
class Resources;
}

namespace devtests {

inline constexpr int kSaveTestScene = 100;
inline constexpr int kLoopScrollScene = 101;
inline constexpr int kFlightPathScene = 102;

// The scenes, their cell templates and the keys; does nothing without the developer switch.
void Register(engine::World& world);

// Opens a scene on key 7, 8 or 9.
class DevTestKeys : public engine::Component {
 public:
  void OnUpdate() override;
};

}  // namespace devtests
