// The parts of the world that own its replaceable services (store, clock).
#include "engine/datetime.hpp"
#include "engine/resources.hpp"
#include "engine/store.hpp"
#include "engine/world.hpp"

namespace engine {

// Two scenes exist from the start, both with build index -1: an ordinary one numbered 0 and the
// persistent one.
World::World() : resources_(std::make_unique<Resources>()) {
  MakeCurrent();
  scenes_.push_back({0, -1, "Untitled", true});
  scenes_.push_back({kPersistentScene, -1, "DontDestroyOnLoad", true});
}

World::~World() {
  // Suspended coroutine frames are destroyed first, while the objects and services that their
  // locals may refer to still exist.
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  roots_.clear();
  components_.clear();
  updaters_.clear();
  startQueue_.clear();
  objects_.clear();
  services_.clear();
  // Comes last, so code run by the clears above still finds this world current.
  ReleaseCurrent();
}

SettingsStore& World::store() {
  // The default is made on first use, and again after SetStore is given null.
  if (!store_) store_ = std::make_unique<MemoryStore>();
  return *store_;
}
void World::SetStore(std::unique_ptr<SettingsStore> store) { store_ = std::move(store); }

Clock& World::clock() {
  if (!clock_) clock_ = std::make_unique<SystemClock>();
  return *clock_;
}
// The previous clock is destroyed here, so references obtained earlier from clock() must not be
// kept across this call.
void World::SetClock(std::unique_ptr<Clock> clock) { clock_ = std::move(clock); }

}  // namespace engine
