#pragma once
// The resource factories: one kind of asset loaded by path and remembered, misses included.
#include <map>
#include <string>
#include <string_view>

#include "engine/log.hpp"

template <class T>
class IBaseResourceFactory {
 public:
  virtual ~IBaseResourceFactory() = default;
  virtual const T* GetSingleResource(std::string_view resourcePath) = 0;
};

namespace detail {
// Looks the path up in the cache, else loads loadPath + path once; a miss warns once, with the
// factory's text followed by the full path, and is remembered.
template <class T, class LoadFn>
const T* LoadCachedResource(std::map<std::string, const T*, std::less<>>& cache, const std::string& loadPath,
                            std::string_view resourcePath, std::string_view warning, LoadFn load) {
  std::string fullPath = loadPath + std::string(resourcePath);
  auto it = cache.find(resourcePath);
  if (it != cache.end()) return it->second;
  const T* asset = load(fullPath);
  cache.emplace(std::string(resourcePath), asset);
  if (!asset) engine::log::Warning("{}{}", warning, fullPath);
  return asset;
}
}  // namespace detail
