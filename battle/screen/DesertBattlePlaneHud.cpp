// The battle screen's HUD: battle coins and the coins-for-video pop-up, the game speed, the
// pause menu, the wave counter, the map art, and the developer keys and buttons.
#include <fmt/format.h>

#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "battle/screen/DesertBattlePlaneFind.hpp"
#include "board/DargModelPanel.hpp"
#include "data/DataManager.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/EffectMono.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/PanelTemplates.hpp"
#include "framework/SceneStates.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/NormalPopPanel.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

// Without a GameManager the level counts as 1, so analytics and scene art still get a usable
// number.
int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 1; }

// The paths that close the coin pop-up or the pause menu ask this first: while it is true they
// leave the battle held instead of resuming it.
bool Building() { return GameController::Instance && GameController::Instance->isBuilding; }


}  // namespace

// A part that is not found is logged by FindOn and stays null, so each later use tests its Ref
// first. The listeners can only be attached once the lookups above them have run.
void DesertBattlePlane::InitHud() {
  engine::Transform& root = transform();
  const std::string s = "ShakeParent/";
  Coin = FindOn<engine::Text>(root, s + "money_icon/Coin");
  MoneyAdd = FindOn<engine::Button>(root, s + "money_icon/MoneyAdd");
  GetSilverCoin = FindOn<engine::GameObject>(root, s + "GetSilverCoin");
  GetSilverBtn = FindOn<engine::Button>(root, s + "GetSilverCoin/GetSilverBtn");
  CloseBtn = FindOn<engine::Button>(root, s + "GetSilverCoin/CloseBtn");
  NumText = FindOn<engine::Text>(root, s + "GetSilverCoin/NumText");
  GetSilverImage = FindOn<engine::Image>(root, s + "GetSilverCoin/GetSilverBtn/Image (1)");
  gameSpeed = FindOn<engine::Button>(root, s + "game_speed");
  gameSpeedText = FindOn<engine::Text>(root, s + "game_speed/Text (Legacy)");
  chanceMaxSpeedBut = FindOn<engine::Button>(root, s + "LockThreeSpeed");
  PauseBtn = FindOn<engine::Button>(root, s + "PauseBtn");
  PausePanel = FindOn<engine::GameObject>(root, s + "PausePanel");
  GameGoOnBtn = FindOn<engine::Button>(root, s + "PausePanel/GameGoOnBtn");
  ExitBtn = FindOn<engine::Button>(root, s + "PausePanel/ExitBtn");
  SettingBtn = FindOn<engine::Button>(root, s + "PausePanel/SettingBtn");
  nowIndexText = FindOn<engine::Text>(root, s + "title_bg/Text (Legacy)");
  bg = FindOn<engine::Image>(root, s + "bg");
  rood = FindOn<engine::Image>(root, s + "bg/rood");
  geziBg = FindOn<engine::Image>(root, s + "bg/gezi_bg");
  starPointImage = FindOn<engine::Image>(root, s + "starPointImage");
  buffPoolBg = FindOn<engine::Image>(root, s + "Scroll View");

  using Self = DesertBattlePlane;
  if (MoneyAdd) MoneyAdd->onClick.AddListener(this, &Self::OnClickMoneyAdd);
  if (GetSilverBtn) GetSilverBtn->onClick.AddListener(this, &Self::ClickGetSilverBtn);
  if (CloseBtn) CloseBtn->onClick.AddListener(this, &Self::ClickCloseBtn);
  if (gameSpeed) gameSpeed->onClick.AddListener(this, &Self::ChanceGameSpeed);
  if (chanceMaxSpeedBut) chanceMaxSpeedBut->onClick.AddListener(this, &Self::ClickChanceMaxSpeedBut);
  if (PauseBtn) PauseBtn->onClick.AddListener(this, &Self::ClickPauseBtn);
  if (GameGoOnBtn) GameGoOnBtn->onClick.AddListener(this, &Self::ClickGameGoGonBtn);
  if (ExitBtn) ExitBtn->onClick.AddListener(this, &Self::ClickExitBtn);
  if (SettingBtn) SettingBtn->onClick.AddListener(this, &Self::ClickSettingBtn);
  GameAction::ChancefreeAdCouponsIcon.Add(this, &Self::ChancefreeAdCouponsIcon);

  // The speed cycle starts at setting 1 with a cap of 2, so ChanceGameSpeed alternates between 1
  // and 2 until SetMaxSpeed raises the cap.
  mathGameSpeed = 1;
  speeMaxNum = 2;
  if (gameSpeedText) gameSpeedText->text = fmt::format("X{0}倍", mathGameSpeed);
  if (GetSilverCoin) GetSilverCoin->SetActive(false);
  if (PausePanel) PausePanel->SetActive(false);
  TextButton();
}

