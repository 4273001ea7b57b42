#pragma once
// Countdown timers advanced once per frame by the root object. A timer goes queue -> set ->
// (over) removal list -> pool, and a later CreateTimer may hand it out again.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "framework/ClassObjectPool.hpp"
#include "framework/Singleton.hpp"
#include "framework/Timer.hpp"

class TimerManager : public Singleton<TimerManager> {
 public:
  void Load();
  // The returned timer must not be touched once it is over.
  Timer* CreateTimer(float duration, std::function<void()> finishAction, int loop = 1, bool unScale = false);
  void Update();
  void Dispose();

 private:
  // Kept in the order the timers joined, so timers due in the same frame fire in that order.
  std::vector<std::unique_ptr<Timer>> mTimerHashSet;
  std::deque<std::unique_ptr<Timer>> timers;
  std::vector<Timer*> mRemoveTimerList;
  std::shared_ptr<ClassObjectPool<Timer>> mTimerPool;
  bool mUpdating = false;
};
