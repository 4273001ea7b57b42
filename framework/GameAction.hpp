#pragma once
// The game-wide event hub: forty static event slots through which objects that do not know
// each other exchange notifications.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/datetime.hpp"
#include "engine/world.hpp"

class ZoneItem;
class TowersItem;
class Buff;
struct towersExcelItem;
struct battleTowersExcelItem;

// Identifies a lambda handler for its removal.
struct HandlerToken {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// A handler of an event slot: a target and one of its methods, a static function, or a lambda
// with its token. Two handlers are equal when they name the same (target, method) pair.
template <class... Args>
class EventHandler {
 public:
  template <class C, class... P>
  EventHandler(C* target, void (C::*method)(P...)) : target_(target), type_(&typeid(method)) {
    static_assert(sizeof(method) <= sizeof(bits_));
    std::memcpy(bits_.data(), &method, sizeof(method));
    if constexpr (std::is_base_of_v<engine::Component, C>) {
      // A destroyed component that forgot to unsubscribe is skipped, never called.
      engine::Ref<C> ref(target);
      call_ = [ref, method](Args... args) {
        if (C* live = ref.get()) (live->*method)(args...);
      };
    } else {
      call_ = [target, method](Args... args) { (target->*method)(args...); };
    }
  }

  template <class... P>
  explicit EventHandler(void (*function)(P...)) : type_(&typeid(function)) {
    static_assert(sizeof(function) <= sizeof(bits_));
    std::memcpy(bits_.data(), &function, sizeof(function));
    call_ = [function](Args... args) { function(args...); };
  }

  EventHandler(HandlerToken token, std::function<void(Args...)> fn)
      : type_(&typeid(HandlerToken)), call_(std::move(fn)) {
    std::memcpy(bits_.data(), &token.id, sizeof(token.id));
  }

  bool operator==(const EventHandler& o) const {
    return target_ == o.target_ && *type_ == *o.type_ && bits_ == o.bits_;
  }

  void operator()(Args... args) const {
    if (call_) call_(args...);
  }

 private:
  const void* target_ = nullptr;
  const std::type_info* type_;
  std::array<unsigned char, 2 * sizeof(void*)> bits_{};
  std::function<void(Args...)> call_;
};

namespace detail {
inline uint64_t NextHandlerToken() {
  static std::atomic<uint64_t> next{1};
  return next++;
}
}  // namespace detail

// An ordered list of handlers. Raising calls them in the order they were added, over the list
// as it was when the raise began: handlers added or removed meanwhile count from the next raise.
template <class... Args>
class EventSlot {
 public:
  using Handler = EventHandler<Args...>;

  void Add(const Handler& handler) {
    auto next = std::make_shared<List>(*list_);
    next->push_back(handler);
    list_ = std::move(next);
  }
  template <class C, class... P>
  void Add(C* target, void (C::*method)(P...)) {
    Add(Handler(target, method));
  }
  template <class... P>
  void Add(void (*function)(P...)) {
    Add(Handler(function));
  }
  // A lambda can only be removed again through its token.
  HandlerToken Add(std::function<void(Args...)> fn) {
    HandlerToken token{detail::NextHandlerToken()};
    Add(Handler(token, std::move(fn)));
    return token;
  }

  // Removes the last occurrence; a handler that is not there changes nothing.
  void Remove(const Handler& handler) {
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i] == handler) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + std::ptrdiff_t(i));
        list_ = std::move(next);
        return;
      }
    }
  }
  template <class C, class... P>
  void Remove(C* target, void (C::*method)(P...)) {
    Remove(Handler(target, method));
  }
  template <class... P>
  void Remove(void (*function)(P...)) {
    Remove(Handler(function));
  }
  void Remove(HandlerToken token) { Remove(Handler(token, nullptr)); }

  void Clear() { list_ = std::make_shared<List>(); }

  void Raise(Args... args) const {
    std::shared_ptr<const List> snapshot = list_;
    for (const Handler& handler : *snapshot) handler(args...);
  }

  size_t size() const { return list_->size(); }
  bool empty() const { return list_->empty(); }

 private:
  using List = std::vector<Handler>;
  std::shared_ptr<const List> list_ = std::make_shared<List>();
};

class GameAction {
 public:
  GameAction() = default;

  // A piece is passed as its scene node, a tower as its scene object.
  static inline EventSlot<const std::vector<ZoneItem*>&> ShowGreenItem;
  static inline EventSlot<const std::vector<ZoneItem*>&> ShowRedItem;
  static inline EventSlot<> EndingDarg;
  static inline EventSlot<engine::Transform*> ItemReturnToPool;
  static inline EventSlot<> RefreshItemPool;
  static inline EventSlot<> SuperRefreshItemPool;
  static inline EventSlot<> BornGeZi;
  static inline EventSlot<> EnterRoundGame;
  static inline EventSlot<engine::Transform*> RemoveItemPool;
  static inline EventSlot<engine::Transform*> AddItemPool;
  static inline EventSlot<TowersItem*, int> UpTowerItemLevel;
  static inline EventSlot<engine::GameObject*, bool, ZoneItem*> SetTowerShowEffect;
  static inline EventSlot<Buff*> BuffToTowers;
  static inline EventSlot<> PauseToBuilding;
  static inline EventSlot<> BeginToBattle;
  static inline EventSlot<> BeginToBattleOnlyWithBuff;
  static inline EventSlot<const towersExcelItem*, const battleTowersExcelItem*> ShowBattleTowerDetailPlane;
  static inline EventSlot<int> LevelPasslockTower;
  static inline EventSlot<> RemBuff;
  static inline EventSlot<> AddRound;
  // Tower type and damage; a negative damage marks a critical hit.
  static inline EventSlot<int, int64_t> TranslateHit;
  static inline EventSlot<const std::string&> RefTime;
  static inline EventSlot<> HideBaoZiEffet;
  static inline EventSlot<> NewGuiteToBattle;
  static inline EventSlot<> NewGuiteToBattleBuuton;
  static inline EventSlot<> onlineReward;
  static inline EventSlot<> refDailyCheck;
  static inline EventSlot<> RefShopAndActivityPlane;
  static inline EventSlot<> shellHide;
  static inline EventSlot<int> TurnsChanceIndex;
  static inline EventSlot<int> ShowOnLinePlaneRed;
  static inline EventSlot<const engine::DateTime&> RefSeverTime;
  static inline EventSlot<int> ShowSysTowerData;
  static inline EventSlot<int> ChancefreeAdCouponsIcon;
  static inline EventSlot<int> CreatSynTip;
  static inline EventSlot<> ClearBornCount;
  static inline EventSlot<> CameraShake;
  static inline EventSlot<float, float> SetCameraShake;
  static inline EventSlot<bool, int> OnTouch;
  static inline EventSlot<bool> DargMask;

  // Empties every slot; test fixtures call it with every fresh world.
  static void ResetAll();
};