// Takes a signed change, so spending passes a negative number. A change that would take the
// balance below zero is refused whole: the coins stay, the coins-for-video pop-up opens and the
// result is false. With 10 coins, -15 is refused; with 15 it is accepted and leaves 0. Callers
// that spend must check the result before handing anything over.
bool DesertBattlePlane::SetCoinNum(int num) {
  if (coinNum + num < 0) {
    if (NumText) NumText->text = fmt::format("{0}/3", GetSilverNum);
    if (GetSilverCoin) GetSilverCoin->SetActive(true);
    TDAnalyticsManager::instance().Ad_RefreshSilverCoin_Scene(isEndLess ? 2 : 1, NowLevel(), nowMonserQueue,
                                                              float(GetSilverNum));
    return false;
  }
  coinNum += num;
  if (Coin) Coin->text = fmt::format("{0}", coinNum);
  // From 15 coins up, the build panel's refresh text is set to white.
  if (coinNum > 14)
    if (DargModelPanel* build = DargModelPanel::Registered()) build->SetRefreshTextColor({1, 1, 1, 1});
  return true;
}

void DesertBattlePlane::ClickChanceMaxSpeedBut() {
  if (effect) return;
  ChanceGameSpeedMaxPlane* offer = chanceGameSpeedMaxPlane.get();
  // Leaving before the flag is set means a missing offer panel cannot leave isSettingPause raised
  // with nothing to close.
  if (!offer) return;
  isSettingPause = true;
  offer->Show();
}

// Opens the same pop-up that SetCoinNum shows on a refusal, but by the player's choice, and holds
// the battle while it is up.
void DesertBattlePlane::OnClickMoneyAdd() {
  if (effect) return;
  if (NumText) NumText->text = fmt::format("{0}/3", GetSilverNum);
  if (GetSilverCoin) {
    GetSilverCoin->SetActive(true);
    // The last sibling is drawn over the others, so the pop-up is not covered by the rest of the
    // HUD.
    GetSilverCoin->transform().SetAsLastSibling();
  }
  TDAnalyticsManager::instance().Ad_RefreshSilverCoin_Scene(isEndLess ? 2 : 1, NowLevel(), nowMonserQueue,
                                                            float(GetSilverNum));
  SetIsPasue(true);
}

