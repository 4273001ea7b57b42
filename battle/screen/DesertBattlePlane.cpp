/*
 * Runs one battle from set-up to exit: it turns a table row into a queue of waves, advances the
 * current wave frame by frame and decides what follows when a wave ends, the run is won or lost,
 * or the player leaves. InitPanel has to come first, since it finds the scene objects and attaches
 * the helper components; EnterPanel or EnterPanelWithEndLess then fills queues, and AddRound
 * starts the next wave. The index nowMonserQueue ties the methods together: -1 before the first
 * wave, raised in WaitTwoMin and stepped back in ClearMonser for a replay. A finished wave of a
 * normal run leads through two chained effects back to the build phase, while an endless run goes
 * straight on to AddRound.
 */
#include "battle/screen/DesertBattlePlane.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <optional>

#include "battle/buffs/Buff.hpp"
#include "battle/buffs/BuffManager.hpp"
#include "battle/screen/GameEndPlane.hpp"
#include "battle/towers/DuckQueueManger.hpp"
#include "battle/effects/EffectManger.hpp"
#include "battle/monsters/FinallyPoint.hpp"
#include "battle/effects/HitHpBarFly.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterQueue.hpp"
#include "battle/screen/BuffPoolItem.hpp"
#include "battle/screen/ThreeChancePlane.hpp"
#include "battle/screen/AgainLiving.hpp"
#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"
#include "board/DargModelPanel.hpp"
#include "board/SynthesisStrategyManger.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/EffectMono.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/SceneStates.hpp"
#include "framework/TextColor.hpp"
#include "framework/Singleton.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

// Splits at every comma, keeping empty entries.
std::vector<std::string> SplitKeepingEmpty(const std::string& text) {
  // The position of an entry is its wave index, so empty entries must survive: "7,,9" gives "7",
  // "" and "9". An empty text still gives one empty entry.
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// Succeeds only when the whole string is the number: "12" passes, while "", " 12" and "12a" fail.
// A failure may still have written to out, as "12a" leaves 12 there, which is why the callers put
// a health rate back to 1 afterwards.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// CreatHitText checks this limit after taking its own number off the queue.
constexpr size_t kMaxWaitingNumbers = 40;
// Both the purse a normal run starts with and the amount added on each return to the build phase.
constexpr int kCoinsPerWave = 15;

int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 0; }

UIFacade* Facade() {
  GameManager* gm = GameManager::Instance;
  return gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
}

// What the Canvas group of an object gives, made when the object has none.
engine::CanvasGroup* CanvasGroupOf(engine::GameObject& go) {
  engine::CanvasGroup* group = go.GetComponent<engine::CanvasGroup>();
  return group ? group : &go.AddComponent<engine::CanvasGroup>();
}

}  // namespace

DesertBattlePlane* DesertBattlePlane::Registered() {
  GameManager* gm = GameManager::Instance;
  if (!gm || !gm->uiManager || !gm->uiManager->mUIFacade) return nullptr;
  return gm->uiManager->mUIFacade->GetPanel<DesertBattlePlane>("DesertBattlePlane");
}

// The pause flag lives in GameController, not here. Without a controller the battle reads as
// running and SetIsPasue has no effect.
bool DesertBattlePlane::isPasue() const { return GameController::Instance && GameController::Instance->isPause(); }

void DesertBattlePlane::SetIsPasue(bool value) {
  if (GameController::Instance) GameController::Instance->SetIsPause(value);
}

