#include "board/TowerBuilder.hpp"

#include <fmt/format.h>

#include "battle/towers/Tower.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"

TowerBuilder::TowerBuilder() {
  if (DataManager* dm = DataManager::Instance())
    for (const auto& row : dm->battleTowersExcelData.items)
      if (row.CompositionID && row.CompositionID->size() > 1) ZaJiaoID.push_back(row.id);
  GameTrace::Note(fmt::format("TowerBuilder made ({} hybrid rows)", ZaJiaoID.size()));
}

Tower* TowerBuilder::GetProductClass(engine::GameObject* gameObject) const {
  return gameObject ? gameObject->GetComponent<Tower>() : nullptr;
}

engine::GameObject* TowerBuilder::GetProduct(engine::Transform* parent) {
  DataManager* dm = DataManager::Instance();
  const battleTowersExcelItem* row = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(CreateId) : nullptr;
  if (!row) {
    engine::log::Error("TowerBuilder: battle-tower row {} does not exist; no tower built", CreateId);
    return nullptr;
  }
  GameManager* gm = GameManager::Instance;
  if (!gm) return nullptr;
  // A missing template is logged by the factory as the path followed by "获取为空".
  engine::GameObject* go =
      gm->GetGameObjectResource(FactoryType::GameFactory, fmt::format("Tower/{0}/TowerSet/{1}", row->PrefabPath, row->Level), parent);
  if (!go) return nullptr;
  Tower* tower = GetProductClass(go);
  if (!tower) {
    engine::log::Error("TowerBuilder: the template of battle-tower row {} has no Tower; not built", CreateId);
    go->world().Destroy(go);
    return nullptr;
  }
  tower->Init();
  SetData(tower);
  allTower[go->id()] = tower;
  // The recipe hints between partners come with the hybrid recipes.
  return go;
}

void TowerBuilder::SetData(Tower* productClassGo) {
  if (!productClassGo) return;
  TowerPersonalProperty* p = productClassGo->towerpersonalProperty.get();
  DataManager* dm = DataManager::Instance();
  const battleTowersExcelItem* row = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(CreateId) : nullptr;
  if (p && row) p->InitValue(*row);
}

void TowerBuilder::DestoryProduct(engine::GameObject* obj) {
  if (obj) allTower.erase(obj->id());
}