// Trades a watched video for 30 battle coins, up to three times. A press is counted and
// silverVideoOut_ raised; then one of two callbacks ends the attempt: the first when the ad
// closes, watched or not, the second when it fails to play. Only a full watch raises GetSilverNum
// and pays out.
void DesertBattlePlane::ClickGetSilverBtn() {
  PlayEffect("1按钮点击");
  // GetSilverNum counts rewarded videos: at 0, 1 or 2 the press goes on, at 3 it only shows the
  // tip.
  if (GetSilverNum > 2) {
    if (TipManger::instance) TipManger::instance->AddTip("广告获取银币已达上限");
    return;
  }
  // One video at a time: a second press while it is out does nothing.
  if (silverVideoOut_) return;
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  const int type = isEndLess ? 2 : 1;
  bp.getSilverCoinCount += 1;
  // nowMonserQueue counts from zero, so one is added to report the wave number the player sees.
  td.Ad_RefreshSilverCoin_Click(type, NowLevel(), nowMonserQueue + 1, float(bp.getSilverCoinCount));
  // Raised before the ad call, so a callback that runs at once can still lower it. Both callbacks
  // lower it, or no further video could be asked for.
  silverVideoOut_ = true;
  // The ad may end after this screen is gone; the callbacks go through this Ref and give up when
  // it is empty.
  engine::Ref<DesertBattlePlane> self(this);
  // Shared ending for an attempt without a reward: the pop-up closes and the battle resumes,
  // unless building is in progress. Both callbacks keep their own copy, since they outlive this
  // function.
  auto hidePopup = [](DesertBattlePlane& p) {
    if (p.GetSilverCoin) p.GetSilverCoin->SetActive(false);
    if (!Building()) p.SetIsPasue(false);
  };
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self, hidePopup](bool watched, int) {
        DesertBattlePlane* p = self.get();
        DataManager* data = DataManager::Instance();
        if (!p || !data) return;
        p->silverVideoOut_ = false;
        BuryingPointDate& b = data->buryingPointDate;
        TDAnalyticsManager& t = TDAnalyticsManager::instance();
        const int kind = p->isEndLess ? 2 : 1;
        const int wave = p->nowMonserQueue + 1;
        // A video closed early pays nothing and leaves GetSilverNum alone, so it does not use up
        // one of the three.
        if (!watched) {
          b.getSilverCoinGiftfail += 1;
          t.Ad_RefreshSilverCoin_GetRewardFall(kind, NowLevel(), wave, float(b.getSilverCoinGiftfail), "");
          hidePopup(*p);
          return;
        }
        // Reported only for a video watched to the end; one closed early is no success.
        b.getSilverCoinScucess += 1;
        t.Ad_RefreshSilverCoin_Success(kind, NowLevel(), wave, float(b.getSilverCoinScucess));
        // The gift counters follow the reward, the success counter the video. On a full watch both
        // rise together; on an early close only getSilverCoinGiftfail does.
        b.getSilverCoinGiftSucess += 1;
        t.Ad_RefreshSilverCoin_GetReward(kind, NowLevel(), wave, float(b.getSilverCoinGiftSucess));
        PlayEffect("7金币掉落");
        p->isSettingPause = false;
        if (!Building()) p->SetIsPasue(false);
        // Counted as watched, not when the coins land: the pop-up can be opened again during the
        // flight, and the limit must already hold then.
        p->GetSilverNum += 1;
        // The payout itself. It looks the screen up again because the coin flight can outlast it,
        // and redraws the count in case the pop-up was reopened meanwhile.
        auto landed = [self] {
          if (DesertBattlePlane* live = self.get()) {
            live->SetCoinNum(30);
            if (live->NumText) live->NumText->text = fmt::format("{0}/3", live->GetSilverNum);
          }
        };
        // The coins are paid when the flight effect ends. Without an EffectMono nothing would ever
        // call landed, so any effect object is destroyed and the payout happens at once.
        engine::GameObject* coins = p->CreatCoinEffect();
        EffectMono* flight = coins ? coins->GetComponent<EffectMono>() : nullptr;
        if (flight) {
          flight->DestroyCallback = landed;
        } else {
          if (coins) coins->world().Destroy(coins);
          landed();
        }
        engine::log::Error("观看广告");
        if (p->GetSilverCoin) p->GetSilverCoin->SetActive(false);
      },
      [self, hidePopup](int code, std::string message) {
        DesertBattlePlane* p = self.get();
        DataManager* data = DataManager::Instance();
        if (!p || !data) return;
        p->silverVideoOut_ = false;
        BuryingPointDate& b = data->buryingPointDate;
        b.getSilverCoinFail += 1;
        TDAnalyticsManager::instance().Ad_RefreshSilverCoin_PlayFall(p->isEndLess ? 2 : 1, NowLevel(),
                                                                     p->nowMonserQueue + 1, float(b.getSilverCoinFail),
                                                                     GameStatic::GetString(code, message));
        hidePopup(*p);
      });
}