void DesertBattlePlane::InitPanel() {
  DropHitText();
  // A missing child is logged and leaves only its own part unset; the rest of the set-up goes on,
  // so later code must test the references it uses.
  auto find = [this](const char* childPath) -> engine::Transform* {
    engine::Transform* t = transform().Find(childPath);
    if (!t) engine::log::Error("DesertBattlePlane: the battle screen has no \"{}\"", childPath);
    return t;
  };
  hitHpBarPar = find("ShakeParent/hitHpBarPar");
  hpBarPar = find("ShakeParent/hpBarPar");
  playerLevel = 1;
  if (engine::Transform* t = find("ShakeParent/jindu/Text (Legacy)")) playerLevelText = t->gameObject().GetComponent<engine::Text>();
  if (engine::Text* t = playerLevelText.get()) t->text = fmt::format("Lv.{0}", 1);
  playerExp = 0;
  if (engine::Transform* t = find("ShakeParent/jindu/jindu2")) expImage = &engine::RectOf(t->gameObject());
  // The template's width is remembered before SetExpImageWidth is called for the first time.
  if (engine::RectTransform* bar = expImage.get()) expImageLength = bar->sizeDelta().x;
  SetExpImageWidth();
  monsterPar = find("ShakeParent/MonsertPar");
  GetPath();
  // Before the buff manager, whose set-up enables the recipes.
  SetSynthesis();
  // Helper components are taken from the template when it carries them and added only when it does
  // not, so there is one of each to initialise.
  BuffManager* bm = GetComponent<BuffManager>();
  if (!bm) bm = &gameObject().AddComponent<BuffManager>();
  bm->Init(this);
  buffManager = bm;
  buffPar = find("ShakeParent/Scroll View/Viewport/Content");
  if (engine::Transform* t = find("ShakeParent/buffTip")) {
    ::buffTip* tip = t->gameObject().GetComponent<::buffTip>();
    if (!tip) tip = &t->gameObject().AddComponent<::buffTip>();
    tip->Init();
    buffTip = tip;
  }
  if (engine::Transform* end = find("ShakeParent/FinallyPoint")) {
    FinallyPoint* fp = end->gameObject().GetComponent<FinallyPoint>();
    if (!fp) fp = &end->gameObject().AddComponent<FinallyPoint>();
    finallyPoint = fp;
  }
  if (engine::Transform* t = find("ShakeParent/Scroll View")) scrollRect = t->gameObject().GetComponent<engine::ScrollRect>();
  EffectManger* em = GetComponent<EffectManger>();
  if (!em) em = &gameObject().AddComponent<EffectManger>();
  em->Init(this);
  effectManger = em;
  InitTranslate();
  InitSynthesisButton();
  InitHud();
  speeMaxNum = 2;
  if (engine::Transform* t = find("ShakeParent/ThreeSpeedPlane")) {
    auto* offer = t->gameObject().GetComponent<ChanceGameSpeedMaxPlane>();
    if (!offer) offer = &t->gameObject().AddComponent<ChanceGameSpeedMaxPlane>();
    engine::Transform* lock = find("ShakeParent/LockThreeSpeed");
    offer->Init(this, lock ? lock->gameObject().GetComponent<engine::Button>() : nullptr);
    chanceGameSpeedMaxPlane = offer;
  }
  if (engine::Transform* t = find("ShakeParent/AgainLiving")) {
    auto* offer = t->gameObject().GetComponent<AgainLiving>();
    if (!offer) offer = &t->gameObject().AddComponent<AgainLiving>();
    offer->Init(this);
    againLiving = offer;
  }
  // Set-up ends held and hidden; an Enter method shows the screen, and WaitTwoMin lifts the hold
  // once a wave has started.
  SetIsPasue(true);
  gameObject().SetActive(false);
}

void DesertBattlePlane::EnterPanel() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  DataManager* dm = DataManager::Instance();
  if (!GameAction::ChancefreeAdCouponsIcon.empty() && dm)
    GameAction::ChancefreeAdCouponsIcon.Raise(dm->playerData.freeAdCouponsCount);
  SetIsPasue(true);
  if (GameController* gc = GameController::Instance) gc->PlayBGMusic("3局内战斗背景音乐");
  GetLevlelItem(GameManager::Instance ? GameManager::Instance->nowLevel : 1);
  // Assigning starts the run at 15 whatever the last run left over. The call with 0 then takes the
  // usual coin path without changing the amount.
  coinNum = kCoinsPerWave;
  SetCoinNum(0);
  GetSilverNum = 0;
  UpdateNowQueueNumUI();
  if (ChanceGameSpeedMaxPlane* offer = chanceGameSpeedMaxPlane.get()) offer->BeginBattle();
}

void DesertBattlePlane::GetPath() {
  engine::Transform* pathRoot = transform().Find("ShakeParent/MonsterPath");
  if (!pathRoot) {
    engine::log::Error("DesertBattlePlane: the battle screen has no \"ShakeParent/MonsterPath\"");
    return;
  }
  for (engine::Transform* point : pathRoot->children()) monsterPath.push_back(point->position());
  float length = 0;
  for (size_t i = 1; i < monsterPath.size(); ++i) length += engine::Distance(monsterPath[i - 1], monsterPath[i]);
  // The speed that covers the whole path in 60 seconds: a length of 1200 gives 20. With fewer than
  // two points the length, and so the speed, is 0.
  monsterMoveSpeed = length / 60.0f;
  if (monsterPath.size() < 2) engine::log::Error("DesertBattlePlane: the monster path needs two points, it has {}", monsterPath.size());
}

// On false both lists are left as they were, so a caller can stop before it touches the waves.
bool DesertBattlePlane::ReadLevelWaves(int level, std::vector<std::string>& sweeps, std::vector<std::string>& rates) {
  DataManager* dm = DataManager::Instance();
  const LevelExcelItem* row = dm ? dm->levelExcelData.GetLevelExcelItem(level) : nullptr;
  if (!row) {
    engine::log::Error("DesertBattlePlane: level {} has no row in the level table", level);
    return false;
  }
  sweeps = SplitKeepingEmpty(row->EachSweep);
  rates = SplitKeepingEmpty(row->EachRate);
  return true;
}

