#pragma once
// The battle screen: the monster path, the run's waves and their controller, the monster
// queries of the towers, the end of a wave with the way back to the build phase, the level
// clear, the defeat and the exit, experience with the pick-one-of-three hand-over, the strip of
// picked buffs, the end point, the effect layers and the queue of damage numbers.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class AgainLiving;
class Buff;
class ChanceGameSpeedMaxPlane;
class BuffManager;
class BuffPoolItem;
class buffTip;
class ChanceGameSpeedMaxPlane;
class EffectManger;
class FinallyPoint;
class HitHpBarFly;
class MonsterPic;
class MonsterQueue;
class SynthesisStrategyManger;
struct SynthesisItem;
class TranslateItem;
class TranslateManger;
class UISpineAnimator;

class DesertBattlePlane : public BasePanel {
 public:
  // World positions of the children of "ShakeParent/MonsterPath", in child order.
  std::vector<engine::Vec3> monsterPath;
  float monsterMoveSpeed = 0;
  engine::Ref<engine::Transform> monsterPar;
  engine::Ref<engine::Transform> hpBarPar;
  engine::Ref<engine::Transform> hitHpBarPar;
  engine::Ref<BuffManager> buffManager;
  engine::Ref<FinallyPoint> finallyPoint;
  engine::Ref<EffectManger> effectManger;
  bool isEndLess = false;
  // Endless points per wave of the run's row.
  int endLessExp = 0;
  std::vector<std::shared_ptr<MonsterQueue>> queues;
  int nowMonserQueue = -1;
  int GetSilverNum = 0;
  bool islevelClearance = false;
  bool isPasueWithBuffPlane = false;
  bool isSettingPause = false;
  int coinNum = 0;

  // Experience and the strip of picked buffs.
  int playerLevel = 1;
  int playerExp = 0;
  engine::Ref<engine::Text> playerLevelText;
  engine::Ref<engine::RectTransform> expImage;
  float expImageLength = 0;
  engine::Ref<engine::Transform> buffPar;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<BuffPoolItem>> poolItems;
  engine::Ref<class buffTip> buffTip;
  // Level-ups reached while a choice was open; each is offered in turn after it.
  int waitingLevelUps = 0;

  // A transition effect (the round box, the coin flight) is running; the way back to the build
  // phase and the HUD's offers wait.
  engine::Ref<engine::GameObject> effect;
  // An optional start-of-wave animation of the template; without it each wave makes its own.
  engine::Ref<UISpineAnimator> battleBegin;
  engine::Ref<AgainLiving> againLiving;

  // A damage number waiting to be shown.
  struct HpTextCommend {
    int value;
    int type;  // 0 for the plain number
    engine::ObjectId monster;
    std::string text;
    engine::Ref<HitHpBarFly> fly{};  // the hidden number, shown when its turn comes
  };
  std::deque<HpTextCommend> hitText;

  // The HUD around the map (paths below "ShakeParent/").
  engine::Ref<engine::Text> Coin;
  engine::Ref<engine::Button> MoneyAdd;
  engine::Ref<engine::GameObject> GetSilverCoin;
  engine::Ref<engine::Button> GetSilverBtn;
  engine::Ref<engine::Button> CloseBtn;
  engine::Ref<engine::Text> NumText;
  engine::Ref<engine::Image> GetSilverImage;
  engine::Ref<engine::Button> gameSpeed;
  engine::Ref<engine::Text> gameSpeedText;
  // The speed setting 1 to 3 (x1, x1.5, x2) and the highest one offered.
  int mathGameSpeed = 1;
  int speeMaxNum = 2;
  engine::Ref<engine::Button> chanceMaxSpeedBut;
  engine::Ref<ChanceGameSpeedMaxPlane> chanceGameSpeedMaxPlane;
  engine::Ref<engine::Button> PauseBtn;
  engine::Ref<engine::GameObject> PausePanel;
  engine::Ref<engine::Button> GameGoOnBtn;
  engine::Ref<engine::Button> ExitBtn;
  engine::Ref<engine::Button> SettingBtn;
  engine::Ref<engine::Text> nowIndexText;
  engine::Ref<engine::Image> bg;
  engine::Ref<engine::Image> rood;
  engine::Ref<engine::Image> geziBg;
  engine::Ref<engine::Image> starPointImage;
  engine::Ref<engine::Image> buffPoolBg;
  std::vector<const engine::Sprite*> spaceBg;
  // Developer buttons, shown only with the developer switch.
  engine::Ref<engine::Button> text_Over;
  engine::Ref<engine::Button> text_AddExp;
  engine::Ref<engine::Button> Text_KillMonster;
  engine::Ref<engine::Button> Text_ChanceGameSpeed;

