/*
 * Shows one tower card in detail and carries out what the player does with it: upgrade, deploy or
 * take back. ShowTower is the centre: it stores towerId and item, which the button handlers and
 * the analytics texts then work from, and resets the panel to its take-back look.
 * ChanceToShangZheng and HidBut alter that look, so they must run after it. Upgrades and moves
 * first change the records, then save and rebuild the bag. Skill rows call back into the panel
 * through ShowSysButton when a skill belongs to a hybrid tower.
 */
#include "menus/TowerDetailenInfoPlane.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "battle/buffs/BuffManager.hpp"
#include "board/SynthesisTips.hpp"
#include "data/DataManager.hpp"
#include "data/tables/towersExcelData.hpp"
#include "engine/log.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "menus/MainToBagPlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/TowerBuffItem.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

void Tip(const std::string& text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
}

// Seven significant digits drop trailing zeros and hide float rounding: 12.5 stays "12.5", and
// 30.000002 is shown as "30".
std::string General(float v) { return fmt::format("{:.7g}", v); }

std::string Increase(const std::string& value, const std::string& plus) {
  return fmt::format("{0}+<color=#028a00>{1}</color>", value, plus);
}

// Id 0 stands for "no such level", so the nextID of a top-level row can be passed in directly and
// yields null.
const towersExcelItem* Row(int id) {
  DataManager* dm = DataManager::Instance();
  return dm && id != 0 ? dm->towersData.GettowersExcelItem(id) : nullptr;
}

// A missing map and a missing type both count as zero fragments.
int Fragments(const BagData& bag, int type) {
  if (!bag.debrisNum) return 0;
  auto it = bag.debrisNum->find(type);
  return it == bag.debrisNum->end() ? 0 : it->second;
}