// Returns a wave even when the table has no such row, so entries of queues are not null and the
// wave count still matches the level row.
std::shared_ptr<MonsterQueue> DesertBattlePlane::MakeWave(int sweepId, float hpRate) {
  DataManager* dm = DataManager::Instance();
  const BattleSweepExcelItem* sweep = dm ? dm->battleSweepData.GetBattleSweepExcelItem(sweepId) : nullptr;
  if (!sweep) {
    // An empty wave keeps the count of waves and simply ends when it starts.
    engine::log::Error("DesertBattlePlane: wave {} has no row in the wave table; it brings no monsters", sweepId);
    return std::make_shared<MonsterQueue>("", monsterPath, monsterPar.get(), this, "1", hpRate, 1.0f);
  }
  return std::make_shared<MonsterQueue>(sweep->EachMoster, monsterPath, monsterPar.get(), this, sweep->TimeMoster,
                                        hpRate, 1.0f);
}

void DesertBattlePlane::GetLevlelItem(int playerChaneLevelIndex) {
  std::vector<std::string> sweeps, rates;
  // Checked before anything is cleared: a level without a row leaves the waves already loaded in
  // place.
  if (!ReadLevelWaves(playerChaneLevelIndex, sweeps, rates)) return;
  // Has to precede AddWaves, which only appends; clearing later would throw the new waves away.
  ClearFowardMonster();
  wavesLevel_ = playerChaneLevelIndex;
  // Each wave needs its own health rate, so a row with unequal counts is replaced by the row of
  // the level before. Level 8 with 20 waves and 19 rates plays the waves of level 7, and
  // wavesLevel_ becomes 7 so that ClearMonser rebuilds from the same row. NowLevel() still gives 8
  // to the analytics.
  if (sweeps.size() != rates.size()) {
    engine::log::Error("Level表内怪物波次和系数数量不匹配，读取上一关数据防卡死");
    wavesLevel_ = playerChaneLevelIndex - 1;
    if (!ReadLevelWaves(wavesLevel_, sweeps, rates)) return;
  }
  AddWaves(sweeps, rates);
  ShowNormalSceneBg();
}

// Adds one wave per entry of sweeps, even for an unreadable one, so the index in queues equals the
// position in the row. A missing rate counts as 1 and surplus rates are ignored: waves "5,6,7"
// with rates "1,1.5" give the third wave rate 1.
void DesertBattlePlane::AddWaves(const std::vector<std::string>& sweeps, const std::vector<std::string>& rates) {
  for (size_t i = 0; i < sweeps.size(); ++i) {
    int id = 0;
    float rate = 1.0f;
    if (!ParseNumber(sweeps[i], id)) engine::log::Error("DesertBattlePlane: wave id \"{}\" is not a number", sweeps[i]);
    if (i < rates.size() && !ParseNumber(rates[i], rate)) {
      engine::log::Error("DesertBattlePlane: health rate \"{}\" is not a number; 1 is used", rates[i]);
      rate = 1.0f;
    }
    queues.push_back(MakeWave(id, rate));
  }
}

void DesertBattlePlane::EnterPanelWithEndLess() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  SetIsPasue(true);
  DataManager* dm = DataManager::Instance();
  if (!GameAction::ChancefreeAdCouponsIcon.empty() && dm)
    GameAction::ChancefreeAdCouponsIcon.Raise(dm->playerData.freeAdCouponsCount);
  GetEndLessLevlelItem(dm ? dm->playerData.levelState : 0);
}

// The division rounds down, so 9 gives 7 / 2 = 3. Levels below 4 are held at row 1; without that
// test level 3 would give 1 / 2 = 0.
int DesertBattlePlane::EndLessRowId(int maxLevel) { return maxLevel - 2 >= 2 ? (maxLevel - 2) / 2 : 1; }

void DesertBattlePlane::GetEndLessLevlelItem(int maxLevel) {
  DataManager* dm = DataManager::Instance();
  const int id = EndLessRowId(maxLevel);
  const EndlessChallengeExcelItem* row = dm ? dm->endlessChallengeData.GetEndlessChallengeExcelItem(id) : nullptr;
  // Returns before the clearing, so a missing row leaves the earlier run's waves and mode
  // untouched.
  if (!row) {
    engine::log::Error("DesertBattlePlane: the endless table has no row {} for level {}", id, maxLevel);
    return;
  }
  ClearFowardMonster();
  ShowActivitySceneBg(row->IconPath);
  if (DargModelPanel* build = DargModelPanel::Registered()) build->SetActivityImage(row->IconPath);
  endLessExp = row->IntegrationNumber;
  AddWaves(SplitKeepingEmpty(row->EachSweep), SplitKeepingEmpty(row->EachRate));
  // Set after ClearFowardMonster, which puts it back to false; the other order would play the
  // endless waves under the rules of a normal run.
  isEndLess = true;
  // The purse comes from the row here, not from kCoinsPerWave.
  coinNum = row->SilverCoinNumber;
  if (Coin) Coin->text = fmt::format("{0}", coinNum);
  UpdateNowQueueNumUI();
}

