#include "framework/TimerManager.hpp"

#include <algorithm>

#include "framework/ClassObjectManager.hpp"

void TimerManager::Load() {
  mTimerHashSet.clear();
  timers.clear();
  mRemoveTimerList.clear();
  mTimerPool = Singleton<ClassObjectManager>::Instance().GetOrCreateClassPool<Timer>(-1);
}

Timer* TimerManager::CreateTimer(float duration, std::function<void()> finishAction, int loop, bool unScale) {
  if (!mTimerPool) Load();
  std::unique_ptr<Timer> timer = mTimerPool->Spawn();
  timer->Init(duration, std::move(finishAction), loop, unScale);
  timer->Start();
  Timer* handle = timer.get();
  timers.push_back(std::move(timer));
  return handle;
}

void TimerManager::Update() {
  for (size_t n = timers.size(); n > 0 && !timers.empty(); --n) {
    mTimerHashSet.push_back(std::move(timers.front()));
    timers.pop_front();
  }
  // Finish actions may create timers (they wait in the queue) or stop timers, but the set
  // itself only changes below.
  mUpdating = true;
  for (size_t i = 0; i < mTimerHashSet.size(); ++i) {
    Timer* timer = mTimerHashSet[i].get();
    timer->Update();
    if (timer->IsOver()) mRemoveTimerList.push_back(timer);
  }
  mUpdating = false;
  for (Timer* over : mRemoveTimerList) {
    auto it = std::find_if(mTimerHashSet.begin(), mTimerHashSet.end(),
                           [over](const std::unique_ptr<Timer>& t) { return t.get() == over; });
    if (it == mTimerHashSet.end()) continue;
    std::unique_ptr<Timer> timer = std::move(*it);
    mTimerHashSet.erase(it);
    if (mTimerPool) mTimerPool->Recycle(std::move(timer));
  }
  mRemoveTimerList.clear();
}

void TimerManager::Dispose() {
  if (mUpdating) {
    // Called from a finish action: the timers cannot go while they are being walked, so they
    // are stopped and leave the set at the end of this update.
    for (auto& timer : mTimerHashSet) timer->Stop();
    return;
  }
  mTimerHashSet.clear();
  mRemoveTimerList.clear();
}
