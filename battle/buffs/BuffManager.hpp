#pragma once
// The battle's register of picked buffs and the maker of monster debuffs, on the battle screen.
// This holds what towers, monsters and waves read; the offer pools and rolls and the debuff
// classes come with the battle buff manager itself.
#include <memory>
#include <vector>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/IbuffBase.hpp"
#include "engine/world.hpp"

class DesertBattlePlane;

class BuffManager : public engine::Component {
 public:
  static BuffManager* Instance;

  // Picked buffs of this battle, sorted by id.
  std::vector<Buff> buffs;
  DesertBattlePlane* desertBattlePlane = nullptr;

  void OnCreate() override { Instance = this; }
  void OnDestroy() override {
    if (Instance == this) Instance = nullptr;
  }

  void Init(DesertBattlePlane* plane) { desertBattlePlane = plane; }
  // A new battle: no picked buffs.
  void Claer() { buffs.clear(); }
  // A fresh debuff for a buff-value id, or none for an id without a monster debuff.
  virtual std::shared_ptr<IbuffBase> GetBuff(int v);

  static void ResetStatics() { Instance = nullptr; }
};