void DesertBattlePlane::ClearFowardMonster() {
  // The running wave is cleared while the index and the queue still point at it; once queues is
  // emptied CurrentQueue can no longer find it.
  if (nowMonserQueue != -1 && !queues.empty())
    if (MonsterQueue* q = CurrentQueue()) q->Clear();
  islevelClearance = false;
  queues.clear();
  nowMonserQueue = -1;
  // The end marker goes back along with the wave index. A marker left from the last run could
  // equal an index of the new one and swallow the end of that wave.
  roundOverWave_ = -1;
  if (BuffManager* bm = buffManager.get()) bm->Claer();
  UpdateBuffPoolUI();
  if (engine::Text* t = playerLevelText.get()) t->text = fmt::format("Lv.{0}", 1);
  playerExp = 0;
  SetExpImageWidth();
  waitingLevelUps = 0;
  DropHitText();
  if (FinallyPoint* fp = finallyPoint.get()) fp->Init(this);
  if (GameController* gc = GameController::Instance) {
    // Undoes what buff 9910 switched on in HalfWayHaveAbuff, so the effect does not carry over
    // into the next run.
    gc->isAddEXP = false;
    gc->gameSpeed = 1;
  }
  // The controller's speed, the setting and its label are reset together so that they agree.
  mathGameSpeed = 1;
  if (gameSpeedText) gameSpeedText->text = "X1倍";
  ClearTranslate();
  isEndLess = false;
}

void DesertBattlePlane::AddRound() {
  StartRoutine(WaitTwoMin());
  GameController* gc = GameController::Instance;
  if (engine::Transform* pool = gc ? gc->EffectPool.get() : nullptr) {
    // A copy of the child list is walked, because destroying a child can change the pool's own
    // list during the loop.
    const std::vector<engine::Transform*> left = pool->children();
    for (engine::Transform* child : left) child->gameObject().world().Destroy(&child->gameObject());
  }
  if (DuckQueueManger::instance) DuckQueueManger::instance->ClearBullect();
  if (EffectManger* em = effectManger.get()) em->Des();
}

// Starts the next wave, then keeps any hold on the game for 2 seconds before lifting it. While the
// buff choice or the settings are open it looks again every 2 seconds, so play may resume up to 2
// seconds after they close. If no wave is left the index stays as it is.
engine::Routine DesertBattlePlane::WaitTwoMin() {
  if (nowMonserQueue + 1 >= int(queues.size())) {
    engine::log::Error("DesertBattlePlane: no wave left to start after wave {}", nowMonserQueue);
    co_return;
  }
  nowMonserQueue += 1;
  // The value -1 matches no running wave, so TheRoundIsOver will act on the end of the one started
  // here.
  roundOverWave_ = -1;
  std::shared_ptr<MonsterQueue> wave = queues[size_t(nowMonserQueue)];
  wave->StarCreatMonster();
  GameAction::AddRound.Raise();
  UpdateNowQueueNumUI();
  co_await engine::WaitForSeconds{2};
  while (isPasueWithBuffPlane || isSettingPause) co_await engine::WaitForSeconds{2};
  SetIsPasue(false);
}

// Releases at most one damage number per frame. This and the developer keys come before the early
// returns, so they go on while the game is held; only the wave itself stands still.
void DesertBattlePlane::OnUpdate() {
  if (!hitText.empty()) CreatHitText();
  Text();
  GameController* gc = GameController::Instance;
  if (isPasue() || isPasueWithBuffPlane || (gc && gc->isBuilding) || islevelClearance) return;
  // While the revive is offered the wave index points at the wave before the lost one, which
  // would report its end again if a pick cleared the pause meanwhile.
  if (FinallyPoint* fp = finallyPoint.get(); fp && fp->hasFallen()) return;
  if (nowMonserQueue < 0 || nowMonserQueue >= int(queues.size())) return;
  // Held by value: the wave may be replaced while it runs (hearts lost, wave rebuilt).
  std::shared_ptr<MonsterQueue> wave = queues[size_t(nowMonserQueue)];
  wave->Update();
}

MonsterQueue* DesertBattlePlane::CurrentQueue() const {
  if (nowMonserQueue < 0 || nowMonserQueue >= int(queues.size())) return nullptr;
  return queues[size_t(nowMonserQueue)].get();
}

