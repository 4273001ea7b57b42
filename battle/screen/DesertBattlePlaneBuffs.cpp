// The battle screen's experience, the hand-over to the pick-one-of-three panel and back, the
// grant of a picked buff and the strip of picked buffs.
#include <fmt/format.h>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/BuffPoolItem.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/ThreeChancePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "framework/GameController.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"

namespace {

// GetAbuff pays this id out as battle coins; other ids go to BuffManager.
constexpr int kCoinBuff = 9912;
constexpr int kCoinBuffCoins = 30;

// Experience needed to leave a level grows by 15 per level: 115 at level 1, 130 at level 2, 160 at
// level 4.
int Threshold(int level) { return level * 15 + 100; }

}  // namespace

// Experience past the threshold carries over: with 100 held at level 1, a gain of 50 makes 150, so
// 115 is spent and level 2 starts with 35.
void DesertBattlePlane::AddExp(int exp) {
  GameController* gc = GameController::Instance;
  // The cast drops the fraction, so a gain of 5 becomes 7, not 7.5.
  if (gc && gc->isAddEXP) exp = int(float(exp) * 1.5f);
  playerExp += exp;
  const int threshold = Threshold(playerLevel);
  if (playerExp >= threshold) {
    playerExp -= threshold;
    playerLevel += 1;
    if (engine::Text* t = playerLevelText.get()) t->text = fmt::format("Lv.{0}", playerLevel);
    // A second level-up before the pick waits its turn instead of replacing the open offer.
    if (isPasueWithBuffPlane)
      waitingLevelUps += 1;
    else
      OpenBuffChoice();
  }
  // Runs after the level change, so the bar is measured against the new level's threshold.
  SetExpImageWidth();
}

// Returns true only if the panel was entered. The hold set here lasts until GetAbuff clears it.
bool DesertBattlePlane::OpenBuffChoice() {
  ThreeChancePlane* choice = ThreeChancePlane::Registered();
  if (!choice) {
    // Holding the waves for a choice nobody can make would end the battle here.
    engine::log::Error("DesertBattlePlane: no \"ThreeChancePlane\"; the level-up brings no pick");
    return false;
  }
  choice->EnterPanel();
  isPasueWithBuffPlane = true;
  return true;
}

// Takes one queued level-up per call. The count drops before the panel is looked up, so a missing
// panel uses that level-up up as well.
bool DesertBattlePlane::OfferWaitingLevelUp() {
  if (waitingLevelUps <= 0 || islevelClearance) return false;
  waitingLevelUps -= 1;
  return OpenBuffChoice();
}

void DesertBattlePlane::HideBuffChoice() {
  // With the count at zero, OfferWaitingLevelUp has nothing left to open.
  waitingLevelUps = 0;
  if (ThreeChancePlane* choice = ThreeChancePlane::Registered()) choice->DropOffer();
}

void DesertBattlePlane::SetExpImageWidth() {
  if (engine::Text* t = playerLevelText.get()) t->text = fmt::format("Lv.{0}", playerLevel);
  engine::RectTransform* bar = expImage.get();
  engine::Image* fill = bar ? bar->gameObject().GetComponent<engine::Image>() : nullptr;
  // Both sides are cast because integer division would give 0 for any part-filled bar; 35 of 130
  // fills about 0.27.
  if (fill) fill->SetFillAmount(float(playerExp) / float(Threshold(playerLevel)));
}

void DesertBattlePlane::GetAbuff(int buffId) {
  if (buffId == kCoinBuff) {
    SetCoinNum(kCoinBuffCoins);
    if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("7金币掉落", 1);
    CreatCoinEffect();
  } else if (BuffManager* bm = buffManager.get()) {
    bm->AddBuff(buffId);
  } else {
    engine::log::Error("DesertBattlePlane: no buff manager to take buff {}", buffId);
  }
  // Cleared on every path, the error one included, so a failed grant does not keep the battle
  // held.
  isPasueWithBuffPlane = false;
}

void DesertBattlePlane::UpdateBuffPoolUI() {
  if (engine::Transform* par = buffPar.get()) {
    // A local copy of the list, so destroying icons cannot disturb the loop.
    const std::vector<engine::Transform*> icons = par->children();
    for (engine::Transform* icon : icons) icon->gameObject().world().Destroy(&icon->gameObject());
  }
  // Must be emptied before the rebuild, or ShowGeneralBuff would look for matches among the icons
  // just destroyed.
  poolItems.clear();
  BuffManager* bm = buffManager.get();
  if (!bm) return;
  for (const Buff& buff : bm->buffs) {
    // Special buffs get an icon each, while General ones with the same id share one; other types
    // show nothing here.
    if (buff.mainType == BuffMainType::Special) {
      MakePoolItem(buff);
    } else if (buff.mainType == BuffMainType::General) {
      ShowGeneralBuff(buff);
    }
  }
  // The timer holds a Ref rather than this, because the strip may be gone when it fires.
  engine::Ref<engine::ScrollRect> strip = scrollRect;
  Singleton<TimerManager>::Instance().CreateTimer(0.2f, [strip] {
    if (engine::ScrollRect* s = strip.get())
      if (engine::Scrollbar* bar = s->verticalScrollbar.get()) bar->value = 0;
  });
}

// Three General buffs with one id give one icon: the first call makes it, the next two call
// ShowAddNum on it.
void DesertBattlePlane::ShowGeneralBuff(const Buff& buff) {
  for (const engine::Ref<BuffPoolItem>& ref : poolItems) {
    if (BuffPoolItem* item = ref.get(); item && item->id == buff.id) {
      item->ShowAddNum();
      return;
    }
  }
  MakePoolItem(buff);
}

// Returns null when the parent, the template or the instance is missing; only a finished item
// joins poolItems.
BuffPoolItem* DesertBattlePlane::MakePoolItem(const Buff& buff) {
  engine::Transform* par = buffPar.get();
  if (!par) return nullptr;
  engine::World& world = gameObject().world();
  const engine::Template* tpl = world.resources().LoadTemplate("Prefabs/GamePrefabs/buffItem");
  if (!tpl) {
    engine::log::Error("DesertBattlePlane: no template \"Prefabs/GamePrefabs/buffItem\"");
    return nullptr;
  }
  engine::GameObject* go = world.Instantiate(*tpl, par);
  if (!go) return nullptr;
  BuffPoolItem* item = go->GetComponent<BuffPoolItem>();
  if (!item) item = &go->AddComponent<BuffPoolItem>();
  item->Init(buff, buffTip.get());
  poolItems.emplace_back(item);
  return item;
}

// A missing row leaves coinNum as it was, and a fractional buffNum1 is cut to a whole number.
void DesertBattlePlane::GetCoin() {
  DataManager* dm = DataManager::Instance();
  const BuffValueExcelItem* row = dm ? dm->buffValueExcelData.GetBuffValueExcelItem(99012) : nullptr;
  if (!row) {
    engine::log::Error("DesertBattlePlane: no buff value 99012; no coins");
    return;
  }
  coinNum += int(row->buffNum1);
}
