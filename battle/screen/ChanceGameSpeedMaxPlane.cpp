/*
 * Offers triple speed for a watched video and looks after the lock button that goes with it.
 * BeginBattle decides whether the lock shows; Show opens the offer, and a press on again starts a
 * video that ends in one of two callbacks, closed or failed. answered_ is set by the first of
 * these or by CloseClick, and whatever comes later returns early. Leaving the offer also has to
 * lift the hold that OpenBattleOffer put on the game, which Release or the success path does
 * outside the build phase.
 */
#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"

#include <fmt/format.h>

#include "battle/screen/BattleOfferOpening.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/Singleton.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 0; }

}  // namespace

void ChanceGameSpeedMaxPlane::Init(DesertBattlePlane* plane, engine::Button* chanceMaxSpeedBut) {
  auto child = [this](const char* name) -> engine::GameObject* {
    engine::Transform* t = transform().Find(name);
    if (!t) engine::log::Error("ChanceGameSpeedMaxPlane: the speed-up offer has no \"{}\"", name);
    return t ? &t->gameObject() : nullptr;
  };
  if (engine::GameObject* go = child("VidoImage")) vidoImage = go->GetComponent<engine::Image>();
  // The action is shared and can outlive this object, so OnDestroy has to remove the listener, or
  // a later call would reach a destroyed component.
  GameAction::ChancefreeAdCouponsIcon.Add(this, &ChanceGameSpeedMaxPlane::ChancefreeAdCouponsIcon);
  desertBattlePlane = plane;
  but = chanceMaxSpeedBut ? &chanceMaxSpeedBut->gameObject() : nullptr;
  if (engine::GameObject* go = child("close")) close = go->GetComponent<engine::Button>();
  if (engine::GameObject* go = child("Text (Legacy) (3)")) text = go->GetComponent<engine::Text>();
  if (engine::GameObject* go = child("again")) chanceMaxSpeed = go->GetComponent<engine::Button>();
  if (engine::Button* b = close.get()) b->onClick.AddListener(this, &ChanceGameSpeedMaxPlane::CloseClick);
  if (engine::Button* b = chanceMaxSpeed.get()) b->onClick.AddListener(this, &ChanceGameSpeedMaxPlane::ChanceMaxSpeedClick);
  gameObject().SetActive(false);
}

void ChanceGameSpeedMaxPlane::OnDestroy() {
  GameAction::ChancefreeAdCouponsIcon.Remove(this, &ChanceGameSpeedMaxPlane::ChancefreeAdCouponsIcon);
}

void ChanceGameSpeedMaxPlane::SetText() {
  DataManager* dm = DataManager::Instance();
  // The number is how many videos are left until the speed is kept for good: kVideosForGood with
  // none watched, one less after each.
  if (engine::Text* t = text.get(); t && dm)
    t->text = fmt::format("是否观看视频，在本局获得3倍速提升 \n（再看{0}次后，可永久生效）",
                          kVideosForGood - dm->playerData.threeGameSpeedCount);
}

void ChanceGameSpeedMaxPlane::BeginBattle() {
  // Hidden first, so the early returns below leave no lock on screen.
  if (engine::GameObject* lock = but.get()) lock->SetActive(false);
  DataManager* dm = DataManager::Instance();
  DesertBattlePlane* plane = desertBattlePlane.get();
  if (!dm || !plane) return;
  // Triple speed needs no video once the count has reached kVideosForGood, nor on level 1.
  if (dm->playerData.threeGameSpeedCount > kVideosForGood - 1 || NowLevel() == 1) {
    plane->speeMaxNum = 3;
    return;
  }
  const ContinueToChallengeDate& saved = dm->continueToChallengeDate;
  // A battle to be continued whose saved top speed was 3 has already been unlocked, so the lock
  // stays hidden and no second video is asked for.
  if (saved.isNeedContine && saved.mathMaxGameSpeed == 3) return;
  if (engine::GameObject* lock = but.get()) lock->SetActive(true);
  SetText();
}

void ChanceGameSpeedMaxPlane::Show() {
  answered_ = false;
  OpenBattleOffer(gameObject(), desertBattlePlane.get(), &BuryingPointDate::openThreeSpeedScene,
                  &TDAnalyticsManager::Ad_3xSpeed_Scene);
}

void ChanceGameSpeedMaxPlane::HideBut() {
  engine::GameObject* lock = but.get();
  engine::log::Info("{}", lock ? lock->name() : std::string("LockThreeSpeed"));
  if (lock) lock->SetActive(false);
  if (DesertBattlePlane* plane = desertBattlePlane.get()) plane->isSettingPause = false;
}