// Like the other monster queries it is answered by the current wave alone and gives null when
// there is none, so callers have to test the result.
MonsterPic* DesertBattlePlane::GetRandomMonster() const {
  MonsterQueue* q = CurrentQueue();
  return q ? q->GetRandomMonster() : nullptr;
}
MonsterPic* DesertBattlePlane::GetTheForeFrontMonster() const {
  MonsterQueue* q = CurrentQueue();
  return q ? q->ForeFrontMonster() : nullptr;
}
MonsterPic* DesertBattlePlane::GetMonsterWithPos(int posIndex) const {
  MonsterQueue* q = CurrentQueue();
  return q ? q->GetMonsterWithPos(posIndex) : nullptr;
}
// Shares the pick of GetRandomMonster, and its null when no wave is current.
MonsterPic* DesertBattlePlane::GetLastMonster() const { return GetRandomMonster(); }
MonsterPic* DesertBattlePlane::GetQualityTwoMonster() const {
  MonsterQueue* q = CurrentQueue();
  return q ? q->GetQualityTwoMonster() : nullptr;
}
MonsterPic* DesertBattlePlane::GetMonsterWithDivision(MonsterPic* monster, int v) const {
  MonsterQueue* q = CurrentQueue();
  return q ? q->GetMonsterWithDivision(monster, v) : nullptr;
}

void DesertBattlePlane::FinallyPointHit(int quality) {
  if (FinallyPoint* fp = finallyPoint.get()) fp->HitAValue(quality);
}

void DesertBattlePlane::SetHp(int hp) {
  if (FinallyPoint* fp = finallyPoint.get()) fp->SetHp(hp);
}

void DesertBattlePlane::AgainLivingEnter() {
  // The game is held before the offer opens, and the hold and the count happen even when the
  // screen has no offer component.
  SetIsPasue(true);
  againLivingEnters += 1;
  if (AgainLiving* offer = againLiving.get()) offer->Enter();
}

int DesertBattlePlane::GetFinHp() const {
  FinallyPoint* fp = finallyPoint.get();
  return fp ? fp->GetHp() : 0;
}

// Measures from the stored start stamp to the current local time. Time spent paused or building is
// not subtracted.
float DesertBattlePlane::SecondsSinceBattleStart() {
  DataManager* dm = DataManager::Instance();
  if (!dm || !dm->buryingPointDate.starBattleTime) return 0;
  std::optional<engine::DateTime> start = engine::DateTime::ParseGeneral(*dm->buryingPointDate.starBattleTime);
  if (!start) {
    engine::log::Error("DesertBattlePlane: the battle start \"{}\" cannot be read; 0 s are reported",
                       *dm->buryingPointDate.starBattleTime);
    return 0;
  }
  return float(engine::World::Current().clock().LocalNow().TotalSecondsSince(*start));
}

void DesertBattlePlane::ShowEndPlane() {
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  td.Battle_Complete_Fail(NowLevel(), nowMonserQueue, SecondsSinceBattleStart());
  td.UI_GameOver_Open(NowLevel());
  SetIsPasue(true);
  // In a normal run the fall has already stepped the index back for a replay: the reward rows
  // of a defeat are numbered by that index, -1 for a loss in the first wave.
  endPlanePassRounds.push_back(nowMonserQueue);
  if (GameEndPlane* end = GameEndPlane::Registered()) {
    end->passRound = nowMonserQueue;
    if (isEndLess)
      end->ShowEndLess(false, nowMonserQueue + 1, endLessExp);
    else
      end->ShowFalsePlane();
  }
}

// Widened to 64 bits before the sign is turned, since negating the lowest int would overflow. A
// value of 30 shows as "-30", one of -5 as "5".
void DesertBattlePlane::EnqueueHpTextCommend(int value, MonsterPic* monster) {
  QueueHpText(value, monster, false, 0, fmt::format("{0}", -int64_t(value)));
}

void DesertBattlePlane::EnqueueHpTextCommend(int value, MonsterPic* monster, int type) {
  QueueHpText(value, monster, true, type, fmt::format("-{0}", value));
}

