#pragma once
// Lazily created single instances: Singleton<T> for plain classes, SingletonTemplate<T> for
// scene components.
#include <atomic>
#include <mutex>

#include "engine/world.hpp"

template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  // Created at most once, even if two threads ask at the same time.
  static T& Instance() {
    T* instance = mInstance.load(std::memory_order_acquire);
    if (!instance) {
      std::lock_guard<std::mutex> lock(obj());
      instance = mInstance.load(std::memory_order_relaxed);
      if (!instance) {
        instance = new T();
        mInstance.store(instance, std::memory_order_release);
      }
    }
    return *instance;
  }

  // Forgets the instance; the next Instance() makes a new one.
  virtual void DestroyInstance() {
    std::lock_guard<std::mutex> lock(obj());
    if (mInstance.load(std::memory_order_relaxed) != this) return;
    mInstance.store(nullptr, std::memory_order_release);
    delete this;
  }

  // Test fixtures call this with every fresh world.
  static void ResetStatics() {
    std::lock_guard<std::mutex> lock(obj());
    delete mInstance.exchange(nullptr);
  }

 protected:
  Singleton() = default;

 private:
  static std::mutex& obj() {
    static std::mutex lock;
    return lock;
  }
  static inline std::atomic<T*> mInstance{nullptr};
};

// A component that is its own single instance once created. The handle reads as null once
// the component is destroyed, so a stale instance is never handed out.
template <class T>
class SingletonTemplate : public engine::Component {
 public:
  static T* Instance() { return _instance.get(); }
  void OnCreate() override { _instance = static_cast<T*>(this); }
  static void ResetStatics() { _instance.reset(); }

 private:
  static inline engine::Ref<T> _instance;
};
