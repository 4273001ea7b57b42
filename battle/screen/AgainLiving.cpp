/*
 * Runs the revive offer from opening to answer. Init finds the two buttons, hooks up their clicks
 * and hides the object; Enter reopens it through OpenBattleOffer. A press on again counts and
 * reports the click, saves, and starts a video whose closing leads to OnVideoClosed, while a press
 * on close goes straight to the battle's end panel. answered_ links these paths: the first answer
 * sets it, and later presses or video closings return early.
 */
#include "battle/screen/AgainLiving.hpp"

#include "battle/monsters/FinallyPoint.hpp"
#include "battle/screen/BattleOfferOpening.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 0; }

void PlayEffect(const char* clip) {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic(clip, 1);
}

}  // namespace

void AgainLiving::Init(DesertBattlePlane* plane) {
  // A missing child or Button component is logged and gives null, so its Ref stays empty and the
  // checks below skip the listener.
  auto button = [this](const char* name) -> engine::Button* {
    engine::Transform* t = transform().Find(name);
    engine::Button* b = t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!b) engine::log::Error("AgainLiving: the revive offer has no button \"{}\"", name);
    return b;
  };
  again = button("again");
  close = button("close");
  desertBattlePlane = plane;
  if (engine::Button* b = again.get()) b->onClick.AddListener(this, &AgainLiving::AgainClick);
  if (engine::Button* b = close.get()) b->onClick.AddListener(this, &AgainLiving::CloseClick);
  gameObject().SetActive(false);
}

void AgainLiving::Enter() {
  // Cleared before the offer shows; left true from an earlier answer, it would make both buttons
  // ignore presses.
  answered_ = false;
  OpenBattleOffer(gameObject(), desertBattlePlane.get(), &BuryingPointDate::openReviveScene,
                  &TDAnalyticsManager::Ad_Revive_Scene);
}

void AgainLiving::AgainClick() {
  // answered_ is checked but not set here, so after a failed or unfinished video the player can
  // press again, and that press is counted anew.
  if (answered_) return;
  DataManager* dm = DataManager::Instance();
  DesertBattlePlane* plane = desertBattlePlane.get();
  if (!dm || !plane) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  // Taken at the press, so the failure report below names this wave even if the plane has moved on
  // by then.
  const int type = plane->isEndLess ? 2 : 1, level = NowLevel(), stage = plane->nowMonserQueue;
  bp.idleToAlingCount += 1;
  td.Ad_Revive_Scene(level, stage, float(bp.idleToAlingCount));
  bp.openReviveSceneClick += 1;
  td.Ad_Revive_Click(type, level, stage, float(bp.openReviveSceneClick));
  dm->SaveData(true);
  engine::Ref<AgainLiving> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool watched, int) {
        if (AgainLiving* offer = self.get()) offer->OnVideoClosed(watched);
      },
      [type, level, stage](int code, std::string message) {
        DataManager* d = DataManager::Instance();
        if (!d) return;
        d->buryingPointDate.openRevivedSceneFail += 1;
        TDAnalyticsManager::instance().Ad_Revive_PlayFall(type, level, stage,
                                                          float(d->buryingPointDate.openRevivedSceneFail),
                                                          GameStatic::GetString(code, message));
      });
}

void AgainLiving::OnVideoClosed(bool watched) {
  DesertBattlePlane* plane = desertBattlePlane.get();
  DataManager* dm = DataManager::Instance();
  // A video not watched to the end revives nothing and counts no success; the offer stays.
  if (!watched || answered_ || !plane || !dm) return;
  // Set before the revive itself: a second press may have started another video, and its closing
  // must not revive again.
  answered_ = true;
  const int type = plane->isEndLess ? 2 : 1, level = NowLevel(), stage = plane->nowMonserQueue;
  BuryingPointDate& bp = dm->buryingPointDate;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  bp.openReviveSceneSucess += 1;
  td.Ad_Revive_Success(type, level, stage, float(bp.openReviveSceneSucess));
  PlayEffect("1按钮点击");
  if (FinallyPoint* fp = plane->finallyPoint.get()) fp->Ref();
  gameObject().SetActive(false);
  if (GameController* gc = GameController::Instance) gc->isBuilding = true;
  plane->ShowDargModelPanel();
  float seconds = 0;
  // Without a stored start time, or with one that does not parse, the report carries 0; a start
  // 150 seconds before the local time gives 150.
  if (bp.starBattleTime)
    if (auto start = engine::DateTime::ParseGeneral(*bp.starBattleTime))
      seconds = float(engine::World::Current().clock().LocalNow().TotalSecondsSince(*start));
  td.Level_Revive(level, stage, seconds);
}

void AgainLiving::CloseClick() {
  if (answered_) return;
  answered_ = true;
  PlayEffect("2所有返回或关闭按钮");
  gameObject().SetActive(false);
  if (DesertBattlePlane* plane = desertBattlePlane.get()) plane->ShowEndPlane();
  TDAnalyticsManager::instance().UI_Revive_Close(NowLevel());
}
