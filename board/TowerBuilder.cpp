#include "board/TowerBuilder.hpp"

#include <fmt/format.h>

#include "data/DataManager.hpp"
#include "framework/GameTrace.hpp"

TowerBuilder::TowerBuilder() {
  if (DataManager* dm = DataManager::Instance())
    for (const auto& row : dm->battleTowersExcelData.items)
      if (row.CompositionID && row.CompositionID->size() > 1) ZaJiaoID.push_back(row.id);
  GameTrace::Note(fmt::format("TowerBuilder made ({} hybrid rows)", ZaJiaoID.size()));
}

void TowerBuilder::DestoryProduct(engine::GameObject* obj) {
  if (obj) allTower.erase(obj->id());
}