  // Until the revive offer and the result panel are built, what was asked of them: how often
  // the revive was offered, and the waves passed of every lost run shown.
  int againLivingEnters = 0;
  std::vector<int> endPlanePassRounds;

  // The damage meter (paths below "ShakeParent/"): the rows in display order and by tower type.
  engine::Ref<engine::Transform> translateDataPar;
  std::vector<engine::Ref<TranslateItem>> translateItems;
  std::map<int, engine::Ref<TranslateItem>> translateItemDic;
  bool isRefing = false;
  // Quality frames (quality q is entry q - 1) and the three bar pictures; set in the template.
  std::vector<const engine::Sprite*> sprites;
  std::vector<const engine::Sprite*> barSprites;
  engine::Ref<engine::Button> translateBut;
  engine::Ref<engine::Button> closeTransPlane;
  engine::Ref<engine::GameObject> tranlateGame;
  engine::Ref<TranslateManger> translateManger;

  // The recipe book.
  engine::Ref<SynthesisStrategyManger> synthesisManger;
  engine::Ref<engine::Transform> sysPlanePar;
  engine::Ref<engine::Transform> lockSynSuccesPar;
  engine::Ref<engine::Transform> unlockSynSuccesPar;
  engine::Ref<engine::Button> openSynPlane;
  engine::Ref<engine::Transform> TujianEffect;

  void InitPanel() override;
  void EnterPanel() override;

  // Damage meter.
  void ShowTranslate(const std::string& iconName, int quality, int type);
  void ChaneValue(int type, int64_t hitValue);
  static int SortByValue(const TranslateItem& x, const TranslateItem& y);
  const engine::Sprite* GetSprite(int quality) const;
  const engine::Sprite* GetBarSprite(int index) const;
  void OpneTranlatePar();
  void CloseTranlatePar();
  // Finds the window and its buttons, adds or clears the meter.
  void InitTranslate();
  // Forgets the rows (their objects go too) and the totals.
  void ClearTranslate();

  // Recipe book.
  void SetSynthesis();
  void ShowSynDate();
  void SetGoData(engine::GameObject* go, const SynthesisItem& synthesisItem, bool unLock);
  void ShowHigtlightWithSynButton();
  void ShowSynPlane();
  void OpenSynPlane();
  void SendOpenHyBridData();
  // Subscribes the recipe button's highlight and binds the open button.
  void InitSynthesisButton();

  void GetPath();
  void GetLevlelItem(int playerChaneLevelIndex);
  // An endless run: the row of the highest cleared level, its waves back to back after one
  // build phase.
  void EnterPanelWithEndLess();
  void GetEndLessLevlelItem(int maxLevel);
  // The endless row for a highest cleared level: 4 and 5 give row 1, 6 and 7 row 2...
  static int EndLessRowId(int maxLevel);
  void ClearFowardMonster();
  void AddRound();
  void OnUpdate() override;

  MonsterPic* GetRandomMonster() const;
  MonsterPic* GetTheForeFrontMonster() const;
  MonsterPic* GetMonsterWithPos(int posIndex) const;
  MonsterPic* GetLastMonster() const;
  MonsterPic* GetQualityTwoMonster() const;
  MonsterPic* GetMonsterWithDivision(MonsterPic* monster, int v) const;

