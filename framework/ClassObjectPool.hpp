#pragma once
// A stack of spare plain objects of one class.
#include <memory>
#include <stack>

template <class T>
class ClassObjectPool {
 public:
  std::stack<std::unique_ptr<T>> mPool;
  int mMaxCount = 0;  // most spares kept; 0 or less keeps every one
  int mNoRecycleCount = 0;  // handed out and not given back

  explicit ClassObjectPool(int maxCount) : mMaxCount(maxCount) {}

  // A spare is handed out as it was given back; the caller sets it up.
  std::unique_ptr<T> Spawn() {
    ++mNoRecycleCount;
    while (!mPool.empty()) {
      std::unique_ptr<T> spare = std::move(mPool.top());
      mPool.pop();
      if (spare) return spare;
    }
    return std::make_unique<T>();
  }

  // False when there was no object or the pool is full; a refused object is deleted.
  bool Recycle(std::unique_ptr<T> obj) {
    if (!obj) return false;
    --mNoRecycleCount;
    if (mMaxCount > 0 && int(mPool.size()) >= mMaxCount) return false;
    mPool.push(std::move(obj));
    return true;
  }
};
