#pragma once
// The hybrid recipes, only as far as the merge rule needs them until the recipe manager is
// built: whether a hybrid's recipe is enabled, answered from a set that is filled by hand. The
// recipe table, the enabling from the owned cards and the hints come with the recipes.
#include <set>
#include <vector>

#include "engine/world.hpp"

class SynthesisStrategyManger : public engine::Component {
 public:
  // The latest manager made.
  static inline engine::Ref<SynthesisStrategyManger> instance;
  // Hybrid battle-tower row ids whose recipe is enabled in this battle.
  std::set<int> enabledHybrids;

  void OnCreate() override { instance = this; }
  // Recipe buff ids enabled in this battle, as the buff manager passed them.
  std::vector<int> lockScucess;

  bool CanSysId(int id) const { return enabledHybrids.contains(id); }
  // The buff manager's enabling from the line-up and the bench: forget, enable each, publish.
  void Clear() { lockScucess.clear(); }
  void lockSynthesis(int id) { lockScucess.push_back(id); }
  void UnlockSynthesis() {}
};