  void FinallyPointHit(int quality);
  void SetHp(int hp);
  // The revive offer (what its Enter does to the battle: the game is held).
  void AgainLivingEnter();
  // The run is lost: analytics, the game is held and the result panel shows the waves passed.
  void ShowEndPlane();
  void EnqueueHpTextCommend(int value, MonsterPic* monster);
  void EnqueueHpTextCommend(int value, MonsterPic* monster, int type);
  void CreatHitText();
  void AddExp(int exp);
  // The level text and the bar's fill.
  void SetExpImageWidth();
  // A picked buff: 9912 is 30 battle coins, any other id goes to the buff manager.
  void GetAbuff(int buffId);
  void HalfWayHaveAbuff(Buff* buff);
  // Rebuilds the strip of picked buffs.
  void UpdateBuffPoolUI();
  void ShowGeneralBuff(const Buff& buff);
  void GetCoin();
  // The pick-one-of-three panel is answered; a level-up that waited behind it is offered now.
  // True when a new choice opened.
  bool OfferWaitingLevelUp();

  void TheRoundIsOver();
  void ShowDargModelPanel();
  void ClearMonser();
  // The end point's hearts.
  int GetFinHp() const;
  // The answer yes to the exit question: the battle is left for the hub.
  void ExitBattle();
  // Seconds since the battle's start was stamped, 0 when no stamp can be read.
  static float SecondsSinceBattleStart();

  // The coin flight "Effect/GetCoin" from the screen's centre to the coin icon.
  engine::GameObject* CreatCoinEffect();
  void OnDestroy() override;

  // HUD.
  // Adds num (may be negative); refuses and offers the coins-for-video pop-up when the coins
  // would fall below 0.
  bool SetCoinNum(int num);
  // The locked third speed's button opens its video offer.
  void ClickChanceMaxSpeedBut();
  void OnClickMoneyAdd();
  void ClickGetSilverBtn();
  void ClickCloseBtn();
  void ChancefreeAdCouponsIcon(int count);
  void ChanceGameSpeed();
  void SetMaxSpeed(int value);
  void ClickPauseBtn();
  void ClickGameGoGonBtn();
  void ClickExitBtn();
  void ClickSettingBtn();
  void UpdateNowQueueNumUI();
  int GetMonseterIdnex() const { return nowMonserQueue; }
  // A sound effect by name, at speed 1.
  void PlayMusic(const std::string& path);
  // Straight back to the hub: nothing recorded, nothing granted.
  void BackToMainPlane();
  void ShowNormalSceneBg();
  void ShowActivitySceneBg(const std::string& Path);
  // The art set of a level's map: 1, 3, 5 or 7.
  static int SceneArtOf(int level);
  // The developer keys, once a frame.
  void Text();
  // Binds the HUD's buttons; the developer buttons show only with the developer switch.
  void TextButton();
  // Finds the HUD's objects below "ShakeParent/".
  void InitHud();

  bool isPasue() const;
  void SetIsPasue(bool value);

  // The current wave, or null before the first wave and past the last.
  MonsterQueue* CurrentQueue() const;

  // The panel registered as "DesertBattlePlane", or null.
  static DesertBattlePlane* Registered();

 private:
  engine::Routine WaitTwoMin();
  engine::Routine ShowIdex(engine::GameObject* go, bool isNeedFalse);
  void SortTranslate();
  std::shared_ptr<MonsterQueue> MakeWave(int sweepId, float hpRate);
  bool ReadLevelWaves(int level, std::vector<std::string>& sweeps, std::vector<std::string>& rates);
  void AddWaves(const std::vector<std::string>& sweeps, const std::vector<std::string>& rates);
  void QueueHpText(int value, MonsterPic* monster, bool typed, int type, std::string text);
  // Developer: the run ends as cleared; every monster of the wave is removed.
  void EndRunAsCleared();
  void KillCurrentWave();
  bool silverVideoOut_ = false;
  // Drops the numbers still waiting; they are never shown.
  void DropHitText();
  // A new icon of the strip for the buff.
  BuffPoolItem* MakePoolItem(const Buff& buff);
  // Opens the pick-one-of-three panel for one level-up.
  bool OpenBuffChoice();
  void HideBuffChoice();
  void BackToBuildPhase();
  // The build phase comes back: its view now, its next build phase after its own delay.
  void ReopenBuildPhase();
  // The level whose row the waves were built from (the previous one after the fallback).
  int wavesLevel_ = 0;
  // The wave whose end was acted on, so a wave that keeps reporting its end ends once.
  int roundOverWave_ = -1;
};
