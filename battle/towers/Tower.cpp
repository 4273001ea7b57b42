/*
 * Ties a tower's property component to the battle events, takes it off them again on destruction,
 * and manages the marker child named UpBuff. Init must run before the property needs its tower
 * link. On destruction the call goes through the property's virtual DesotoryTower, so that a
 * variant can end its effects, and comes back to DestoryTower, which destroys the object and
 * notifies the builder.
 */
#include "battle/towers/Tower.hpp"

#include "battle/effects/HideCenter.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "board/TowerBuilder.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"

void Tower::Init() {
  TowerPersonalProperty* p = GetComponent<TowerPersonalProperty>();
  towerpersonalProperty = p;
  if (!p) {
    engine::log::Error("tower {} has no tower property; it takes no part in battle", gameObject().name());
    return;
  }
  p->tower = this;
  p->owner_ = this;
  // Init may run again: dropping the old subscription first keeps each event from reaching the
  // property twice.
  if (subscribed_) Unsubscribe();
  GameAction::PauseToBuilding.Add(p, &TowerPersonalProperty::EnterBuilding);
  GameAction::BeginToBattle.Add(p, &TowerPersonalProperty::BeginToBattle);
  GameAction::BeginToBattleOnlyWithBuff.Add(p, &TowerPersonalProperty::BeginToBattle);
  GameAction::BuffToTowers.Add(p, &TowerPersonalProperty::ReceiveBuff);
  subscribed_ = p;
}

void Tower::Unsubscribe() {
  TowerPersonalProperty* p = subscribed_;
  GameAction::PauseToBuilding.Remove(p, &TowerPersonalProperty::EnterBuilding);
  GameAction::BeginToBattle.Remove(p, &TowerPersonalProperty::BeginToBattle);
  GameAction::BeginToBattleOnlyWithBuff.Remove(p, &TowerPersonalProperty::BeginToBattle);
  GameAction::BuffToTowers.Remove(p, &TowerPersonalProperty::ReceiveBuff);
  subscribed_ = nullptr;
}

void Tower::OnDestroy() {
  TowerPersonalProperty* p = subscribed_;
  if (!p) {
    DestoryTower();
    return;
  }
  Unsubscribe();
  // The property is destroyed with this object but still in memory during the destroy pass.
  bool stillHere = false;
  // Only addresses are compared here, so p is not dereferenced until it is known to be among the
  // components still held.
  for (const auto& c : gameObject().components())
    if (c.get() == p) stillHere = true;
  if (stillHere)
    p->DesotoryTower();
  else
    DestoryTower();
}

void Tower::DestoryTower() {
  engine::GameObject& go = gameObject();
  go.world().Destroy(&go);
  GameController* gc = GameController::Instance;
  if (gc && gc->towerBuilder) gc->towerBuilder->DestoryProduct(&go);
}

// Support towers return at once in both directions. An existing marker is not made a second time.
void Tower::ShowUpEffect(bool isSet) {
  TowerPersonalProperty* p = towerpersonalProperty.get();
  if (p && p->IsSupportTower()) return;
  if (isSet) {
    if (!upbuff) return;
    // The path lookup works only because the marker is renamed to UpBuff when made. If the tower
    // has no child called tower, the marker hangs on the root, the lookup fails and upbuff is used
    // instead.
    engine::Transform* t = transform().Find("tower/UpBuff");
    engine::GameObject* marker = t ? &t->gameObject() : upbuff.get();
    marker->world().Destroy(marker);
    return;
  }
  if (upbuff) return;
  engine::Transform* holder = transform().Find("tower");
  GameController* gc = GameController::Instance;
  if (!gc) return;
  engine::GameObject* marker = gc->GetGameObjectResource("Effect/UpBuff", holder ? holder : &transform());
  if (!marker) return;
  // Without a property or row the seat type is None, which centres the marker.
  SetUpBuffPos(p && p->battleTowersExcelItem ? p->battleTowersExcelItem->seatType : SeatType::None, marker);
  marker->SetName("UpBuff");
  upbuff = marker;
  marker->AddComponent<HideCenter>().Init();
}

// Unlike ShowUpEffect(true), this removes the marker immediately and clears upbuff, so a new one
// can be made straight away.
void Tower::HideEffect() {
  if (!upbuff) return;
  engine::Transform* t = transform().Find("tower/UpBuff");
  engine::GameObject* marker = t ? &t->gameObject() : upbuff.get();
  marker->world().DestroyImmediate(marker);
  upbuff = nullptr;
}

// Offsets are local to the marker's parent: 115 units left for ThreeSeatL, 115 right for
// ThreeSeat7 and ThreeSeatJ, and none for the other listed shapes.
void Tower::SetUpBuffPos(SeatType seatType, engine::GameObject* marker) {
  if (!marker) return;
  switch (seatType) {
    case SeatType::None:
    case SeatType::OneSeat:
    case SeatType::Horizontal:
    case SeatType::Vertical:
    case SeatType::ThreeSeatI:
    case SeatType::FourSeat:
      marker->transform().SetLocalPosition({0, 0, 0});
      break;
    case SeatType::ThreeSeatL:
      marker->transform().SetLocalPosition({-115, 0, 0});
      break;
    case SeatType::ThreeSeat7:
    case SeatType::ThreeSeatJ:
      marker->transform().SetLocalPosition({115, 0, 0});
      break;
    default:
      break;  // an unknown seat type keeps the marker where it is
  }
}
