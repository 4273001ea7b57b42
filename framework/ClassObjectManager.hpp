#pragma once
// One pool of spare plain objects per class.
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "framework/ClassObjectPool.hpp"
#include "framework/Singleton.hpp"

class ClassObjectManager : public Singleton<ClassObjectManager> {
 public:
  // Shared with the users of a pool, so a later Load cannot pull a pool away from under them.
  std::unordered_map<std::type_index, std::shared_ptr<void>> mClassPoolDict;

  void Load();

  // A later call with another maxCount gets the existing pool unchanged.
  template <class T>
  std::shared_ptr<ClassObjectPool<T>> GetOrCreateClassPool(int maxCount) {
    auto& slot = mClassPoolDict[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<ClassObjectPool<T>>(maxCount);
    return std::static_pointer_cast<ClassObjectPool<T>>(slot);
  }

  void Dispose();
};
