#pragma once
// A countdown in seconds that fires a callback, once, a number of times or until stopped.
#include <functional>

class Timer {
 public:
  // Sets the timer up without starting it.
  void Init(float duration, std::function<void()> finishAction, int loop, bool unScale);
  void Start();
  void Pause() { mRunning = false; }
  void Resume() { mRunning = true; }
  void Stop();
  // One step; only TimerManager calls it.
  void Update();
  bool IsOver() const { return mIsOver; }

 private:
  int mLoop = 0;  // above 0: that many firings; 0: once; below 0: until stopped
  float mDuration = 0;
  float mLeftTime = 0;
  bool mUnScale = false;
  bool mRunning = false;
  bool mIsOver = false;
  float mStartRealTime = 0;
  std::function<void()> mFinishAction;
};