// Builds the number's object as soon as the hit lands, at the monster's position of that moment,
// and leaves showing it to CreatHitText. When no object can be had the entry is queued all the
// same and uses up its turn without showing anything.
void DesertBattlePlane::QueueHpText(int value, MonsterPic* monster, bool typed, int type, std::string text) {
  // The text is copied here, before it is moved into the label below. A missing monster is stored
  // as id 0.
  HpTextCommend number{value, type, monster ? monster->gameObject().id() : 0, text, nullptr};
  GameController* gc = GameController::Instance;
  if (engine::GameObject* go = gc ? gc->GetGameObjectResource("HitHpBar", hitHpBarPar.get()) : nullptr) {
    if (engine::Text* label = go->GetComponentInChildren<engine::Text>(true)) {
      label->text = std::move(text);
      // Type 1 turns green at normal size, type 2 keeps the template's look, and type 3 turns red
      // and grows by 10. Another type, such as 0, grows by 10 and is the one case that enables
      // TextColor. Numbers queued without a type keep size and colour.
      if (typed) {
        if (type == 3) {
          label->color = engine::Color(1, 0, 0, 1);
          label->fontSize += 10;
        } else if (type == 1) {
          label->color = engine::Color(0.3764706f, 1, 0.33333334f, 1);
        } else if (type != 2) {
          label->fontSize += 10;
        }
      }
      if (auto* gradient = label->GetComponent<TextColor>()) gradient->SetEnabled(typed && type != 1 && type != 2 && type != 3);
    }
    if (monster) go->transform().SetPosition(monster->transform().position());
    HitHpBarFly* fly = go->GetComponent<HitHpBarFly>();
    if (!fly) fly = &go->AddComponent<HitHpBarFly>();
    fly->Init(monster, value);
    number.fly = fly;
  }
  hitText.push_back(std::move(number));
}

// Dropping the entries alone would leave their hidden objects in the scene, so these are destroyed
// first. A reference may already be empty, hence the test.
void DesertBattlePlane::DropHitText() {
  for (const HpTextCommend& waiting : hitText)
    if (HitHpBarFly* fly = waiting.fly.get()) fly->gameObject().world().Destroy(&fly->gameObject());
  hitText.clear();
}

void DesertBattlePlane::CreatHitText() {
  if (hitText.empty()) return;
  HpTextCommend taken = hitText.front();
  hitText.pop_front();
  // The number just taken is still shown when the rest is dropped. With 42 queued, 41 remain after
  // the take and are discarded; with 41 queued, 40 remain and are kept.
  if (hitText.size() > kMaxWaitingNumbers) DropHitText();
  engine::Random& random = engine::World::Current().random();
  // A random offset spreads out numbers that were queued at the same spot.
  const int dx = random.Range(-40, 40);
  const int dy = random.Range(-40, 40);
  if (HitHpBarFly* fly = taken.fly.get()) {
    fly->transform().SetPosition(fly->transform().position() + engine::Vec3{float(dx), float(dy), 0});
    fly->Fly();
  }
}

void DesertBattlePlane::TheRoundIsOver() {
  // The wave keeps reporting its end every frame it is still advanced; act on it once.
  if (roundOverWave_ == nowMonserQueue) return;
  GameController* gc = GameController::Instance;
  // With 20 waves the last index is 19. A cleared run reports 20, the number of waves, while a
  // defeat reports the index.
  const bool last = nowMonserQueue + 1 == int(queues.size());
  if (!isEndLess) {
    SetIsPasue(true);
    DropHitText();
    if (last) {
      roundOverWave_ = nowMonserQueue;
      engine::log::Info("关卡通关");
      if (gc) gc->PlayEffectMusic("10战斗胜利", 1);
      TDAnalyticsManager& td = TDAnalyticsManager::instance();
      const int level = NowLevel();
      const int ads = Singleton<GameSDKManager>::Instance().GetLevelAdCount();
      td.Level_Complete_Success(level, SecondsSinceBattleStart());
      td.LevelAndad(ads, level);
      td.LevelAndadAny(ads, level);
      td.UI_Complete_Open(level);
      // The level-up pick is dropped unanswered.
      if (isPasueWithBuffPlane) HideBuffChoice();
      endPlanePassRounds.push_back(int(queues.size()));
      if (GameEndPlane* end = GameEndPlane::Registered()) {
        end->passRound = int(queues.size());
        end->EnterPanel();
      }
      // Stops OnUpdate from advancing waves until ClearFowardMonster resets it for the next run.
      islevelClearance = true;
      if (DataManager* dm = DataManager::Instance()) dm->SaveData(true);
    } else if (!isPasueWithBuffPlane) {
      // Marked only when no choice is open. Marking it earlier would make the repeated report
      // return at the top, and the build phase would not open after the pick.
      roundOverWave_ = nowMonserQueue;
      ShowDargModelPanel();
    }
    // With a choice open the end is acted on when the wave reports again after the pick.
    return;
  }
  roundOverWave_ = nowMonserQueue;
  if (last) {
    engine::log::Info("关卡通关");
    if (gc) gc->PlayEffectMusic("10战斗胜利", 1);
    if (!GameAction::PauseToBuilding.empty()) GameAction::PauseToBuilding.Raise();
    if (isPasueWithBuffPlane) HideBuffChoice();
    endPlanePassRounds.push_back(int(queues.size()));
    if (GameEndPlane* end = GameEndPlane::Registered()) {
      end->passRound = int(queues.size());
      end->ShowEndLess(true, nowMonserQueue + 1, endLessExp);
    }
    islevelClearance = true;
    engine::log::Error("通关奖励，记得是首次通关奖励");
    return;
  }
  // Between endless waves the round box and the build panel are skipped: the events go out one
  // after another and AddRound follows at once, with its usual 2 seconds before the hold is
  // lifted.
  if (!GameAction::ClearBornCount.empty()) GameAction::ClearBornCount.Raise();
  if (!GameAction::PauseToBuilding.empty()) GameAction::PauseToBuilding.Raise();
  if (!GameAction::BeginToBattleOnlyWithBuff.empty()) GameAction::BeginToBattleOnlyWithBuff.Raise();
  AddRound();
}

