/*
 * Keeps one prototype per tower-buff id and hands out initialised copies. Register fills the map
 * after checking the id against Table; Create finds the prototype, checks that the id has a value
 * row, clones it through CreatNewThis and calls Init on the clone. The prototypes and the record
 * of reported ids sit in one shared static, which ResetStatics empties, so classes must be
 * registered again after it.
 */
#include "battle/buffs/BuffInstanceCS.hpp"

#include <algorithm>
#include <set>

#include "data/DataManager.hpp"
#include "engine/log.hpp"

namespace {

struct Registry {
  std::map<int, std::unique_ptr<ITowersBuffBase>> prototypes;
  // Ids Create has already reported, for either cause: an id logged as not built stays quiet later
  // if its value row turns out to be missing.
  std::set<int> missesLogged;
};

// Built on first use, so Register also works when called during static initialisation of another
// source file.
Registry& Get() {
  static Registry r;
  return r;
}

}  // namespace

const std::vector<BuffInstanceCS::Entry>& BuffInstanceCS::Table() {
  static const std::vector<Entry> table = {
      {1051, "BaoCandiBaseBuff1"},      {90011, "BaoZIAddAtkValue"},      {90009, "BaoZiAddOtherAtkSpeed"},
      {90010, "BaoZITowerAddAtkSpeed2"}, {90012, "BaoZiTowerAddAtkValue"}, {1021, "BaoZiTowerBaseBuff"},
      {90002, "CornAddAtkValue"},       {90014, "CornAddCriticalRote"},   {90004, "CornAtkAddSpeed"},
      {90030, "CarbAddBoomValue"},      {90024, "CrayDivision"},          {99001, "AddAtkSpeed"},
      {99002, "AddAtkSpeed2"},          {99003, "AddAtkSpeed3"},          {99004, "AddTowerAtkValue"},
      {99005, "AddTowerAtkValue2"},     {99006, "AddTowerAtkValue3"},     {99012, "GetCoin"},
      {99011, "RoundOverAddHitValue"},  {1031, "PepperBaseBuff"},         {90033, "PepperExtraCir"},
      {90035, "PepperExtraHit"},        {9051, "QiLinBaseBuff"},          {10010, "RoastDuckTowerBaseBuff"},
      {90032, "RoastRepel"},            {90001, "SauageAddAtkValue"},     {90016, "SauasgeCritical"},
      {90017, "SauasgeDoubleTwo"},      {90018, "SauasgeDoubleValue"},    {1041, "ShuiJiaoBaseBuff"},
      {90008, "SugarHuLuaAddAtkSpeed"}, {90003, "SugarHuLuaAddAtkValue"}, {90007, "ZongZiAddAtkSpeed"},
      {90013, "ZongZiAddCriticalBuff"}, {90015, "ZongZIAddCriticalValue"}, {90019, "ZongZiTwoAtkBuff"},
  };
  return table;
}

const std::map<int, std::unique_ptr<ITowersBuffBase>>& BuffInstanceCS::allTowersBuffs() { return Get().prototypes; }

bool BuffInstanceCS::Register(int id, std::unique_ptr<ITowersBuffBase> prototype) {
  const auto& table = Table();
  bool listed = std::any_of(table.begin(), table.end(), [id](const Entry& e) { return e.id == id; });
  if (!listed || !prototype) {
    engine::log::Error("tower buff {} is not in the registry's table; not registered", id);
    return false;
  }
  // A second registration under the same id destroys the earlier prototype, so pointers taken from
  // allTowersBuffs must not be kept across it.
  Get().prototypes[id] = std::move(prototype);
  return true;
}

std::unique_ptr<ITowersBuffBase> BuffInstanceCS::Create(int id) {
  Registry& r = Get();
  auto it = r.prototypes.find(id);
  if (it == r.prototypes.end()) {
    const auto& table = Table();
    auto e = std::find_if(table.begin(), table.end(), [id](const Entry& x) { return x.id == id; });
    // insert(...).second is true only the first time, which gives one line per id; an id outside
    // the table returns null with no log.
    if (e != table.end() && r.missesLogged.insert(id).second)
      engine::log::Warning("tower buff {} ({}) is not built yet; towers skip it", id, e->className);
    return nullptr;
  }
  // A buff reads its numbers from its own value row; without one it would act on made-up zeros.
  DataManager* dm = DataManager::Instance();
  if (!dm || !dm->buffValueExcelData.GetBuffValueExcelItem(id)) {
    if (r.missesLogged.insert(id).second)
      engine::log::Error("tower buff {} has no row in the buff-value table; towers skip it", id);
    return nullptr;
  }
  // Init runs on the copy and not on the prototype.
  std::unique_ptr<ITowersBuffBase> made = it->second->CreatNewThis();
  if (!made) return nullptr;
  made->Init();
  return made;
}

void BuffInstanceCS::ResetStatics() {
  Get().prototypes.clear();
  Get().missesLogged.clear();
}