// A missing path is logged, but a path whose object lacks the component returns null silently.
// Callers keep the result and test it before use.
template <class T>
T* FindOn(engine::Transform& under, const std::string& path) {
  engine::Transform* t = under.Find(path);
  if (!t) engine::log::Error("TowerDetailenInfoPlane: the panel has no \"{}\"", path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

engine::GameObject* ObjectAt(engine::Transform& under, const std::string& path) {
  engine::Transform* t = under.Find(path);
  if (!t) engine::log::Error("TowerDetailenInfoPlane: the panel has no \"{}\"", path);
  return t ? &t->gameObject() : nullptr;
}

void SetActive(engine::GameObject* go, bool v) {
  if (go) go->SetActive(v);
}

}  // namespace

// Both maps are keyed by skill id: dic holds the hybrid tower and the button's two positions, dic2
// a picture number counted from 1. A new hybrid skill needs an entry in both; without one in dic
// it gets no button, without one in dic2 a button with no picture.
TowerDetailenInfoPlane::TowerDetailenInfoPlane() {
  dic = {{9031, {2001, -72, -148.1f, -72, -148.1f}},  {9062, {2004, 124, -351, -76, -351}},
         {9072, {2003, 77, -351, -71, -351}},         {9103, {2002, 76, -556, -124, -556}},
         {9113, {2005, 27, -558, -180, -556}},        {9124, {2006, 73, -766, -75, -766}}};
  dic2 = {{9031, 1}, {9062, 4}, {9072, 3}, {9103, 2}, {9113, 5}, {9124, 6}};
}

void TowerDetailenInfoPlane::InitPanel() {
  // The paths below are a contract with the panel's template: renaming an object there leaves the
  // matching field null, and the code using it skips that part.
  engine::Transform& self = transform();
  closeButton = FindOn<engine::Button>(self, "Plane/CloseButton");
  removeTowerButton = FindOn<engine::Button>(self, "Plane/RemoneBut");
  isOnToBattle = ObjectAt(self, "Plane/RemoneBut/toBattle");
  remToBattle = ObjectAt(self, "Plane/RemoneBut/Text (Legacy)");
  lockType = FindOn<engine::Text>(self, "Plane/Text (Legacy)");
  // A button that is already assigned is kept; the lookup is just the fallback.
  if (!towerLeverUp) towerLeverUp = FindOn<engine::Button>(self, "Plane/LevelUpButton");
  levelUpCoin = FindOn<engine::Text>(self, "Plane/LevelUpButton/Text (Legacy) (1)");
  levelUpDebris = FindOn<engine::Text>(self, "Plane/UpBg/IconImage/suipianNum");
  suiPianJinDu = FindOn<engine::Image>(self, "Plane/UpBg/IconImage/suipianJinDu/Image");
  icon = FindOn<engine::Image>(self, "Plane/UpBg/IconImage/towerIcon");
  iconBg = FindOn<engine::Image>(self, "Plane/UpBg/IconImage");
  towerType = FindOn<engine::Image>(self, "Plane/UpBg/IconImage/twoerType");
  towerLevelName = FindOn<engine::Text>(self, "Plane/UpBg/IconImage/Text (Legacy)");
  towerName = FindOn<engine::Text>(self, "Plane/UpBg/Text (Legacy)");
  towerSkillName = FindOn<engine::Text>(self, "Plane/UpBg/Text (Legacy) (1)");
  const std::string attributes = "Plane/UpBg/TowerAttributeItemPar/";
  atkValue = FindOn<engine::Text>(self, attributes + "AttributeItem/Text (Legacy)");
  iceValue = FindOn<engine::Text>(self, attributes + "AttributeItem (1)/Text (Legacy)");
  targetTypeValue = FindOn<engine::Text>(self, attributes + "AttributeItem (2)/Text (Legacy)");
  skillHitValue = FindOn<engine::Text>(self, attributes + "AttributeItem (3)/Text (Legacy)");
  towerSkillIcon = FindOn<engine::Image>(self, attributes + "AttributeItem (3)/Image");
  skillJieShao = FindOn<engine::Text>(self, attributes + "AttributeItem (3)/atk");
  sysFoodName = ObjectAt(self, "Plane/SysFoodName");
  sysName = FindOn<engine::Text>(self, "Plane/SysFoodName/Text (Legacy)");
  if (closeButton) closeButton->onClick.AddListener(this, &TowerDetailenInfoPlane::CloseThis);
  if (removeTowerButton) removeTowerButton->onClick.AddListener(this, &TowerDetailenInfoPlane::OneTowerRem);
  if (towerLeverUp) towerLeverUp->onClick.AddListener(this, &TowerDetailenInfoPlane::TowerLevel);
  towerBuffs.clear();
  for (int i = 1; i <= 4; ++i) {
    engine::GameObject* row = ObjectAt(self, fmt::format("Plane/TowerBuffItem{0}", i));
    // A missing row is left out of towerBuffs, so the rows after it move up by one index.
    if (!row) continue;
    auto& buffItem = row->AddComponent<TowerBuffItem>();
    buffItem.Init(this);
    towerBuffs.emplace_back(&buffItem);
  }
  // The hybrid pop-up is set up here and gets its matching Des call in OnDestroy.
  if (SysDeilInfoPlane* hybrid = sysDeilInfoPlane.get()) hybrid->Init();
  gameObject().SetActive(false);
}

void TowerDetailenInfoPlane::OnDestroy() {
  if (SysDeilInfoPlane* hybrid = sysDeilInfoPlane.get()) hybrid->Des();
}

// Describes whatever item currently holds, so an event sent after ShowTower reports the newly
// shown level.
std::string TowerDetailenInfoPlane::AnalyticsName() const {
  return item ? fmt::format("(tower_name:{0},tower_level:{1})", item->Name, item->Level) : std::string();
}

void TowerDetailenInfoPlane::RefreshHub() {
  if (IBasePanel* hub = mUIFacade ? mUIFacade->GetPanel("MainPlaneCopyWithQuillaroPlane") : nullptr) hub->UpdatePanel();
}

void TowerDetailenInfoPlane::RebuildBag() {
  // Called once the line-up has changed in the records, because the icons and the buffs in force
  // both depend on it.
  if (auto* bag = mUIFacade ? mUIFacade->GetPanel<MainToBagPlane>("MainToBagPlane") : nullptr) bag->CreatTowerIconInBattlePar();
  if (BuffManager* bm = BuffManager::Instance) bm->GetBuffInTheLevel();
}

std::string TowerDetailenInfoPlane::AtkText(const towersExcelItem& row, const towersExcelItem* next) {
  // An attack of 20 with 26 on the next level reads "20+6", the 6 in green. Equal values and a
  // top-level row show the bare number, and 0 is shown as "-".
  if (row.Attack == 0) return "-";
  if (row.nextID != 0 && next && next->Attack != row.Attack)
    return Increase(fmt::format("{0}", row.Attack), fmt::format("{0}", next->Attack - row.Attack));
  return fmt::format("{0}", row.Attack);
}

std::string TowerDetailenInfoPlane::SpeedText(const towersExcelItem& row) {
  return row.AttackSpeed == 0 ? "-" : General(row.AttackSpeed);
}

std::string TowerDetailenInfoPlane::SkillValueText(const towersExcelItem& row, const towersExcelItem* next) {
  const float v = row.SkillValue;
  if (v == 0) return "-";
  // The order of the tests decides how a number is read. Exactly 100 or 200 gets the unit 码, and
  // values below 10 are fractions, so 0.25 becomes "25%" and 1.5 becomes "150%". What remains is a
  // plain number that may show its growth: 30 with 35 next reads "30+5". The growth is cut to a
  // whole number, so 32.5 next would read "30+2".
  if (v == 100 || v == 200) return General(v) + "码";
  if (v < 10) return General(v * 100) + "%";
  if (row.nextID != 0 && next) return Increase(General(v), fmt::format("{0}", int(next->SkillValue - v)));
  return General(v);
}

void TowerDetailenInfoPlane::ShowTower(int toweRId) {
  RefreshHub();
  // The row is checked before any panel state changes, so an unknown id leaves towerId, item and
  // the look as they were.
  const towersExcelItem* row = Row(toweRId);
  if (!row) {
    engine::log::Error("TowerDetailenInfoPlane: tower card {} has no row; the detail stays closed", toweRId);
    return;
  }
  // Hidden before the skill rows are filled, since a hybrid skill among them switches the button
  // on again through ShowSysButton.
  SetActive(sysFoodName.get(), false);
  isToRemTower = false;
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  towerId = toweRId;
  item = row;
  // An upgrade effect from the previous card would otherwise stay on the panel. TowerLevel relies
  // on this order and creates its new effect after calling ShowTower.
  if (engine::GameObject* effect = LevelUpEffect.get()) effect->world().Destroy(effect);
  LevelUpEffect.reset();
  TDAnalyticsManager::instance().UI_SomeTower_Open(AnalyticsName());

  if (engine::Button* up = towerLeverUp.get()) {
    const bool more = row->nextID != 0;
    // The button's first three children form the face for a tower that can still rise, the fourth
    // the face for the top level.
    for (int i = 0; i < 4; ++i)
      if (engine::Transform* face = up->transform().GetChild(i)) face->gameObject().SetActive(i < 3 ? more : !more);
    up->interactable = more;
  }
  GameManager* gm = GameManager::Instance;
  if (icon) icon->sprite = gm ? gm->GetTexturePackerSprite(row->IconPath) : nullptr;
  // Quality counts from 1, so quality 3 takes QualitySprites[2]; a value outside the list clears
  // the frame.
  if (iconBg) iconBg->sprite = row->Quality >= 1 && size_t(row->Quality) <= QualitySprites.size() ? QualitySprites[size_t(row->Quality - 1)] : nullptr;
  if (towerName) towerName->text = row->Name;
  if (towerSkillName) towerSkillName->text = row->DesBuff;
  const towersExcelItem* next = Row(row->nextID);
  if (atkValue) atkValue->text = AtkText(*row, next);
  if (iceValue) iceValue->text = SpeedText(*row);
  if (skillHitValue) skillHitValue->text = SkillValueText(*row, next);
  if (skillJieShao) skillJieShao->text = row->skillJieShao.empty() ? "-" : row->skillJieShao;
  if (towerSkillIcon) {
    const engine::Sprite* skill = gm ? gm->GetSprite("NewPlanePicture/BuffInstance/small/" + row->SkillIconPath) : nullptr;
    towerSkillIcon->sprite = skill;
    const float s = skill ? 1.0f : 0.0f;
    towerSkillIcon->transform().SetLocalScale({s, s, s});
  }
  if (targetTypeValue) targetTypeValue->text = row->DesAttackType.empty() ? "-" : row->DesAttackType;
  if (towerType) {
    const int shape = int(row->seatType) - 1;
    towerType->sprite = shape >= 0 && size_t(shape) < seatType.size() ? seatType[size_t(shape)] : nullptr;
  }
  if (towerLevelName) towerLevelName->text = fmt::format("等级{0}", row->Level);

  DataManager* dm = DataManager::Instance();
  const int n = dm ? Fragments(dm->bagData, row->Type) : 0;
  engine::GameObject* piece = ObjectAt(transform(), "Plane/UpBg/IconImage/suipian");
  engine::GameObject* arrow = ObjectAt(transform(), "Plane/UpBg/IconImage/LevelUp");
  if (levelUpDebris) levelUpDebris->gameObject().SetActive(true);
  const bool enough = n >= row->LevelNum;
  // With 7 of 10 fragments the 7 is red and the bar stands at 0.7; from 10 on the number turns
  // light blue and the arrow replaces the fragment icon. A LevelNum of 0 also counts as enough but
  // shows no arrow. The format string is picked at run time, which is why it goes through
  // fmt::runtime.
  if (levelUpDebris)
    levelUpDebris->text =
        fmt::format(fmt::runtime(enough ? "<color=#61F9F0>{0}</color>/{1}" : "<color=red>{0}</color>/{1}"), n, row->LevelNum);
  const bool showArrow = enough && row->LevelNum != 0;
  SetActive(piece, !showArrow);
  SetActive(arrow, showArrow);
  // A top-level row needs no fragments: its bar stays full.
  if (suiPianJinDu) suiPianJinDu->SetFillAmount(row->LevelNum != 0 ? float(n) / float(row->LevelNum) : 1.0f);
  if (levelUpCoin && dm)
    levelUpCoin->text = fmt::format(
        fmt::runtime(dm->playerData.coin < row->GoldNum ? "<color=red>{0}</color>" : "<color=yellow>{0}</color>"), row->GoldNum);

  // A row without a skill list is treated as one with an empty list.
  const std::vector<int> buffs = row->buffs.value_or(std::vector<int>{});
  for (size_t i = 0; i < buffs.size() && i < towerBuffs.size(); ++i) {
    TowerBuffItem* rowItem = towerBuffs[i].get();
    if (!rowItem) continue;
    rowItem->gameObject().SetActive(true);
    rowItem->ShowBuffWithId(buffs[i], true);
    // The newest skill is the last in the list, and its row alone gets the effect.
    if (i + 1 == buffs.size())
      rowItem->ShowEffect();
    else
      rowItem->HideEffect();
  }
  if (buffs.size() <= 3) {
    // Tells ShowGrayBuff how many rows are already filled. With 2 skills it is 2, and the preview
    // starts at the third row.
    showBuffCount = int(buffs.size());
    ShowGrayBuff(toweRId);
  }

  // Back to the take-back look, which matches isToRemTower being false. This also undoes what
  // HidBut or ChanceToShangZheng left from an earlier card.
  SetActive(isOnToBattle.get(), false);
  SetActive(remToBattle.get(), true);
  if (lockType) lockType->gameObject().SetActive(false);
  if (removeTowerButton) removeTowerButton->gameObject().SetActive(true);
  if (towerLeverUp) towerLeverUp->gameObject().SetActive(true);
}

// Fills the rows the tower has not reached yet with the skills of a higher level, in their locked
// look. The search stops after 64 steps, so a chain of nextID values that loops back on itself
// cannot hang the game.
void TowerDetailenInfoPlane::ShowGrayBuff(int toweRId) {
  const towersExcelItem* row = Row(toweRId);
  // The first level up the chain with four skills; a chain that ends before one shows none.
  for (int guard = 0; row && row->buffs.value_or(std::vector<int>{}).size() < 4 && guard < 64; ++guard) row = Row(row->nextID);
  if (!row || row->buffs.value_or(std::vector<int>{}).size() < 4) {
    for (size_t i = size_t(showBuffCount); i < towerBuffs.size(); ++i)
      if (TowerBuffItem* r = towerBuffs[i].get()) r->gameObject().SetActive(false);
    return;
  }
  // The size test above has proved that the list exists and holds at least four skills, so both
  // the dereference and the indexes up to 3 are valid.
  const std::vector<int>& buffs = *row->buffs;
  for (size_t i = size_t(showBuffCount); i < 4 && i < towerBuffs.size(); ++i)
    if (TowerBuffItem* r = towerBuffs[i].get()) {
      r->gameObject().SetActive(true);
      r->ShowBuffWithId(buffs[i], false);
      r->HideEffect();
    }
}

void TowerDetailenInfoPlane::ChanceToShangZheng() {
  // Despite its name, true makes the button deploy the tower in OneTowerRem, and false makes it
  // take the tower back. ShowTower resets the flag, so this call has to follow it.
  isToRemTower = true;
  SetActive(isOnToBattle.get(), true);
  SetActive(remToBattle.get(), false);
  if (lockType) lockType->gameObject().SetActive(false);
}

// Gives the shown tower a locked look without buttons. It works on what ShowTower has put in
// place: the texts and icon path come from item, and the grey type picture is looked up by the
// name of the current sprite.
void TowerDetailenInfoPlane::HidBut() {
  if (removeTowerButton) removeTowerButton->gameObject().SetActive(false);
  if (towerLeverUp) towerLeverUp->gameObject().SetActive(false);
  if (lockType && item) {
    lockType->gameObject().SetActive(true);
    lockType->text = item->locktDes;
  }
  GameManager* gm = GameManager::Instance;
  if (icon && item && gm) {
    std::string gray = item->IconPath;
    // Replaces the 14 characters of the folder name, so "a/TowerIcon360px/b" becomes
    // "a/GraytowerIcon/b".
    if (size_t at = gray.find("TowerIcon360px"); at != std::string::npos) gray.replace(at, 14, "GraytowerIcon");
    icon->sprite = gm->GetTexturePackerSprite(gray);
  }
  if (towerType) {
    auto* bag = mUIFacade ? mUIFacade->GetPanel<MainToBagPlane>("MainToBagPlane") : nullptr;
    towerType->sprite = bag && towerType->sprite ? bag->GetGrayAtkSprite(towerType->sprite->name) : nullptr;
  }
  if (iconBg) iconBg->sprite = graySprite;
  for (const auto& r : towerBuffs)
    if (TowerBuffItem* rowItem = r.get()) {
      rowItem->ToGray();
      rowItem->HideEffect();
    }
  if (suiPianJinDu) {
    if (engine::Transform* parent = suiPianJinDu->transform().parent())
      if (auto* back = parent->gameObject().GetComponent<engine::Image>()) back->sprite = suiPianBgSp;
    suiPianJinDu->SetFillAmount(0);
  }
  if (levelUpDebris) levelUpDebris->gameObject().SetActive(false);
  SetActive(ObjectAt(transform(), "Plane/UpBg/IconImage/LevelUp"), false);
  SetActive(ObjectAt(transform(), "Plane/UpBg/IconImage/suipian"), true);
}

std::string TowerDetailenInfoPlane::UpgradeRefusal(const PlayerData& player, const BagData& bag, const towersExcelItem& r) {
  // Coins are tested first, so a player short of both is told about the coins. A fragment type
  // with no entry counts as too few, even for a row that asks for 0.
  if (player.coin < r.GoldNum) return "金币不足";
  if (!bag.debrisNum || !bag.debrisNum->contains(r.Type) || bag.debrisNum->at(r.Type) < r.LevelNum) return "碎片不足";
  return "";
}

void TowerDetailenInfoPlane::ChanceBag(BagData& bag, int oldId, int newId) {
  // The upgraded tower keeps its place in the line-up or on the bench, as the id is replaced
  // within the slot. Zeros mark empty slots and are left alone.
  for (std::optional<std::vector<int>>* list : {&bag.BattleTowerItems_id, &bag.UnBattleTowers})
    if (*list)
      for (int& id : **list)
        if (id != 0 && id == oldId) id = newId;
  if (!bag.debrisNum) return;
  if (!bag.debrisType) bag.debrisType.emplace(size_t(BagData::kDebrisTypes), 0);
  // Copies the counts from the map into the plain list indexed by type; types outside its size are
  // skipped.
  for (const auto& [type, count] : *bag.debrisNum)
    if (type >= 0 && size_t(type) < bag.debrisType->size()) (*bag.debrisType)[size_t(type)] = count;
}

bool TowerDetailenInfoPlane::LevelUpInRecords(DataManager& dm, const towersExcelItem& r) {
  // Checked again here, before anything is touched, so a call that cannot be paid for changes
  // nothing. The same check guarantees that the fragment entry exists when it is reduced below.
  if (r.nextID == 0 || !UpgradeRefusal(dm.playerData, dm.bagData, r).empty()) return false;
  // Spent and granted in memory first, then saved once: the records never hold one without the other.
  dm.playerData.coin -= r.GoldNum;
  (*dm.bagData.debrisNum)[r.Type] -= r.LevelNum;
  // Runs after the fragments are deducted, because ChanceBag copies the counts and would otherwise
  // keep the old ones.
  ChanceBag(dm.bagData, r.id, r.nextID);
  dm.SaveData(true);
  return true;
}

void TowerDetailenInfoPlane::TowerLevel() {
  DataManager* dm = DataManager::Instance();
  const towersExcelItem* r = item;
  if (!dm || !r) return;
  const std::string refusal = UpgradeRefusal(dm->playerData, dm->bagData, *r);
  if (!refusal.empty()) {
    Tip(refusal);
  } else if (r->nextID != 0 && LevelUpInRecords(*dm, *r)) {
    // Still uses r, the row that was paid for; item moves on to the next level in ShowTower below.
    TDAnalyticsManager::instance().CoinConsume(2, r->Name, r->GoldNum);
    RefreshHub();
    Tip("升级成功");
    PlayEffect("8装备升级、合成音效");
    RebuildBag();
    // ShowTower falls back to the take-back look, so a panel opened for deploying is remembered
    // here and switched back afterwards.
    const bool deployLook = isOnToBattle && isOnToBattle->activeSelf();
    const size_t oldSkills = r->buffs.value_or(std::vector<int>{}).size();
    ShowTower(r->nextID);
    if (deployLook) ChanceToShangZheng();
    if (GameManager* gm = GameManager::Instance) LevelUpEffect = gm->GetGameObjectResource(FactoryType::GameFactory, "LevelUpEffect", &transform());
    // New skills begin at index oldSkills: going from 2 to 3 lights towerBuffs[2], the third row.
    if (item && item->buffs.value_or(std::vector<int>{}).size() > oldSkills && oldSkills < towerBuffs.size())
      if (TowerBuffItem* glow = towerBuffs[oldSkills].get()) glow->ShowEffect();
    if (item) TDAnalyticsManager::instance().UI_SomeTowerUpgrade_Click(AnalyticsName(), item->Name, item->Level);
  }
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  // This runs after a refused upgrade as well as a successful one. The timer looks the guide up
  // again when it fires, since the pointer read here may be outdated by then.
  if (guide && guide->guiteIndex == 14 && dm->playerData.levelState == 1)
    Singleton<TimerManager>::Instance().CreateTimer(0.1f, [] {
      if (NewPlayerGuideManger* g = NewPlayerGuideManger::instance) {
        g->HidePlayerGuite();
        g->SavePlayerGuiteIndex(15);
      }
    });
  RefreshHub();
}

TowerDetailenInfoPlane::AddResult TowerDetailenInfoPlane::BattleListAddItem(BagData& bag, int id) {
  // The limit of open places is tested before the slots, so Full means that limit is reached,
  // while NoEntry means there is no list or no zero in it. Otherwise the first zero is taken:
  // adding 30 to {12, 0, 7, 0} gives {12, 30, 7, 0}.
  if (MainToBagPlane::DeployedCount(bag) >= bag.lockNum) return AddResult::Full;
  if (!bag.BattleTowerItems_id) return AddResult::NoEntry;
  std::vector<int>& lineUp = *bag.BattleTowerItems_id;
  auto empty = std::find(lineUp.begin(), lineUp.end(), 0);
  if (empty == lineUp.end()) return AddResult::NoEntry;
  *empty = id;
  return AddResult::Added;
}

void TowerDetailenInfoPlane::OneTowerRem() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BagData& bag = dm->bagData;
  // The list is created first so that the reference below is valid in both modes, even for a
  // player whose bench was never used.
  if (!bag.UnBattleTowers) bag.UnBattleTowers.emplace();
  std::vector<int>& bench = *bag.UnBattleTowers;
  if (isToRemTower) {
    auto onBench = std::find(bench.begin(), bench.end(), towerId);
    if (onBench != bench.end()) {
      switch (BattleListAddItem(bag, towerId)) {
        case AddResult::Added:
          // The iterator found above still holds, as BattleListAddItem changes the line-up and not
          // the bench. The tower leaves the bench just when it really got a slot.
          bench.erase(onBench);
          break;
        case AddResult::NoEntry:
          Tip("背包已经满了");
          break;
        case AddResult::Full:
          if (auto* tab = mUIFacade ? mUIFacade->GetPanel<MainToBagPlane>("MainToBagPlane") : nullptr)
            if (item) tab->ShowDray(*item);
          break;
      }
    }
  } else if (bag.BattleTowerItems_id) {
    // The slot is set to 0 and not erased, so the other towers keep their places: taking 30 out of
    // {12, 30, 7, 0} gives {12, 0, 7, 0}.
    for (int& id : *bag.BattleTowerItems_id)
      if (id == towerId) {
        bench.push_back(id);
        id = 0;
      }
    TDAnalyticsManager::instance().UI_SomeTowerRemove_Click(AnalyticsName());
  }
  // Reached in both modes and also when no slot was found: the panel closes, the bag is redrawn
  // from the records and these are saved.
  gameObject().SetActive(false);
  RebuildBag();
  dm->SaveData(true);
}

