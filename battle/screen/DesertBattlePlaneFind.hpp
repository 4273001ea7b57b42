#pragma once
// Finding the battle screen's parts by path, with a logged line when one is missing.
#include <string>
#include <type_traits>

#include "engine/log.hpp"
#include "engine/world.hpp"

template <class T>
engine::Ref<T> FindOn(engine::Transform& root, const std::string& path) {
  engine::Transform* t = root.Find(path);
  if (!t) {
    engine::log::Error("DesertBattlePlane: the battle screen has no \"{}\"", path);
    return nullptr;
  }
  if constexpr (std::is_same_v<T, engine::GameObject>)
    return &t->gameObject();
  else if constexpr (std::is_same_v<T, engine::Transform>)
    return t;
  else
    return t->gameObject().GetComponent<T>();
}
