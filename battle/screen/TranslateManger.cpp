/*
 * Adds up damage per tower type and passes each new total to the battle screen. Init builds the
 * icon and quality tables and then subscribes to the hit event; the first hit of a type opens its
 * row, and every counted hit updates the value. The row component turns a total into a number, a
 * bar picture by rank and a bar length relative to the leader.
 */
#include "battle/screen/TranslateManger.hpp"

#include <fmt/format.h>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"

namespace {

// The hybrids have no card; their rows show this quality.
constexpr int kHybridQuality = 4;
constexpr float kBookMoveSeconds = 0.1f;

}  // namespace

void TranslateManger::Init(DesertBattlePlane* battlePlane) {
  desertBattlePlane = battlePlane;
  // The book of the previous battle screen goes; this screen's book moves to the holder that
  // outlives the scene, where the bag tab can still open it.
  TipManger* tips = TipManger::instance;
  engine::Transform* holder = tips ? tips->tuJianPar.get() : nullptr;
  // The old book is destroyed now, before the delayed move below brings in the new one, so the
  // holder does not collect books.
  if (holder && holder->childCount() > 0) holder->GetChild(0)->gameObject().world().Destroy(&holder->GetChild(0)->gameObject());
  if (engine::Transform* t = battlePlane ? battlePlane->transform().Find("ShakeParent/HyBridStrategy/Button (Legacy)") : nullptr)
    closePlane = t->gameObject().GetComponent<engine::Button>();
  engine::Ref<engine::Button> close = closePlane;
  engine::Ref<engine::Transform> to(holder);
  // The callback captures Refs and not this, so if the button or the holder is gone when the timer
  // fires, nothing is moved.
  Singleton<TimerManager>::Instance().CreateTimer(kBookMoveSeconds, [close, to] {
    engine::Button* button = close.get();
    engine::Transform* book = button ? button->transform().parent() : nullptr;
    if (book && to) book->SetParent(to.get(), false);
  });

  dic.clear();
  towerIconPath.clear();
  towerQuality.clear();
  if (DataManager* dm = DataManager::Instance()) {
    for (const towersExcelItem& card : dm->towersData.items) {
      // One level is enough, as icon and quality are stored per type. emplace keeps the first
      // entry should a type repeat.
      if (card.Level != 1) continue;
      towerIconPath.emplace(card.Type, card.IconPath);
      towerQuality.emplace(card.Type, card.Quality);
    }
    for (const battleTowersExcelItem& row : dm->battleTowersExcelData.items) {
      // Types that have a card keep the card's icon and quality; only the remaining ones take the
      // battle row's icon and the hybrid quality.
      if (towerIconPath.contains(row.Type)) continue;
      towerIconPath.emplace(row.Type, row.IconPath);
      towerQuality.emplace(row.Type, kHybridQuality);
    }
  }
  // Subscribed last, so the first hit already finds both tables filled.
  GameAction::TranslateHit.Add(this, &TranslateManger::TranslaterValue);
}

void TranslateManger::OnDestroy() {
  // A later battle's hits must not reach this meter.
  GameAction::TranslateHit.Remove(this, &TranslateManger::TranslaterValue);
  // Another meter may have registered itself before this one is destroyed, and its entry must
  // stay.
  if (instance == this) instance = nullptr;
}

// A type without an icon is logged and dropped before an entry is made, so it gets neither a total
// nor a row. Without a battle screen the totals still grow.
void TranslateManger::TranslaterValue(int type, int64_t value) {
  DesertBattlePlane* plane = desertBattlePlane.get();
  auto it = dic.find(type);
  if (it == dic.end()) {
    auto icon = towerIconPath.find(type);
    if (icon == towerIconPath.end()) {
      engine::log::Error("the damage meter knows no tower type {}; its hit of {} is not shown", type, value);
      return;
    }
    it = dic.emplace(type, TowerHitTranslateItem{type, 0}).first;
    auto quality = towerQuality.find(type);
    if (plane) plane->ShowTranslate(icon->second, quality == towerQuality.end() ? kHybridQuality : quality->second, type);
  }
  it->second.AddVAalue(value);
  if (plane) plane->ChaneValue(type, it->second.hitValue);
}

void TranslateItem::Init(const std::string& iconName, int quality, DesertBattlePlane* plane) {
  desertBattlePlane = plane;
  engine::Transform& t = transform();
  auto imageOf = [&](int i) -> engine::Image* {
    return i < t.childCount() ? t.GetChild(i)->gameObject().GetComponent<engine::Image>() : nullptr;
  };
  if (engine::Image* frame = imageOf(0); frame && plane) frame->sprite = plane->GetSprite(quality);
  if (engine::Image* icon = imageOf(1); icon && GameManager::Instance)
    icon->sprite = GameManager::Instance->GetTexturePackerSprite(iconName);
  image = imageOf(2);
  text = t.childCount() > 3 ? t.GetChild(3)->gameObject().GetComponent<engine::Text>() : nullptr;
  ShowValue();
}

// 9999 is shown as "9999", while 12345 becomes 1.2345 and is shown as "1.2W".
std::string TranslateItem::ValueText(int64_t value) {
  if (value < 10000) return fmt::format("{0}", value);
  return fmt::format("{0:.1f}W", float(value) * 0.0001f);
}

void TranslateItem::ShowValue() {
  if (engine::Text* t = text.get()) t->text = ValueText(value);
}

void TranslateItem::ChanceTextIcon(int rank) {
  DesertBattlePlane* plane = desertBattlePlane.get();
  // Ranks count from 0: 0 and 1 use bar picture 0, 2 and 3 use picture 1, and all later ranks use
  // picture 2.
  if (engine::Image* bar = image.get(); bar && plane) bar->sprite = plane->GetBarSprite(rank < 2 ? 0 : rank < 4 ? 1 : 2);
}

void TranslateItem::SetTextLengeth(int64_t topValue) {
  engine::Image* bar = image.get();
  if (!bar) return;
  // A total of 300 against a leader's 1200 scales the bar to 0.25. A leader total of zero gives an
  // empty bar and avoids the division.
  const float share = topValue > 0 ? float(value) / float(topValue) : 0;
  bar->transform().SetLocalScale({share, 1, 0});
}