engine::GameObject* DesertBattlePlane::CreatCoinEffect() {
  GameController* gc = GameController::Instance;
  engine::GameObject* go = gc ? gc->GetGameObjectResource("Effect/GetCoin", &transform()) : nullptr;
  if (!go) {
    engine::log::Error("DesertBattlePlane: no effect \"Effect/GetCoin\"");
    return nullptr;
  }
  go->transform().SetLocalPosition({0, 0, 0});
  if (EffectMono* fx = go->GetComponent<EffectMono>())
    if (engine::Transform* icon = transform().Find("ShakeParent/money_icon/Image")) fx->aimPos = icon->position();
  return go;
}

void DesertBattlePlane::ShowDargModelPanel() {
  // One reference guards the whole transition, box and coin flight alike, so a second call
  // meanwhile cannot start another chain or pay the wave's coins twice.
  if (effect) return;
  if (DargModelPanel* build = DargModelPanel::Registered()) build->CoverUntilEntered();
  for (const char* offer : {"ShakeParent/GetSilverCoin", "ShakeParent/ThreeSpeedPlane"})
    if (engine::Transform* t = transform().Find(offer)) t->gameObject().SetActive(false);
  GameController* gc = GameController::Instance;
  engine::GameObject* box = gc ? gc->GetGameObjectResource("Effect/RoundBoxGet", &transform()) : nullptr;
  if (gc) gc->PlayEffectMusic("7金币掉落", 1);
  EffectMono* fx = box ? box->GetComponent<EffectMono>() : nullptr;
  if (!fx) {
    // Without the round box the build phase must still come back.
    engine::log::Error("DesertBattlePlane: no effect \"Effect/RoundBoxGet\"; the build phase opens at once");
    // A box without EffectMono has no callback to continue the chain, so it is removed here.
    if (box) box->world().Destroy(box);
    BackToBuildPhase();
    return;
  }
  box->transform().SetLocalPosition({0, 0, 0});
  effect = box;
  // The callbacks hold a reference that can become empty instead of a bare this, because the
  // screen may be destroyed before the effects end.
  engine::Ref<DesertBattlePlane> self(this);
  fx->DestroyCallback = [self] {
    DesertBattlePlane* p = self.get();
    if (!p || p->destroyed()) return;
    if (EffectManger* em = p->effectManger.get()) em->Des();
    engine::GameObject* coin = p->CreatCoinEffect();
    EffectMono* flight = coin ? coin->GetComponent<EffectMono>() : nullptr;
    if (!flight) {
      p->effect.reset();
      p->BackToBuildPhase();
      return;
    }
    // The guard passes from the box to the coin flight, so it stays closed during the second
    // stage.
    p->effect = coin;
    flight->DestroyCallback = [self] {
      DesertBattlePlane* q = self.get();
      if (!q || q->destroyed()) return;
      // Released before the build phase returns; a reference still set would make
      // ShowDargModelPanel return at once after the next wave.
      q->effect.reset();
      q->BackToBuildPhase();
    };
  };
}

void DesertBattlePlane::BackToBuildPhase() {
  engine::GameObject* map = nullptr;
  if (engine::Transform* t = transform().Find("ShakeParent/bg")) map = &t->gameObject();
  engine::CanvasGroup* mapGroup = map ? CanvasGroupOf(*map) : nullptr;
  engine::Ref<engine::CanvasGroup> mapAlpha(mapGroup);
  engine::Ref<engine::Transform> mapScale(map ? &map->transform() : nullptr);
  DargModelPanel* build = DargModelPanel::Registered();
  engine::GameObject* buildBg = build ? build->Bg.get() : nullptr;
  engine::Ref<engine::CanvasGroup> bgAlpha(buildBg ? CanvasGroupOf(*buildBg) : nullptr);
  // Cross-fades for half a second as x falls from 1 to 0: the map fades out and grows while the
  // build background fades in. At x = 0.5 both alphas are 0.5 and the map's scale is 1.1; at the
  // end it is 1.2. Each object is looked up again at every step because it may go away meanwhile.
  engine::Tween fade = engine::tween::Value(1, 0, 0.5f, [mapAlpha, mapScale, bgAlpha](float x) {
    if (engine::CanvasGroup* g = mapAlpha.get()) g->alpha = x;
    if (engine::CanvasGroup* g = bgAlpha.get()) g->alpha = 1 - x;
    if (engine::Transform* t = mapScale.get()) {
      const float s = 1 + 0.2f * (1 - x);
      t->SetLocalScale({s, s, s});
    }
  });
  fade.SetLink(gameObject());
  // Does not wait for the fade: the build phase and the wave's 15 coins come as soon as the tween
  // is started.
  ReopenBuildPhase();
  SetCoinNum(kCoinsPerWave);
}