// Closes the pop-up without a video. The hold set by OnClickMoneyAdd is lifted here, except while
// building.
void DesertBattlePlane::ClickCloseBtn() {
  if (GetSilverCoin) GetSilverCoin->SetActive(false);
  PlayEffect("2所有返回或关闭按钮");
  if (!Building()) SetIsPasue(false);
}

// Chooses the icon on the pop-up's video button from the count: zero or less shows the video icon
// at full size, anything above shows the other sprite at half size. The scale is set in both
// branches because the image is reused, and a size left from the last call would stay.
void DesertBattlePlane::ChancefreeAdCouponsIcon(int count) {
  engine::Image* icon = GetSilverImage.get();
  GameManager* gm = GameManager::Instance;
  if (!icon || !gm) return;
  if (count <= 0) {
    icon->sprite = gm->GetSprite("NewPlanePicture/JuanChance/icon_video_y_l");
    icon->transform().SetLocalScale(engine::Vec3::one());
  } else {
    icon->sprite = gm->GetSprite("NewPlanePicture/ShopPlane/免3 拷贝 5");
    icon->transform().SetLocalScale(engine::Vec3::one() * 0.5f);
  }
}

// Steps to the next speed setting and wraps to 1 past the cap. Settings 1, 2 and 3 run at factors
// 1, 1.5 and 2, so the label shows the setting, not the factor: X2 means 1.5 times.
void DesertBattlePlane::ChanceGameSpeed() {
  GameController* gc = GameController::Instance;
  const int s = mathGameSpeed;
  mathGameSpeed = s + 1;
  // Picked from the setting being left: leaving 1 gives 1.5, leaving 2 gives 2.
  float factor = s == 2 ? 2.0f : s == 1 ? 1.5f : 1.0f;
  // With the cap at 2, a press at setting 2 computes 3 and factor 2, then lands here and goes back
  // to setting 1 and factor 1. With the cap at 3 the same press keeps 3, and the next one wraps.
  if (mathGameSpeed == speeMaxNum + 1) {
    mathGameSpeed = 1;
    factor = 1;
  }
  if (gc) gc->gameSpeed = factor;
  if (gameSpeedText) gameSpeedText->text = fmt::format("X{0}倍", mathGameSpeed);
  // At guide index 9 the press also completes the guide's step: the guide is hidden and the battle
  // resumes.
  if (NewPlayerGuideManger* guide = NewPlayerGuideManger::instance; guide && guide->guiteIndex == 9) {
    guide->HidePlayerGuite();
    SetIsPasue(false);
  }
}

// Raises the cap, then moves to setting 3 through ChanceGameSpeed, so the factor and the label
// change together. It takes two presses from setting 1, one from 2 and none from 3.
void DesertBattlePlane::SetMaxSpeed(int value) {
  // Must come before the presses: with the old cap of 2 the cycle would wrap to 1 and never show
  // 3.
  speeMaxNum = value;
  // Only ever asked for 3; a lower value could never reach setting 3, so it stops at a cycle.
  for (int presses = 0; mathGameSpeed != 3 && presses < 3; ++presses) ChanceGameSpeed();
}

// Holds the battle in two ways, through SetIsPasue and through isSettingPause; ClickGameGoGonBtn
// undoes both.
void DesertBattlePlane::ClickPauseBtn() {
  if (PausePanel) {
    PausePanel->SetActive(true);
    PausePanel->transform().SetAsLastSibling();
  }
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (isEndLess)
    td.UI_EC_Activity_Stop_Open();
  else
    td.UI_BattleStop_Open();
  SetIsPasue(true);
  isSettingPause = true;
}

