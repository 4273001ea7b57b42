/*
 * Shows picked buffs as icons that share one tooltip. A press on an icon places the tip and gives
 * it the text, lifting the finger starts the timer, and buffTip::OnUpdate then keeps the tip on
 * its icon until the time is up. isAddTime tells whether the timer runs; while it is false
 * OnUpdate does nothing.
 */
#include "battle/screen/BuffPoolItem.hpp"

#include <fmt/format.h>

#include "battle/buffs/Buff.hpp"
#include "framework/GameManager.hpp"

void buffTip::Init() {
  engine::Transform* label = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
  isAddTime = false;
  time1 = 0;
  gameObject().SetActive(false);
}

void buffTip::SetDes(const std::string& des, BuffPoolItem* item) {
  if (engine::Text* t = text.get()) t->text = des;
  buffPoolItem = item;
  // A press on another icon while the tip is still open stops the countdown: lifted at 0 s and
  // pressed again at 2 s, the tip stays, and the next lift counts 3 s afresh.
  isAddTime = false;
}

void buffTip::StartHideTimer() {
  isAddTime = true;
  time1 = 0;
}

void buffTip::OnUpdate() {
  if (!isAddTime) return;
  time1 += engine::World::Current().time().deltaTime;
  BuffPoolItem* item = buffPoolItem.get();
  if (!item) {
    // The strip was rebuilt under the tooltip.
    isAddTime = false;
    gameObject().SetActive(false);
    return;
  }
  // Set again on each update while the timer runs, so that the tip follows an icon that moves with
  // the strip.
  transform().SetPosition(item->transform().position());
  if (time1 > kShowSeconds) {
    isAddTime = false;
    gameObject().SetActive(false);
  }
}

void BuffPoolItem::Init(const Buff& buff, buffTip* sharedTip) {
  id = buff.id;
  count = 1;
  image = GetComponent<engine::Image>();
  engine::Transform* icon = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  buffIcon = icon ? icon->gameObject().GetComponent<engine::Image>() : nullptr;
  GameManager* gm = GameManager::Instance;
  if (engine::Image* bg = image.get(); bg && gm)
    bg->sprite = gm->GetSprite(fmt::format("NewPlanePicture/DesertBattlePlane/bg_{0}", buff.quality));
  if (engine::Image* i = buffIcon.get(); i && gm) i->sprite = gm->GetTexturePackerSprite(buff.pathIcon);
  buffDes = buff.des;
  tip = sharedTip;
}

engine::Text* BuffPoolItem::CountText() const {
  engine::Transform* t = transform().childCount() > 1 ? transform().GetChild(1) : nullptr;
  return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

void BuffPoolItem::ShowAddNum() {
  // count starts at 1 for the first record, so the first call shows X2; it grows even when there
  // is no text to show it.
  count += 1;
  if (engine::Text* t = CountText()) t->text = fmt::format("X{0}", count);
}

void BuffPoolItem::OnPointerDown(engine::PointerEventData&) {
  buffTip* t = tip.get();
  if (!t) return;
  t->gameObject().SetActive(true);
  t->transform().SetPosition(transform().position());
  t->SetDes(buffDes, this);
}

void BuffPoolItem::OnPointerUp(engine::PointerEventData&) {
  if (buffTip* t = tip.get()) t->StartHideTimer();
}
