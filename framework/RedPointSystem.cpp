#include "framework/RedPointSystem.hpp"

#include <algorithm>

#include "framework/GameTrace.hpp"

void RedPointSystem::AddBaseNode(std::string_view name) {
  if (std::find(baseNodes_.begin(), baseNodes_.end(), name) != baseNodes_.end()) return;
  baseNodes_.emplace_back(name);
  GameTrace::Note("badge root " + std::string(name));
}
