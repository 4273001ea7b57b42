/*
 * Counts down on scaled frame time or on the real clock and fires the callback at zero, at most
 * once per Update. Init leaves the timer stopped, so Start has to follow it.
 */
#include "framework/Timer.hpp"

#include "engine/world.hpp"

namespace {
float RealTimeSinceStartup() { return float(engine::World::Current().time().realtimeSinceStartup); }
}  // namespace

void Timer::Init(float duration, std::function<void()> finishAction, int loop, bool unScale) {
  mDuration = duration;
  mFinishAction = std::move(finishAction);
  mLoop = loop;
  mUnScale = unScale;
  mRunning = false;
  mIsOver = true;
}

void Timer::Start() {
  mLeftTime = mDuration;
  mStartRealTime = RealTimeSinceStartup();
  mRunning = true;
  mIsOver = false;
}

void Timer::Stop() {
  mLeftTime = 0;
  mRunning = false;
  mIsOver = true;
}

void Timer::Update() {
  if (!mRunning) return;
  float now = RealTimeSinceStartup();
  float elapsed = mUnScale ? now - mStartRealTime : engine::World::Current().time().deltaTime;
  mStartRealTime = now;
  mLeftTime -= elapsed;
  if (mLeftTime > 0) return;
  // The overshoot past zero is taken off the next period.
  if (mFinishAction) mFinishAction();
  // With a duration of 1 s and -0.2 s left, the next period starts at 0.8 s.
  if (mLoop > 0) {
    --mLoop;
    mLeftTime += mDuration;
  }
  // Tested after the decrement, so the last counted firing ends the timer in the same step.
  if (mLoop == 0) {
    mLeftTime = 0;
    mRunning = false;
    mIsOver = true;
  } else if (mLoop < 0) {
    mLeftTime += mDuration;
  }
}
