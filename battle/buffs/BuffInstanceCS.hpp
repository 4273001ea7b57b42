#pragma once
// The registry of tower buffs: one prototype per buff-value id, copied for every application.
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "battle/buffs/ITowersBuffBase.hpp"

class BuffInstanceCS {
 public:
  struct Entry {
    int id;
    std::string_view className;
  };
  // The ids that have a tower buff, with the class each one names, in registry order.
  static const std::vector<Entry>& Table();

  // The prototypes of the classes that are built, by id.
  static const std::map<int, std::unique_ptr<ITowersBuffBase>>& allTowersBuffs();

  // A tower-buff class puts its prototype under its own id; ids outside the table are refused.
  static bool Register(int id, std::unique_ptr<ITowersBuffBase> prototype);

  // A fresh, initialised buff for the id; none for an id without a tower buff, and none (with
  // one log line per id) for a listed id whose class is not built or whose value row is missing.
  static std::unique_ptr<ITowersBuffBase> Create(int id);

  static void ResetStatics();
};