void DesertBattlePlane::ClickGameGoGonBtn() {
  PlayEffect("1按钮点击");
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (isEndLess)
    td.UI_EC_Activity_Continue_Close();
  else
    td.UI_BattleContinue_Close();
  // Cleared even while building; only the SetIsPasue hold is left in place then.
  isSettingPause = false;
  if (PausePanel) PausePanel->SetActive(false);
  if (!Building()) SetIsPasue(false);
}

void DesertBattlePlane::ClickExitBtn() {
  PlayEffect("1按钮点击");
  if (isEndLess) TDAnalyticsManager::instance().UI_EC_Activity_Exit_Confirm_Open();
  // The answer comes later, so the callback reaches the screen through a Ref and does nothing if
  // it has gone.
  engine::Ref<DesertBattlePlane> self(this);
  NormalPopPanel::instance().ShowNormalPanel("退出战斗将没有任何奖励及体力返还", [self](bool yes) {
    // No leaves the menu open and the battle held.
    if (DesertBattlePlane* live = self.get(); live && yes) live->ExitBattle();
  });
}

void DesertBattlePlane::ClickSettingBtn() {
  PlayEffect("1按钮点击");
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (isEndLess)
    td.UI_EC_Setting_Open();
  else
    td.UI_BattleIn_Setting_Open();
  EnterBuiltPanel(mUIFacade, "SettingPanel");
}

void DesertBattlePlane::UpdateNowQueueNumUI() {
  if (!nowIndexText) return;
  // The index is zero-based and may be negative, which is shown as wave 1; index 4 of 20 queues
  // reads 5/20.
  const int shown = nowMonserQueue < 0 ? 1 : nowMonserQueue + 1;
  nowIndexText->text = fmt::format("第{0}/{1}波", shown, queues.size());
}

// Maps a level to one of the art sets 1, 3, 5 and 7, repeating every eight levels. An odd
// remainder is used as it is and an even one drops by one: level 3 gives 3, level 4 gives 3, level
// 14 gives 5.
int DesertBattlePlane::SceneArtOf(int level) {
  const int r = level % 8;
  if (r != 0) return r % 2 == 1 ? r : r - 1;
  // Remainder zero would give -1 under the even rule, so it is handled apart: level 8 or 16 gives
  // 1, level 0 gives 7.
  return level < 8 ? 7 : 1;
}

// Path names a folder under ScenePic that holds all five parts under fixed names, so a new art set
// needs each of them. Normal levels pass the number from SceneArtOf: level 4 loads "ScenePic/3/bg"
// and its neighbours.
void DesertBattlePlane::ShowActivitySceneBg(const std::string& Path) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  auto put = [&](const engine::Ref<engine::Image>& image, const char* part) {
    if (image) image->sprite = gm->GetSprite(fmt::format("ScenePic/{0}/{1}", Path, part));
  };
  put(bg, "bg");
  put(rood, "img_way");
  put(geziBg, "gezi_bg");
  put(starPointImage, "born_Image");
  put(buffPoolBg, "dibu_bg");
}

void DesertBattlePlane::ShowNormalSceneBg() { ShowActivitySceneBg(std::to_string(SceneArtOf(NowLevel()))); }

// Reads the developer switch once, at setup. With it off the buttons are hidden and get no action;
// turning it on later does not bring them back by itself.
void DesertBattlePlane::TextButton() {
  const bool on = DeveloperSwitch::on;
  auto bind = [on](const engine::Ref<engine::Button>& button, std::function<void()> action) {
    if (!button) return;
    button->gameObject().SetActive(on);
    if (on) button->onClick.AddListener(std::move(action));
  };
  bind(text_Over, [this] { EndRunAsCleared(); });
  bind(text_AddExp, [this] { AddExp(50); });
  bind(Text_KillMonster, [this] { KillCurrentWave(); });
  bind(Text_ChanceGameSpeed, [] {
    engine::Time& time = engine::World::Current().time();
    // Toggles the engine's own time scale between 3 and 1, apart from the gameSpeed factor that
    // ChanceGameSpeed sets. Comparing floats exactly works because 3 is assigned here as it
    // stands.
    time.timeScale = time.timeScale == 3 ? 1.0f : 3.0f;
  });
}

