#pragma once
// The hybrid recipes of a battle: the six recipes of the book, which of them the owned cards
// enable, the partner of an ingredient for the merge rule and the tower builder, and the recipe
// button's highlight the first time each enabled ingredient is built.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.hpp"

class DesertBattlePlane;

// One recipe of the book: the two ingredients and the hybrid, with the two unlock hints shown
// while it is not enabled.
struct SynthesisItem {
  std::string icon1, icon2, icon3;
  std::string name1, name2, name3;
  std::optional<std::string> lockLevel;
  std::optional<std::string> lockBuffLevel;
};

class SynthesisStrategyManger : public engine::Component {
 public:
  // The latest manager made.
  static inline engine::Ref<SynthesisStrategyManger> instance;

  // Recipe buff id to its recipe, in book order.
  std::vector<std::pair<int, SynthesisItem>> ityems;
  // Hybrid battle-tower row to its recipe buff id.
  std::vector<std::pair<int, int>> hyBird;
  // Recipe buff ids enabled in this battle (one may appear more than once), and the others in
  // book order.
  std::vector<int> lockScucess;
  std::vector<int> unLockScucess;
  // Ingredient row to the other ingredient's row, and to its hybrid's row.
  std::map<int, int> allSynId;
  std::map<int, int> sonToFatert;
  // Ingredient rows of enabled recipes not yet announced by the recipe button in this battle.
  std::vector<int> lockBattleId;
  engine::Ref<DesertBattlePlane> desertBattlePlane;

  SynthesisStrategyManger();
  void OnCreate() override { instance = this; }
  void OnDestroy() override;

  void Init(DesertBattlePlane* plane);
  void Clear();
  void lockSynthesis(int id);
  void UnlockSynthesis();
  // The partner ingredient's row when the ingredient's recipe is enabled, else 0.
  int GetId(int id) const;
  bool CanSysId(int id) const;
  // The hybrid whose recipe buff id this is, or 0.
  int GetBId(int iD) const;
  int GetBattleTowerId(int buffId) const { return GetBId(buffId); }
  // The recipe buff id of the first recipe whose hybrid is so named, or 0.
  int GetBuffId(const std::string& name3) const;
  // A tower was set up: an enabled ingredient's first tower lights the recipe button.
  void CheacSynId(int battleTowerId);

  // The recipe of a buff id, or null.
  const SynthesisItem* Recipe(int id) const;
  bool Enabled(int recipeId) const;
};
