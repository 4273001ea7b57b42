/*
 * Shows a battle's outcome and pays for it: a normal win or defeat goes through a coroutine that
 * works out the reward, credits it and then draws the rows, while an endless run only adds points
 * and draws one row. The wave result has to be set before the panel is opened, because the reward
 * row, the level progress and the wave record are derived from it. Crediting happens before the
 * coroutine first suspends, so a save made right after starting it already holds the reward. The
 * computed coins and drawn fragments stay in the panel, and a finished video credits that same
 * reward again instead of drawing a new one. Flags keep the confirm and double buttons from acting
 * twice.
 */
#include "battle/screen/GameEndPlane.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/SceneStates.hpp"
#include "framework/Singleton.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/EconomyGrants.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

// The path under which RegisterGameEndPlaneTemplate registers the row ends in this same name.
constexpr const char* kRowTemplate = "GameEndRewardItem";

// Falls back to level 1 when there is no GameManager.
int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 1; }

// Counts waves by the commas in EachRate, so "a,b,c" has two commas and gives 3. A level without a
// table row gives 0, while a row with no comma gives 1.
int WaveCount(int level) {
  DataManager* dm = DataManager::Instance();
  const LevelExcelItem* row = dm ? dm->levelExcelData.GetLevelExcelItem(level) : nullptr;
  if (!row) return 0;
  return int(std::count(row->EachRate.begin(), row->EachRate.end(), ',')) + 1;
}

// For a fragment item, the Level field is the key of its tower card. Returns null for a null item
// or when the data manager is absent.
const towersExcelItem* CardOf(const itemExcelItem* item) {
  DataManager* dm = DataManager::Instance();
  return dm && item ? dm->towersData.GettowersExcelItem(item->Level) : nullptr;
}

void SetRowText(engine::GameObject& row, const std::string& text) {
  if (engine::Transform* num = row.transform().Find("Num"))
    if (auto* label = num->gameObject().GetComponent<engine::Text>()) label->text = text;
}

}  // namespace

GameEndPlane* GameEndPlane::Registered() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<GameEndPlane>("GameEndPlane");
}

// Outside the frontier the factor is 0.5 for a win and a defeat alike. At the frontier a win pays
// in full, and a defeat pays in full only if it beat the earlier best.
float GameEndPlane::RewardFactor(bool defeat, bool frontier, int levelRoundNum, int waveReached) {
  if (!frontier) return 0.5f;
  if (!defeat) return 1.0f;
  // Strictly less: with a best of 4, reaching wave 5 pays 1.0, while reaching wave 4 again pays
  // 0.25.
  return levelRoundNum < waveReached ? 1.0f : 0.25f;
}

// Rounding up keeps a small positive reward from vanishing: 5 at 0.25 is 1.25 and becomes 2, 1 at
// 0.25 becomes 1, and 0 stays 0.
int GameEndPlane::Scaled(int value, float factor) { return int(std::ceil(float(value) * factor)); }

// The result points into the table's own items, so it is good only as long as they stay in place.
const FirstClearanceRewardExcelItem* GameEndPlane::RewardRow(int level, int waves) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return nullptr;
  for (const FirstClearanceRewardExcelItem& row : dm->firstClearanceRewardExcelData.items)
    if (row.LevelID == level && row.Wave == waves) return &row;
  return nullptr;
}

void GameEndPlane::InitPanel() {
  gameObject().SetActive(false);
  transform().SetAsFirstSibling();
  // A missing child is logged and leaves its reference empty; that is why the other methods test
  // these references before use.
  auto find = [this](const char* path) -> engine::Transform* {
    engine::Transform* t = transform().Find(path);
    if (!t) engine::log::Error("GameEndPlane: the result panel has no \"{}\"", path);
    return t;
  };
  if (engine::Transform* t = find("WinTarget")) WinTarget = &t->gameObject();
  if (engine::Transform* t = find("FailTarget")) FailTarget = &t->gameObject();
  if (engine::Transform* t = find("Button_queren")) queRen = t->gameObject().GetComponent<engine::Button>();
  if (engine::Transform* t = find("doubleGift")) doubleGift = t->gameObject().GetComponent<engine::Button>();
  Reward = find("Reward");
  if (engine::Transform* t = find("Reward/Item")) Item = &t->gameObject();
  if (queRen) queRen->onClick.AddListener(this, &GameEndPlane::ToMainPlane);
  if (doubleGift) doubleGift->onClick.AddListener(this, &GameEndPlane::doubleGiftClick);
  if (GameController* gc = GameController::Instance) gc->SetGameover(true);
}

void GameEndPlane::ShowPanelOnTop() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
}