void ChanceGameSpeedMaxPlane::Release() {
  GameController* gc = GameController::Instance;
  // In the build phase the game's hold is left as it is; isSettingPause is cleared either way.
  if (gc && !gc->isBuilding) gc->SetIsPause(false);
  if (DesertBattlePlane* plane = desertBattlePlane.get()) plane->isSettingPause = false;
}

void ChanceGameSpeedMaxPlane::ChanceMaxSpeedClick() {
  if (answered_) return;
  DataManager* dm = DataManager::Instance();
  DesertBattlePlane* plane = desertBattlePlane.get();
  if (!dm || !plane) return;
  // Captured by both callbacks, so the click, success and failure reports of one video agree on
  // type, level and wave.
  const int type = plane->isEndLess ? 2 : 1, level = NowLevel(), stage = plane->nowMonserQueue;
  BuryingPointDate& bp = dm->buryingPointDate;
  bp.openThreeSpeedSceneClick += 1;
  TDAnalyticsManager::instance().Ad_3xSpeed_Click(type, level, stage, float(bp.openThreeSpeedSceneClick));
  engine::Ref<ChanceGameSpeedMaxPlane> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self, type, level, stage](bool watched, int) {
        ChanceGameSpeedMaxPlane* offer = self.get();
        DataManager* d = DataManager::Instance();
        // Closing the offer while the video is pending sets answered_, so a late result gives no
        // speed and no second release.
        if (!offer || !d || offer->answered_) return;
        offer->answered_ = true;
        // Unlike the revive offer, an unfinished video closes this one and, outside the build
        // phase, lets the game go on.
        if (!watched) {
          offer->Release();
          offer->gameObject().SetActive(false);
          return;
        }
        BuryingPointDate& b = d->buryingPointDate;
        // Reported only for a video watched to the end; one closed early is no success.
        b.openThreeSpeedSceneSucess += 1;
        TDAnalyticsManager::instance().Ad_3xSpeed_Success(type, level, stage, float(b.openThreeSpeedSceneSucess));
        offer->gameObject().SetActive(false);
        if (engine::GameObject* lock = offer->but.get()) lock->SetActive(false);
        // Raised before SetText and SaveData so that both see the new number. SetMaxSpeed(3) is
        // called for this battle at once, even if the count is still below kVideosForGood.
        d->playerData.threeGameSpeedCount += 1;
        if (DesertBattlePlane* p = offer->desertBattlePlane.get()) p->SetMaxSpeed(3);
        GameController* gc = GameController::Instance;
        if (gc && !gc->isBuilding) gc->SetIsPause(false);
        offer->SetText();
        d->SaveData(true);
        if (DesertBattlePlane* p = offer->desertBattlePlane.get()) p->isSettingPause = false;
      },
      [self, type, level, stage](int code, std::string message) {
        ChanceGameSpeedMaxPlane* offer = self.get();
        DataManager* d = DataManager::Instance();
        if (!offer || !d || offer->answered_) return;
        // A failed video ends the offer without touching threeGameSpeedCount; just the failure is
        // counted, reported and saved.
        offer->answered_ = true;
        offer->Release();
        offer->gameObject().SetActive(false);
        d->buryingPointDate.openThreeSpeedSceneFail += 1;
        TDAnalyticsManager::instance().Ad_3xSpeed_PlayFall(type, level, stage,
                                                           float(d->buryingPointDate.openThreeSpeedSceneFail),
                                                           GameStatic::GetString(code, message));
        d->SaveData(true);
      });
}

void ChanceGameSpeedMaxPlane::CloseClick() {
  if (answered_) return;
  answered_ = true;
  gameObject().SetActive(false);
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic("2所有返回或关闭按钮", 1);
  Release();
}

void ChanceGameSpeedMaxPlane::ChancefreeAdCouponsIcon(int obj) {
  engine::Image* image = vidoImage.get();
  GameManager* gm = GameManager::Instance;
  if (!image || !gm) return;
  if (obj <= 0) {
    image->sprite = gm->GetSprite("NewPlanePicture/JuanChance/icon_video_y_l");
    // Both branches set the scale because the image is reused: the 0.5 from a positive value would
    // otherwise stay when this picture returns.
    image->transform().SetLocalScale({1, 1, 1});
  } else {
    image->sprite = gm->GetSprite("NewPlanePicture/ShopPlane/免3 拷贝 5");
    image->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  }
}
