/*
 * Turns a battle-tower row id into a standing tower and keeps the registry of those built.
 * GetProduct reads CreateId, instantiates the matching template, hands the row to the tower and
 * registers it. Registration then asks SynthesisStrategyManger for an enabled partner; if one
 * stands, both towers get a marker and a badge goes between them. DestoryProduct only drops the
 * registry entry, while destroying the tower itself goes through its DestoryTower.
 */
#include "board/TowerBuilder.hpp"

#include <fmt/format.h>

#include "battle/towers/Tower.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "board/SynthesisTips.hpp"
#include "board/TowersItem.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/TipManger.hpp"

namespace {

// The result points at the row held by the tower's properties, so it must not be kept longer than
// the tower.
const battleTowersExcelItem* RowOf(const Tower* tower) {
  TowerPersonalProperty* p = tower ? tower->towerpersonalProperty.get() : nullptr;
  return p && p->battleTowersExcelItem ? &*p->battleTowersExcelItem : nullptr;
}

// Up to the fifth ancestor; the highest one there is when the chain is shorter.
engine::Transform* Ancestor(engine::Transform& t, int n) {
  engine::Transform* at = &t;
  for (int i = 0; i < n && at->parent(); ++i) at = at->parent();
  return at;
}

}  // namespace

TowerBuilder::TowerBuilder() {
  if (DataManager* dm = DataManager::Instance())
    for (const auto& row : dm->battleTowersExcelData.items)
      if (row.CompositionID && row.CompositionID->size() > 1) ZaJiaoID.push_back(row.id);
  GameTrace::Note(fmt::format("TowerBuilder made ({} hybrid rows)", ZaJiaoID.size()));
}

Tower* TowerBuilder::GetProductClass(engine::GameObject* gameObject) const {
  return gameObject ? gameObject->GetComponent<Tower>() : nullptr;
}

engine::GameObject* TowerBuilder::GetResource(std::string_view itemName, engine::Transform* parent) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return nullptr;
  // A missing template is logged by the factory as the path followed by "获取为空".
  return gm->GetGameObjectResource(FactoryType::GameFactory, itemName, parent);
}

engine::GameObject* TowerBuilder::GetProduct(engine::Transform* parent) {
  DataManager* dm = DataManager::Instance();
  const battleTowersExcelItem* row = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(CreateId) : nullptr;
  if (!row) {
    engine::log::Error("TowerBuilder: battle-tower row {} does not exist; no tower built", CreateId);
    return nullptr;
  }
  // The template follows path and level: a row with level 3 asks for
  // "Tower/<PrefabPath>/TowerSet/3".
  engine::GameObject* go = GetResource(fmt::format("Tower/{0}/TowerSet/{1}", row->PrefabPath, row->Level), parent);
  if (!go) return nullptr;
  Tower* tower = GetProductClass(go);
  if (!tower) {
    engine::log::Error("TowerBuilder: the template of battle-tower row {} has no Tower; not built", CreateId);
    // Removes the instance already made, which would otherwise stay under parent without being
    // registered.
    go->world().Destroy(go);
    return nullptr;
  }
  tower->Init();
  // Has to precede registration, which reads the tower's row id to look for a partner.
  SetData(tower);
  AllTowAddGame(go, tower);
  return go;
}

void TowerBuilder::SetData(Tower* productClassGo) {
  if (!productClassGo) return;
  TowerPersonalProperty* p = productClassGo->towerpersonalProperty.get();
  DataManager* dm = DataManager::Instance();
  // Looks the row up through CreateId again, so CreateId must not change between the start of
  // GetProduct and this call.
  const battleTowersExcelItem* row = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(CreateId) : nullptr;
  if (p && row) p->InitValue(*row);
}