// The battle type passed to the analytics calls: 2 for endless, 1 otherwise, also when no battle
// screen is registered.
int GameEndPlane::BattleType() const {
  DesertBattlePlane* battle = DesertBattlePlane::Registered();
  return battle && battle->isEndLess ? 2 : 1;
}

int GameEndPlane::BattleWave() const {
  DesertBattlePlane* battle = DesertBattlePlane::Registered();
  return battle ? battle->nowMonserQueue : 0;
}

// Opens the panel for a win. The banners are set before ShowReward starts, since it reads
// FailTarget to tell a defeat from a win.
void GameEndPlane::EnterPanel() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  ShowPanelOnTop();
  if (WinTarget) WinTarget->SetActive(true);
  if (FailTarget) FailTarget->SetActive(false);
  isSucesss = true;
  const int level = NowLevel();
  BuryingPointDate& bp = dm->buryingPointDate;
  bp.lastLevel = level;
  bp.isSucess = true;
  bp.isStarjiSuan = true;
  dm->continueToChallengeDate.isNeedContine = false;
  PlayerData& p = dm->playerData;
  // Both values are taken before SavePlayerLevelDate changes them. With levelState 4 and level 5
  // this is true; after the save levelState is 5, the same test would fail and the reward would
  // drop to half.
  const bool frontier = level == p.levelState + 1;
  const int bestWave = p.LevelRoundNum;
  // Replaying a level already passed raises no unlock and leaves the progress alone. The event is
  // raised while levelState still has its old value, so the argument adds one to it.
  if (level > p.levelState) {
    GameAction::LevelPasslockTower.Raise(p.levelState + 1);
    SavePlayerLevelDate();
  }
  // The reward is credited after the unlocks, whose handlers may save: no save holds it without
  // the progress. The battle screen saves both next.
  StartRoutine(ShowReward(frontier, bestWave));
}

void GameEndPlane::SavePlayerLevelDate() {
  DataManager* dm = DataManager::Instance();
  if (!dm || dm->continueToChallengeDate.isEndLess) return;
  PlayerData& p = dm->playerData;
  const int level = NowLevel();
  const int waves = WaveCount(level);
  // Only a pass through the full wave count raises levelState, and it never lowers it. The best
  // wave belongs to the frontier level, so it restarts at 0 when the frontier moves on.
  if (passRound == waves) {
    if (p.levelState < level) {
      p.LevelRoundNum = 0;
      p.levelState = level;
    }
    // Stamped once, while levelState is 1; a time already stored is kept.
    if ((!p.IDleTime || p.IDleTime->empty()) && p.levelState == 1)
      p.IDleTime = engine::World::Current().clock().LocalNow().ToGeneralString();
  } else {
    GameStatic::RecordFrontierWaves(level, passRound);
  }
}

// Opens the panel for a defeat: it updates and reports the failure counters, credits the reward,
// records the wave reached, then saves.
void GameEndPlane::ShowFalsePlane() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  ShowPanelOnTop();
  if (WinTarget) WinTarget->SetActive(false);
  if (FailTarget) FailTarget->SetActive(true);
  isSucesss = false;
  PlayEffect("11游戏失败、结算");
  const int level = NowLevel();
  const int wave = BattleWave();
  BuryingPointDate& bp = dm->buryingPointDate;
  bp.lastLevel = level;
  bp.isSucess = false;
  bp.lastFailMonsterIndex = wave;
  bp.isStarjiSuan = true;
  // The per-level map is created at the first failure. Indexing it adds a level at 0, so that
  // level's first defeat reports 1.
  if (!bp.levelFailCount) bp.levelFailCount.emplace();
  int& fails = (*bp.levelFailCount)[level];
  fails += 1;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  const int adCount = Singleton<GameSDKManager>::Instance().levelAdCount;
  td.LevelAndadWithFail(adCount, level);
  td.LevelAndadAny(adCount, level);
  td.Level_Total_Fail_Count(level, fails, wave);
  bp.getDodoubleShareSceneCount += 1;
  td.Ad_DodoubleShare_Scene(BattleType(), level, wave, float(bp.getDodoubleShareSceneCount));
  dm->continueToChallengeDate.isNeedContine = false;
  PlayerData& p = dm->playerData;
  // The tier compares against the best wave before this run, so it is noted before the record grows.
  StartRoutine(ShowReward(level == p.levelState + 1, p.LevelRoundNum));
  // passRound trails the lost wave's number by two: a loss in wave 1 has -1 and records 1, a loss
  // in wave 5 has 3 and records 5. Endless runs leave the level record untouched.
  if (!dm->continueToChallengeDate.isEndLess) GameStatic::RecordFrontierWaves(level, WaveReachedByDefeat(passRound));
  // The reward is already credited: one save holds it with the record.
  dm->SaveData(true);
}