void TowerDetailenInfoPlane::CloseThis() {
  gameObject().SetActive(false);
  PlayEffect("2所有返回或关闭按钮");
  TDAnalyticsManager::instance().UI_SomeTower_Close(AnalyticsName());
  // Raised after the panel is hidden, so listeners find it already closed.
  GameAction::NewGuiteToBattle.Raise();
}

void TowerDetailenInfoPlane::ShowSysButton(int buffId, bool reached) {
  auto where = dic.find(buffId);
  engine::GameObject* button = sysFoodName.get();
  if (where == dic.end() || !button) {
    engine::log::Error("TowerDetailenInfoPlane: skill {} has no hybrid button", buffId);
    return;
  }
  button->SetActive(true);
  button->transform().SetAsLastSibling();
  // The picture number counts from 1: skill 9062 has number 4 and takes sprites[3]. With no number
  // the index is -1 and the picture is cleared.
  const int picture = dic2.count(buffId) ? dic2.at(buffId) - 1 : -1;
  if (auto* image = button->GetComponent<engine::Image>())
    image->sprite = picture >= 0 && size_t(picture) < sprites.size() ? sprites[size_t(picture)] : nullptr;
  const sysTowerDate& d = where->second;
  if (auto* rect = button->GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(reached ? engine::Vec2{d.posX, d.posY} : engine::Vec2{d.lockPosX, d.lockPosY});
  DataManager* dm = DataManager::Instance();
  const battleTowersExcelItem* hybrid = dm ? dm->battleTowersExcelData.GetbattleTowersExcelItem(d.battleTowerId) : nullptr;
  if (sysName) sysName->text = hybrid ? hybrid->Name : std::string();
  if (auto* click = button->GetComponent<engine::Button>()) {
    // One button serves the hybrid skills in turn. Without this, a click would also run the
    // listeners of the skills shown before.
    click->onClick.RemoveAllListeners();
    // The listener keeps a Ref to the pop-up and tests it on the click, as the pop-up may be gone
    // by then. With no hybrid row found, the click just plays its sound.
    engine::Ref<SysDeilInfoPlane> popup = sysDeilInfoPlane;
    click->onClick.AddListener([popup, hybrid] {
      PlayEffect("1按钮点击");
      if (SysDeilInfoPlane* p = popup.get(); p && hybrid) p->Show(*hybrid);
    });
  }
}

const engine::Sprite* TowerDetailenInfoPlane::GetBuffBgSprite(int quality) const {
  // Quality counts from 1 here too, and a value outside the list gives no frame.
  return quality >= 1 && size_t(quality) <= buffQualitySprites.size() ? buffQualitySprites[size_t(quality - 1)] : nullptr;
}