void DesertBattlePlane::EndRunAsCleared() {
  // An empty list would make the last index -1.
  if (queues.empty()) return;
  // Moving to the last queue first makes TheRoundIsOver see the final wave as the one that ended;
  // with 10 queues the index becomes 9.
  nowMonserQueue = int(queues.size()) - 1;
  TheRoundIsOver();
}

void DesertBattlePlane::KillCurrentWave() {
  MonsterQueue* q = CurrentQueue();
  if (!q) return;
  // A copy, with each Ref tested again, keeps the loop valid if HaveOneMonsterIdle changes the
  // queue's own list or removes a monster.
  const std::vector<engine::Ref<MonsterPic>> all = q->monsters;
  for (const engine::Ref<MonsterPic>& m : all)
    if (MonsterPic* live = m.get()) q->HaveOneMonsterIdle(live);
}

// Developer keys, polled on each call and ignored unless the switch is on. Several share their
// action with the buttons from TextButton, such as R for 50 experience, Space to end the run and U
// to clear the wave.
void DesertBattlePlane::Text() {
  if (!DeveloperSwitch::on) return;
  using engine::KeyCode;
  // Appended: the path is then walked twice.
  if (engine::input::GetKeyDown(KeyCode::S)) GetPath();
  // The damage equals the monster's current hp.
  if (engine::input::GetKeyDown(KeyCode::Q))
    if (MonsterPic* m = GetTheForeFrontMonster()) m->Hit(m->hp);
  if (engine::input::GetKeyDown(KeyCode::R)) AddExp(50);
  if (engine::input::GetKeyDown(KeyCode::W))
    if (MonsterPic* m = GetRandomMonster()) m->Hit(50);
  if (engine::input::GetKeyDown(KeyCode::E))
    if (MonsterPic* m = GetMonsterWithPos(2)) m->Hit(40);
  if (engine::input::GetKeyDown(KeyCode::P)) SetIsPasue(!isPasue());
  if (engine::input::GetKeyDown(KeyCode::Space)) EndRunAsCleared();
  if (engine::input::GetKeyDown(KeyCode::U)) KillCurrentWave();
  if (engine::input::GetKeyDown(KeyCode::B)) {
    GameController* gc = GameController::Instance;
    if (engine::GameObject* boss = gc ? gc->GetGameObjectResource("Effect/BossComing", gc->EffectPool.get()) : nullptr) {
      if (TipManger::instance) boss->transform().SetPosition(TipManger::instance->starPos);
      // The timer keeps a Ref, since the effect may already be gone when the 1.5 seconds are up.
      engine::Ref<engine::GameObject> ref(boss);
      Singleton<TimerManager>::Instance().CreateTimer(1.5f, [ref] {
        if (engine::GameObject* go = ref.get()) go->world().Destroy(go);
      });
    }
  }
  // The size is tested before the index is used: entry 2 needs at least three backgrounds, and
  // entry 3 below needs four.
  if (engine::input::GetKeyDown(KeyCode::Alpha3) && spaceBg.size() > 2 && bg) bg->sprite = spaceBg[2];
  if (engine::input::GetKeyDown(KeyCode::Alpha4) && spaceBg.size() > 3)
    if (DargModelPanel* build = DargModelPanel::Registered()) build->SetBgSpriet(spaceBg[3]);
}

void DesertBattlePlane::PlayMusic(const std::string& path) {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic(path, 1);
}

void DesertBattlePlane::BackToMainPlane() {
  if (mUIFacade) mUIFacade->ChangeSceneState(std::make_unique<MainSceneState>(mUIFacade));
}