// Endless runs bypass ShowReward, so no reward row, coins or fragments are involved. The cleared
// flag only picks the banner; both outcomes are marked as a success, which decides the close event
// in ToMainPlane.
void GameEndPlane::ShowEndLess(bool cleared, int waves, int pointsPerWave) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  ShowPanelOnTop();
  if (WinTarget) WinTarget->SetActive(cleared);
  if (FailTarget) FailTarget->SetActive(!cleared);
  isSucesss = true;
  if (doubleGift) doubleGift->gameObject().SetActive(false);
  // With the double button hidden, the confirm button moves from its place at the left to the
  // middle.
  if (queRen)
    if (auto* rect = queRen->gameObject().GetComponent<engine::RectTransform>()) {
      engine::Vec2 at = rect->anchoredPosition();
      rect->SetAnchoredPosition({0, at.y});
    }
  dm->buryingPointDate.isSucess = true;
  dm->continueToChallengeDate.isNeedContine = false;
  TDAnalyticsManager::instance().AdSceneWithEndLess();
  ClearRows();
  // For example, 12 waves at 3 points give 36, shown as "X36" and added to the endless total.
  const int points = waves * pointsPerWave;
  GameManager* gm = GameManager::Instance;
  if (engine::GameObject* row = gm ? gm->GetGameObjectResource(FactoryType::GameFactory, kRowTemplate, Reward.get())
                                   : nullptr) {
    SetRowText(*row, fmt::format("X{0}", points));
    row->SetActive(true);
    games.emplace_back(row);
    // The row template starts at scale 0, so without this tween the row would stay invisible.
    engine::tween::Scale(row->transform(), 1.0f, 0.5f);
  }
  dm->endLessDate.exp += points;
  if (TipManger::instance) TipManger::instance->AddTip(fmt::format("现在无限模式的奖励点数是{0}", dm->endLessDate.exp));
}

// A row that is already gone resolves to null and is skipped; the list is emptied either way.
void GameEndPlane::ClearRows() {
  for (const engine::Ref<engine::GameObject>& row : games)
    if (engine::GameObject* go = row.get()) go->world().Destroy(go);
  games.clear();
}

// Draws the coin row first, then one row for each fragment item. The factor changes only the
// printed numbers: 30 coins at factor 2 read "X60", while the balance is changed in GetReward.
void GameEndPlane::AddRows(int factor) {
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  // Adding the row to games is what lets LayoutAndScaleIn reveal it and ClearRows destroy it
  // later.
  auto makeRow = [&]() -> engine::GameObject* {
    engine::GameObject* row = gm->GetGameObjectResource(FactoryType::GameFactory, kRowTemplate, Reward.get());
    if (!row) return nullptr;
    row->SetActive(true);
    games.emplace_back(row);
    return row;
  };
  if (rewardCoin > 0)
    if (engine::GameObject* row = makeRow()) {
      SetRowText(*row, fmt::format("X{0}", rewardCoin * factor));
      PlayEffect("12战斗外所有获得金币音效");
    }
  for (const auto& [item, count] : SuiPian) {
    engine::GameObject* row = makeRow();
    // The fragments have been credited by now, so a row that cannot be made costs only its
    // display.
    if (!row) continue;
    SetRowText(*row, fmt::format("X{0}", count * factor));
    if (auto* frame = row->GetComponent<engine::Image>())
      frame->sprite = gm->GetSprite(fmt::format("NewPlanePicture/DesertBattlePlane/bg_{0}", item->Quality));
    if (engine::Transform* icon = row->transform().Find("Image"))
      if (auto* image = icon->gameObject().GetComponent<engine::Image>())
        if (const towersExcelItem* card = CardOf(item)) image->sprite = gm->GetTexturePackerSprite(card->IconPath);
    // The marker is hidden in the template and turned on only here, so a coin row does not show
    // it.
    if (engine::Transform* marker = row->transform().Find("SuiPian")) marker->gameObject().SetActive(true);
  }
}