void TowerBuilder::AllTowAddGame(engine::GameObject* gameObject, Tower* tower) {
  if (!gameObject || !tower) return;
  // Registered before the recipe checks, so a tower that is no ingredient is still tracked.
  allTower[gameObject->id()] = tower;
  const battleTowersExcelItem* row = RowOf(tower);
  SynthesisStrategyManger* recipes = SynthesisStrategyManger::instance.get();
  if (!row || !recipes) return;
  const int partnerId = recipes->GetId(row->id);
  // Zero means the row is no ingredient or its recipe is not enabled.
  if (partnerId == 0) return;
  Tower* partner = GetSynthesis(partnerId, tower);
  if (!partner) return;
  // Marks only the new tower; GetSynthesis has already marked the partner.
  CreatGirdEffect(tower, partner);
  CreatEffect(gameObject, &partner->gameObject());
}

// More than a lookup: the tower found also gets its marker. The map is walked in id order, so of
// several partners the one with the lowest id is taken.
Tower* TowerBuilder::GetSynthesis(int sythesis, Tower* tower) {
  for (const auto& [id, ref] : allTower) {
    Tower* other = ref.get();
    if (!other || other == tower || other->gameObject().destroyed()) continue;
    const battleTowersExcelItem* row = RowOf(other);
    if (!row || row->id != sythesis) continue;
    CreatGirdEffect(other, tower);
    return other;
  }
  return nullptr;
}

void TowerBuilder::CreatGirdEffect(Tower* tower, Tower* otherTower) {
  GameManager* gm = GameManager::Instance;
  if (!gm || !tower) return;
  TowerPersonalProperty* p = tower->towerpersonalProperty.get();
  const int seat = p && p->towersExcelItem ? int(p->towersExcelItem->seatType) : 0;
  TipManger* tips = TipManger::instance;
  // Only a first parent: SynthesisTip::Init moves the marker onto the tower.
  engine::Transform* layer = tips ? tips->synthersisPar.get() : nullptr;
  engine::GameObject* marker = GetResource(fmt::format("Synthesis/{}", seat), layer);
  if (!marker) return;
  marker->transform().SetPosition(tower->transform().position());
  auto& tip = marker->AddComponent<SynthesisTip>();
  tip.Init(&tower->gameObject(), otherTower ? &otherTower->gameObject() : nullptr);
}

void TowerBuilder::CreatEffect(engine::GameObject* position, engine::GameObject* pos) {
  if (!position || !pos) return;
  // Hung up to five levels above the new tower instead of on it, so the badge has to follow the
  // towers itself in its update.
  engine::GameObject* badge = GetResource("Synthesis/Synthesis", Ancestor(position->transform(), 5));
  if (!badge) return;
  badge->transform().SetPosition((position->transform().position() + pos->transform().position()) * 0.5f);
  badge->AddComponent<SynthesisHeTip>().Init(position, pos);
}

void TowerBuilder::UpProductLevel(engine::GameObject* upGame1, engine::GameObject* upGame2, engine::Transform* parent,
                                  std::function<void(engine::GameObject*)> action) {
  const battleTowersExcelItem* one = RowOf(GetProductClass(upGame1));
  const battleTowersExcelItem* two = RowOf(GetProductClass(upGame2));
  const int result = TowersItem::JudgeHeCheng(one, two);
  engine::GameObject* made = nullptr;
  if (result != 0) {
    CreateId = result;
    made = GetProduct(parent);
  }
  // The sources are destroyed only once the new tower exists; a failed merge leaves both standing.
  if (made) {
    for (engine::GameObject* source : {upGame1, upGame2})
      if (Tower* t = GetProductClass(source)) t->DestoryTower();
  }
  // Called after a failure too, with null, so the callback must check its argument.
  if (action) action(made);
}

void TowerBuilder::DestoryProduct(engine::GameObject* obj) {
  if (obj) allTower.erase(obj->id());
}

void TowerBuilder::DestoryAllProduct() {
  // Each destroy takes its tower out of the registry; walk a copy.
  const std::map<engine::ObjectId, engine::Ref<Tower>> all = allTower;
  for (const auto& [id, ref] : all)
    if (Tower* t = ref.get()) t->DestoryTower();
  // Drops entries whose tower was already gone and so was skipped by the loop.
  allTower.clear();
}
