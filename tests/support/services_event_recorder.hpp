/*
 * Turns emissions of differently typed slots into plain strings that tests can compare. Watch adds
 * a handler that describes each argument through the matching overload and appends one line to a
 * shared list; next to it, it stores the call that removes the handler again.
 */
#pragma once
// Watches GameAction slots and writes down every emission with its arguments, in order, as
// "Slot(arg, arg)". Unsubscribes when it goes.
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/GameAction.hpp"

class EventRecorder {
 public:
  EventRecorder() = default;
  // Copying is barred because the handlers point at this one object.
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;
  ~EventRecorder();

  template <class... Args>
  void Watch(EventSlot<Args...>& slot, std::string name) {
    HandlerToken token = slot.Add(std::function<void(Args...)>([this, name](Args... args) {
      // The braces evaluate the arguments left to right, so parts keep their order: 3 and true
      // give "Slot(3, true)".
      std::vector<std::string> parts{Describe(args)...};
      emissions_.push_back(fmt::format("{}({})", name, fmt::join(parts, ", ")));
    }));
    // The slot is held by reference and must outlive the recorder.
    unwatch_.push_back([&slot, token] { slot.Remove(token); });
  }
  // Every one of the forty slots, by its own name.
  void WatchAll();

  const std::vector<std::string>& Emissions() const { return emissions_; }
  // Hands over the lines and leaves an empty list, so the next call returns only later emissions.
  std::vector<std::string> Take() { return std::exchange(emissions_, {}); }

  static std::string Describe(bool v) { return v ? "true" : "false"; }
  static std::string Describe(int v) { return std::to_string(v); }
  static std::string Describe(int64_t v) { return std::to_string(v); }
  static std::string Describe(float v) { return fmt::format("{}", v); }
  static std::string Describe(const std::string& v) { return "\"" + v + "\""; }
  static std::string Describe(const engine::DateTime& v);
  static std::string Describe(const std::vector<ZoneItem*>& v) { return fmt::format("{} cells", v.size()); }
  template <class T>
  static std::string Describe(T* p) {
    return p ? fmt::format("{}", fmt::ptr(static_cast<const void*>(p))) : "null";
  }

 private:
  std::vector<std::string> emissions_;
  std::vector<std::function<void()>> unwatch_;
};