// Credits the current rewardCoin and SuiPian once per call. ShowReward calls it for the first
// share and ShowTowReward for the second.
void GameEndPlane::GetReward() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // Set back to 1 even when ShowTowReward has just put 2 here: 30 coins plus 30 more make the
  // promised 60, whereas a rate of 2 on the second call would make 90.
  rate = 1;
  PlayerData& p = dm->playerData;
  economy::GrantCoins(p, rewardCoin * rate, false);
  BagData& bag = dm->bagData;
  if (!bag.debrisNum) bag.debrisNum.emplace();
  for (const auto& [item, count] : SuiPian) {
    const towersExcelItem* card = CardOf(item);
    if (!card) {
      engine::log::Error("GameEndPlane: fragment item {} names no tower card {}; its fragments are lost",
                         item ? item->id : 0, item ? item->Level : 0);
      continue;
    }
    (*bag.debrisNum)[card->Type] += count * rate;
  }
  // debrisType repeats the totals of debrisNum in a vector indexed by type. Totals are assigned,
  // not added, so repeating the copy does no harm, and a type outside the vector is left out.
  if (!bag.debrisType) bag.debrisType = std::vector<int>(BagData::kDebrisTypes, 0);
  for (const auto& [type, count] : *bag.debrisNum)
    if (type >= 0 && size_t(type) < bag.debrisType->size()) (*bag.debrisType)[size_t(type)] = count;
}

// Runs as far as its first co_await within the StartRoutine call, and ShowFalsePlane's save
// depends on that: moving GetReward below a wait would save the battle without its reward. Both
// arguments describe the player before this battle changed the progress.
engine::Routine GameEndPlane::ShowReward(bool frontier, int levelRoundNum) {
  SuiPian.clear();
  ClearRows();
  auto* grid = Reward ? Reward->gameObject().GetComponent<engine::GridLayoutGroup>() : nullptr;
  // LayoutAndScaleIn turns the grid off when it is done with it, so it has to be on again before
  // new rows arrive.
  if (grid) grid->SetEnabled(true);
  // Credited at once, before the save that records the battle's progress: a process ended while
  // the panel shows keeps both or neither.
  rewardCoin = 0;
  int green = 0, blue = 0, purple = 0;
  const int level = NowLevel();
  if (const FirstClearanceRewardExcelItem* row = RewardRow(level, passRound)) {
    // The visible banner is the only sign of a defeat here, so callers must switch FailTarget
    // first.
    const bool defeat = FailTarget && FailTarget->activeSelf();
    const float factor = RewardFactor(defeat, frontier, levelRoundNum, defeat ? WaveReachedByDefeat(passRound) : 0);
    rewardCoin = Scaled(row->Gold, factor);
    green = Scaled(row->GreenFragments, factor);
    blue = Scaled(row->BlueFragments, factor);
    purple = Scaled(row->PurpleFragments, factor);
  } else if (passRound < 0) {
    engine::log::Info("GameEndPlane: level {} was lost in its first wave; no reward row for {}, nothing is granted",
                      level, passRound);
  } else {
    engine::log::Warning("GameEndPlane: level {} has no reward row for {} waves passed; nothing is granted", level,
                         passRound);
  }
  // The draw is kept in SuiPian so that doubling repeats the same fragments and counts.
  for (const auto& draw : GameStatic::RangDebris(green, blue, purple)) SuiPian.push_back(draw);
  GetReward();
  co_await engine::WaitEndOfFrame{};
  AddRows(1);
  // Gives the grid a frame to place the new rows before LayoutAndScaleIn disables it.
  co_await engine::WaitEndOfFrame{};
  StartRoutine(LayoutAndScaleIn());
}

