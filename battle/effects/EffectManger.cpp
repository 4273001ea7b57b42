/*
 * Finds the two effect layers under the battle screen and hides, shows or empties them together.
 * Init must run first: until then the layer handles are empty and the other calls do nothing.
 */
#include "battle/effects/EffectManger.hpp"

#include <vector>

#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/log.hpp"

void EffectManger::Init(DesertBattlePlane* plane) {
  instance = this;
  desertBattlePlane = plane;
  // Without a plane the search starts at this object's own transform. A layer that is not found is
  // logged and its handle stays empty, which the other methods check for.
  engine::Transform* root = plane ? &plane->transform() : &transform();
  monsterFowaedPar = root->Find("ShakeParent/monsterFowaedPar");
  monseterBackPar = root->Find("ShakeParent/monseterBackPar");
  if (!monsterFowaedPar || !monseterBackPar)
    engine::log::Error("EffectManger: the battle screen lacks an effect layer (\"ShakeParent/monsterFowaedPar\", "
                       "\"ShakeParent/monseterBackPar\")");
}

void EffectManger::Hide() {
  if (engine::Transform* front = monsterFowaedPar.get()) front->gameObject().SetActive(false);
  if (engine::Transform* back = monseterBackPar.get()) back->gameObject().SetActive(false);
}

void EffectManger::Show() {
  if (engine::Transform* front = monsterFowaedPar.get()) front->gameObject().SetActive(true);
  if (engine::Transform* back = monseterBackPar.get()) back->gameObject().SetActive(true);
}

void EffectManger::Des() {
  for (engine::Transform* layer : {monsterFowaedPar.get(), monseterBackPar.get()}) {
    if (!layer) continue;
    // Works on its own copy of the child list, so removals cannot disturb the loop.
    const std::vector<engine::Transform*> effects = layer->children();
    for (engine::Transform* e : effects) e->gameObject().world().Destroy(&e->gameObject());
  }
}
