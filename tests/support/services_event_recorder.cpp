/*
 * Subscribes the recorder to the game's action slots and undoes every subscription when it is
 * destroyed.
 */
#include "support/services_event_recorder.hpp"

// The handlers hold a pointer to this recorder, so a slot emitting after its destruction would
// write into freed memory if they stayed.
EventRecorder::~EventRecorder() {
  for (auto& unwatch : unwatch_) unwatch();
}

std::string EventRecorder::Describe(const engine::DateTime& v) { return v.ToGeneralString(); }

void EventRecorder::WatchAll() {
// The macro uses the slot's identifier also as its recorded name, so AddRound is written as
// "AddRound(...)". Calling WatchAll twice would record each emission twice.
#define WATCH(slot) Watch(GameAction::slot, #slot)
  WATCH(ShowGreenItem);
  WATCH(ShowRedItem);
  WATCH(EndingDarg);
  WATCH(ItemReturnToPool);
  WATCH(RefreshItemPool);
  WATCH(SuperRefreshItemPool);
  WATCH(BornGeZi);
  WATCH(EnterRoundGame);
  WATCH(RemoveItemPool);
  WATCH(AddItemPool);
  WATCH(UpTowerItemLevel);
  WATCH(SetTowerShowEffect);
  WATCH(BuffToTowers);
  WATCH(PauseToBuilding);
  WATCH(BeginToBattle);
  WATCH(BeginToBattleOnlyWithBuff);
  WATCH(ShowBattleTowerDetailPlane);
  WATCH(LevelPasslockTower);
  WATCH(RemBuff);
  WATCH(AddRound);
  WATCH(TranslateHit);
  WATCH(RefTime);
  WATCH(HideBaoZiEffet);
  WATCH(NewGuiteToBattle);
  WATCH(NewGuiteToBattleBuuton);
  WATCH(onlineReward);
  WATCH(refDailyCheck);
  WATCH(RefShopAndActivityPlane);
  WATCH(shellHide);
  WATCH(TurnsChanceIndex);
  WATCH(ShowOnLinePlaneRed);
  WATCH(RefSeverTime);
  WATCH(ShowSysTowerData);
  WATCH(ChancefreeAdCouponsIcon);
  WATCH(CreatSynTip);
  WATCH(ClearBornCount);
  WATCH(CameraShake);
  WATCH(SetCameraShake);
  WATCH(OnTouch);
  WATCH(DargMask);
#undef WATCH
}