engine::Routine GameEndPlane::LayoutAndScaleIn() {
  if (Reward)
    if (auto* grid = Reward->gameObject().GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(false);
  if (games.size() >= 13 && Reward) {
    // Six rows fit on a line of 185, which is a 160 cell plus 25 spacing. Thirteen items give (13
    // + 5) / 6 = 3 lines and a height of 555, more than the 370 that two lines take.
    const float h = float((games.size() + 5) / 6) * 185;
    if (jinagli_down) jinagli_down->SetLocalPosition({0, -h - 74, 0});
    Reward->SetLocalPosition({0, (h - 370) * -0.5f - 238, 0});
  }
  // Works on a copy because the routine sleeps between rows, and a doubling in that time clears
  // and refills games. Rows destroyed meanwhile resolve to null and are passed over.
  const std::vector<engine::Ref<engine::GameObject>> rows = games;
  for (const engine::Ref<engine::GameObject>& row : rows) {
    // A new row starts every 0.2 seconds and takes 0.3 to grow, so neighbours overlap.
    if (engine::GameObject* go = row.get()) engine::tween::Scale(go->transform(), 1.0f, 0.3f);
    co_await engine::WaitForSeconds{0.2};
  }
}

void GameEndPlane::doubleGiftClick() {
  if (closing_ || videoOut_ || doubled_) return;
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  if (!bp.isSucess) {
    bp.getDodoubleShareCount += 1;
    TDAnalyticsManager::instance().Ad_DodoubleShare_Click(BattleType(), NowLevel(), BattleWave(),
                                                          float(bp.getDodoubleShareCount));
  }
  // Set before the request, so a callback that arrives during the call can still clear it; set
  // afterwards, it would stay true and block the button.
  videoOut_ = true;
  // The video may outlast the panel. The callbacks hold this reference instead of a bare pointer
  // and do nothing once it resolves to null.
  engine::Ref<GameEndPlane> self(this);
  Singleton<GameSDKManager>::Instance().ShowVideoAd(
      "",
      [self](bool succeed, int error) {
        if (GameEndPlane* live = self.get()) live->SucceedCallback(succeed, error);
      },
      [self](int code, std::string message) {
        if (GameEndPlane* live = self.get()) live->FailsCallback(code, message);
      });
}

void GameEndPlane::SucceedCallback(bool succeed, int /*error*/) {
  videoOut_ = false;
  // A video closed early ends here with videoOut_ already cleared, so the button can be pressed
  // again. After a confirm or an earlier doubling nothing more is credited.
  if (!succeed || closing_ || doubled_) return;
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  // Set before the credit and not cleared in this class, so one panel doubles its reward at most
  // once.
  doubled_ = true;
  BuryingPointDate& bp = dm->buryingPointDate;
  bp.getDodoubleShareGiftSucess += 1;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  const int level = NowLevel();
  if (bp.isSucess) {
    if (BattleType() == 2)
      td.Ad_Share_SceneWithEndLess(level);
    else
      td.Ad_Share_Scene(level);
  } else {
    const float count = float(bp.getDodoubleShareGiftSucess);
    td.Ad_DodoubleShare_GetReward(BattleType(), level, BattleWave(), count);
    // Reported only for a video watched to the end; one closed early is no success.
    td.Ad_DodoubleShare_Success(BattleType(), level, BattleWave(), count);
  }
  // The second share is credited before the routine's first wait, so the save that follows
  // includes it.
  StartRoutine(ShowTowReward());
  // The second half is credited as the video ends; kept at once, as the first half was.
  dm->SaveData(true);
  if (queRen) {
    engine::Vec3 at = queRen->transform().localPosition();
    queRen->transform().SetLocalPosition({0, at.y, at.z});
  }
  if (doubleGift) doubleGift->gameObject().SetActive(false);
}

// Reuses rewardCoin and SuiPian as ShowReward left them. The old rows are replaced by new ones
// that show the doubled total, not the added share.
engine::Routine GameEndPlane::ShowTowReward() {
  rate = 2;
  ClearRows();
  if (Reward)
    if (auto* grid = Reward->gameObject().GetComponent<engine::GridLayoutGroup>()) grid->SetEnabled(true);
  // Credits the same reward once more: the player ends with twice it, as the rows show.
  GetReward();
  co_await engine::WaitEndOfFrame{};
  AddRows(2);
  co_await engine::WaitEndOfFrame{};
  StartRoutine(LayoutAndScaleIn());
}

void GameEndPlane::FailsCallback(int /*errorid*/, const std::string& data) {
  // Cleared ahead of the early return, so a failed video never leaves the double button blocked.
  videoOut_ = false;
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  bp.getDodoubleShareGiftfail += 1;
  TDAnalyticsManager::instance().Ad_DodoubleShare_GetRewardFall(BattleType(), NowLevel(), BattleWave(),
                                                                float(bp.getDodoubleShareGiftfail), data);
}

// Call this before EnterPanel or ShowFalsePlane, which read the value as soon as they run.
void GameEndPlane::SetPassRound(int value) { passRound = value; }

void GameEndPlane::CanNotCallBack() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  TDAnalyticsManager::instance().Ad_DodoubleShare_PlayFall(BattleType(), NowLevel(), BattleWave(),
                                                           float(dm->buryingPointDate.getDodoubleShareGiftfail), "");
}

void GameEndPlane::ToMainPlane() {
  if (closing_) return;
  // Not cleared again in this class, so a second press cannot change the scene twice, and a video
  // that finishes late credits nothing.
  closing_ = true;
  if (GameController* gc = GameController::Instance) gc->PlayBGMusic("4局外背景音乐");
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (isSucesss)
    td.UI_Complete_Close(NowLevel());
  else
    td.UI_GameOver_Close(NowLevel());
  if (mUIFacade) mUIFacade->ChangeSceneState(std::make_unique<MainSceneState>(mUIFacade));
  if (DataManager* dm = DataManager::Instance()) dm->SaveData(true);
}
