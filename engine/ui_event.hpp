#pragma once
// The listener list of a UI control (a button's click, a toggle's change, ...). Listeners run
// in the order added, over the list as it was when the call began. A listener given as
// (object, member function) or as a plain function is removed by naming it again; a lambda is
// removed through the id that adding it returned.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/listener_id.hpp"
#include "engine/world.hpp"

namespace engine {

namespace detail {
inline uint64_t NextListenerId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace detail

template <class... Args>
class UiEvent {
 public:
  // A lambda; only its id removes it again.
  ListenerId AddListener(std::function<void(Args...)> fn) {
    ListenerId id{detail::NextListenerId()};
    Entry e;
    e.type = &typeid(ListenerId);
    std::memcpy(e.bits.data(), &id.value, sizeof(id.value));
    e.call = std::move(fn);
    Push(std::move(e));
    return id;
  }

  template <class C, class... P>
  void AddListener(C* target, void (C::*method)(P...)) {
    Entry e = Member(target, method);
    if constexpr (std::is_base_of_v<Component, C>) {
      // A destroyed component is skipped, never called.
      Ref<C> ref(target);
      e.call = [ref, method](Args... args) {
        if (C* live = ref.get()) (live->*method)(args...);
      };
    } else {
      e.call = [target, method](Args... args) { (target->*method)(args...); };
    }
    Push(std::move(e));
  }

  template <class... P>
  void AddListener(void (*function)(P...)) {
    Entry e = Function(function);
    e.call = [function](Args... args) { function(args...); };
    Push(std::move(e));
  }

  // Removes the first listener that matches; an absent one changes nothing.
  void RemoveListener(ListenerId id) {
    Entry key;
    key.type = &typeid(ListenerId);
    std::memcpy(key.bits.data(), &id.value, sizeof(id.value));
    Erase(key);
  }
  template <class C, class... P>
  void RemoveListener(C* target, void (C::*method)(P...)) {
    Erase(Member(target, method));
  }
  template <class... P>
  void RemoveListener(void (*function)(P...)) {
    Erase(Function(function));
  }
  void RemoveAllListeners() { list_ = std::make_shared<List>(); }

  void Invoke(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    for (const Entry& e : *snapshot)
      if (e.call) e.call(args...);
  }

  size_t listenerCount() const { return list_->size(); }

 private:
  struct Entry {
    const void* target = nullptr;
    const std::type_info* type = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> bits{};
    std::function<void(Args...)> call;
    bool operator==(const Entry& o) const { return target == o.target && *type == *o.type && bits == o.bits; }
  };
  using List = std::vector<Entry>;

  template <class C, class M>
  static Entry Member(C* target, M method) {
    static_assert(sizeof(method) <= sizeof(Entry::bits));
    Entry e;
    e.target = target;
    e.type = &typeid(method);
    std::memcpy(e.bits.data(), &method, sizeof(method));
    return e;
  }
  template <class F>
  static Entry Function(F function) {
    static_assert(sizeof(function) <= sizeof(Entry::bits));
    Entry e;
    e.type = &typeid(function);
    std::memcpy(e.bits.data(), &function, sizeof(function));
    return e;
  }
  void Push(Entry e) {
    auto next = std::make_shared<List>(*list_);
    next->push_back(std::move(e));
    list_ = std::move(next);
  }
  void Erase(const Entry& key) {
    for (size_t i = 0; i < list_->size(); ++i)
      if ((*list_)[i] == key) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + std::ptrdiff_t(i));
        list_ = std::move(next);
        return;
      }
  }

  std::shared_ptr<const List> list_ = std::make_shared<List>();
};

}  // namespace engine