// Hands a buff gained during the run to the current wave and then to the listening towers. Before
// the first wave only the towers are told.
void DesertBattlePlane::HalfWayHaveAbuff(Buff* buff) {
  if (!buff) return;
  GameController* gc = GameController::Instance;
  if (buff->id == 9910 && gc) gc->isAddEXP = true;
  if (nowMonserQueue != -1)
    if (MonsterQueue* q = CurrentQueue()) q->HalfWayHaveAbuff(*buff);
  if (!GameAction::BuffToTowers.empty()) GameAction::BuffToTowers.Raise(buff);
}

// Prepares a replay of the current wave: it is removed, built afresh in the same slot, and the
// index steps back so that WaitTwoMin reaches it again. Losing wave 3 rebuilds queues[3] and
// leaves the index at 2; losing wave 0 leaves -1. The step back comes last because the rebuild
// still needs the old index.
void DesertBattlePlane::ClearMonser() {
  MonsterQueue* q = CurrentQueue();
  if (!q) return;
  q->Des();
  // The row the waves were built from: after the fallback that is the previous level's.
  std::vector<std::string> sweeps, rates;
  if (ReadLevelWaves(wavesLevel_, sweeps, rates) && size_t(nowMonserQueue) < sweeps.size()) {
    int id = 0;
    float rate = 1.0f;
    ParseNumber(sweeps[size_t(nowMonserQueue)], id);
    if (size_t(nowMonserQueue) < rates.size() && !ParseNumber(rates[size_t(nowMonserQueue)], rate)) rate = 1.0f;
    queues[size_t(nowMonserQueue)] = MakeWave(id, rate);
  }
  nowMonserQueue -= 1;
}

void DesertBattlePlane::ExitBattle() {
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (isEndLess)
    td.UI_EC_Activity_ConfirmExit_Button();
  else
    td.UI_Battle_ConfirmExit_Button();
  DataManager* dm = DataManager::Instance();
  if (dm) dm->continueToChallengeDate.isNeedContine = false;
  isSettingPause = false;
  // Only normal runs are recorded, and the save happens only when RecordFrontierWaves returns
  // true. The index becomes a count: leaving during wave index 4 records 5.
  if (dm && !isEndLess && GameStatic::RecordFrontierWaves(NowLevel(), nowMonserQueue + 1)) dm->SaveData(true);
  if (UIFacade* ui = Facade()) ui->ChangeSceneState(std::make_unique<MainSceneState>(ui));
  if (GameController* gc = GameController::Instance) gc->SetGameover(true);
  // Up to saved step 10 the running guide goes back to 0; the saved step itself is not changed
  // here.
  if (dm && dm->playerData.guiteIndex <= 10)
    if (NewPlayerGuideManger* guide = NewPlayerGuideManger::instance) guide->guiteIndex = 0;
}

void DesertBattlePlane::ReopenBuildPhase() {
  if (DargModelPanel* build = DargModelPanel::Registered()) {
    build->RoundGameEnding();
    return;
  }
  engine::log::Error("DesertBattlePlane: no build panel \"DargModelPanel\" to return to");
  // Without the panel the building flag is set by hand, which keeps OnUpdate from advancing the
  // finished wave.
  if (GameController* gc = GameController::Instance) gc->isBuilding = true;
  if (!GameAction::PauseToBuilding.empty()) GameAction::PauseToBuilding.Raise();
}

void DesertBattlePlane::OnDestroy() {
  // The battle's state is reset as for a new run, but the monsters go with the scene: handing
  // them back to the pool now would leave the pool holding destroyed objects.
  nowMonserQueue = -1;
  // With the index at -1 this call skips the wave's own Clear and resets only the remaining state.
  ClearFowardMonster();
  // These events are static and outlive the screen. The first loses its whole list of subscribers,
  // the second only the handler of this screen's recipe book, so that neither calls into a
  // destroyed object.
  GameAction::ChancefreeAdCouponsIcon.Clear();
  if (SynthesisStrategyManger* recipes = synthesisManger.get())
    GameAction::CreatSynTip.Remove(recipes, &SynthesisStrategyManger::CheacSynId);
}
