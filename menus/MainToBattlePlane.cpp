/*
 * Runs the battle tab: the player picks a level from three sliding pictures, sees its state,
 * record and unlocks, and starts the battle. GameManager's nowLevel is the selection shared by
 * these steps: InitPanel and EnterPanel put it on the frontier, the arrows move it, Slide rotates
 * the pictures to match, and UpdateUI redraws texts and buttons from it. LookOf judges a level
 * against the record's levelState. GameStar checks power and line-up, then passes EnterBattle to
 * the screen mask, and that opens the battle panels and takes the power. InitPanel must run first,
 * since it finds the objects the rest works on.
 */
#include "menus/MainToBattlePlane.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "board/TowerBuilder.hpp"
#include "board/DargModelPanel.hpp"
#include "data/DataManager.hpp"
#include "data/tables/CommaList.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/ui_rect.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/PanelTemplates.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "menus/NeedToConyiuePlanne.hpp"
#include "menus/MopUpPlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/TongZhiPlane.hpp"
#include "menus/MainToBagPlane.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

void Tip(std::string_view text) {
  if (TipManger::instance) TipManger::instance->AddTip(text);
}

// Without a GameManager the selection reads as level 1, and SetNowLevel drops what it is given.
int NowLevel() { return GameManager::Instance ? GameManager::Instance->nowLevel : 1; }
void SetNowLevel(int level) {
  if (GameManager::Instance) GameManager::Instance->nowLevel = level;
}

// Null when there is no DataManager; callers treat null as a level without a row.
const LevelExcelItem* LevelRow(int level) {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->levelExcelData.GetLevelExcelItem(level) : nullptr;
}

// Waves are the comma-separated entries of EachRate, so "a,b,c" gives 3. An empty string still
// counts as 1, and a missing row gives 0.
int WaveCount(int level) {
  const LevelExcelItem* row = LevelRow(level);
  if (!row) return 0;
  return int(std::count(row->EachRate.begin(), row->EachRate.end(), ',')) + 1;
}

// A missing child is logged by its path and returned as null, so the tab goes on without that
// part.
engine::Transform* FindChild(engine::Transform& under, const char* path) {
  engine::Transform* t = under.Find(path);
  if (!t) engine::log::Error("MainToBattlePlane: the battle tab has no \"{}\"", path);
  return t;
}

// Also null when the child exists but has no T; that case is not logged.
template <class T>
T* FindOn(engine::Transform& under, const char* path) {
  engine::Transform* t = FindChild(under, path);
  return t ? t->gameObject().GetComponent<T>() : nullptr;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool v) {
  if (go) go->SetActive(v);
}
// Given a component, this switches its whole game object, not just the component.
template <class T>
void SetActive(const engine::Ref<T>& c, bool v) {
  if (c) c->gameObject().SetActive(v);
}

}  // namespace

// Keyed by the level whose clearing brings the items. A level without an entry, such as 1, shows
// no unlock row. LevelItem::Init puts "NewPlanePicture/" before the icon paths and compares one of
// them by its exact text, so a changed path has to be changed there too.
std::map<int, std::vector<LevelUnLockItem>> MainToBattlePlane::LevelUnLockTable() {
  return {
      {2, {{"JuanChance/扫荡-animation_1", "扫荡"}, {"TwoerIcon/x1", "小龙虾"}}},
      {3, {{"SaoDang/组 26@1x", "上阵位"}, {"TwoerIcon/px1", "红衣大闸蟹"}}},
      {4, {{"SaoDang/转盘@1x", "每日挑战"}, {"SaoDang/组 26@1x", "上阵位"}}},
      {5, {{"TwoerIcon/h1", "夹心汉堡"}, {"TwoerIcon/j1", "飞天烤鸭"}}},
      {6, {{"TwoerIcon/rs1", "补气之王"}}},
      {7, {{"TwoerIcon/xc1", "香肠忍者"}}},
      {8, {{"TwoerIcon/xg1", "麒麟冰沙瓜"}}},
  };
}

// The row count also serves as the number of the last level, so the table's levels have to run
// from 1 without gaps.
int MainToBattlePlane::LevelCount() {
  DataManager* dm = DataManager::Instance();
  return dm ? int(dm->levelExcelData.itemDic.size()) : 0;
}

// With levelState 3, levels 1 to 3 are cleared, 4 is the frontier and 5 onwards are locked.
// Without a DataManager the state counts as 0, which makes level 1 the frontier.
MainToBattlePlane::LevelLook MainToBattlePlane::LookOf(int level) {
  DataManager* dm = DataManager::Instance();
  const int state = dm ? dm->playerData.levelState : 0;
  if (level > state + 1) return LevelLook::Locked;
  if (level == state + 1) return LevelLook::Frontier;
  return LevelLook::Cleared;
}

void MainToBattlePlane::InitPanel() {
  levelUnLockItems = LevelUnLockTable();
  engine::Transform& self = transform();
  levelUnLockItemsPar = FindChild(self, "levelUnLockItemsPar");
  // Where the hub is a sibling, the tab moves beneath it. The lookups below are relative to the
  // tab, so they work under either parent.
  if (engine::Transform* parent = self.parent())
    if (engine::Transform* hub = parent->Find("MainPlaneCopyWithQuillaroPlane(Clone)")) self.SetParent(hub, true);
  if (engine::Transform* m = FindChild(self, "Mask")) mask = &m->gameObject();
  using Self = MainToBattlePlane;
  openMopUpPlaneButton = FindOn<engine::Button>(self, "MopUpButton");
  mopUpPlane = FindOn<MopUpPlane>(self, "MopUpPlane");
  if (mopUpPlane) mopUpPlane->Init();
  if (openMopUpPlaneButton)
    openMopUpPlaneButton->onClick.AddListener([this] {
      PlayEffect("1按钮点击");
      if (mopUpPlane) mopUpPlane->ShowPlane();
    });
  BoxBtnsParent.clear();
  if (engine::Transform* boxes = FindChild(self, "BoxBtns"))
    for (engine::Transform* box : boxes->children()) BoxBtnsParent.emplace_back(box);
  start = FindOn<engine::Button>(self, "GameStarButton");
  but_right = FindOn<engine::Button>(self, "right");
  but_left = FindOn<engine::Button>(self, "left");
  toRankingButton = FindOn<engine::Button>(self, "ToRankingPlane");
  if (engine::Transform* t = FindChild(self, "right/RightRedPoint")) RightRedPoint = &t->gameObject();
  if (engine::Transform* t = FindChild(self, "left/LeftRedPoint")) LeftRedPoint = &t->gameObject();
  levelNameText = FindOn<engine::Text>(self, "Titlebg/Text (Legacy)");
  if (engine::Transform* t = FindChild(self, "Unlock")) Unlock = &t->gameObject();
  lockText = FindOn<engine::Text>(self, "Unlock/Text (Legacy)");
  jiLuText = FindOn<engine::Text>(self, "jiLu");

  images.clear();
  imageMovePos.clear();
  // The two lists stay in step: a missing picture still adds an empty reference and a zero
  // position. Index 0 is the left picture, 1 the middle and 2 the right. The positions are taken
  // here, before a slide can move anything, and remain the three resting places.
  for (int i = 1; i <= 3; ++i) {
    const std::string path = fmt::format("LevelImagePar/LevelImage{0}", i);
    engine::Image* image = FindOn<engine::Image>(self, path.c_str());
    images.emplace_back(image);
    imageMovePos.push_back(image ? image->transform().position() : engine::Vec3{});
  }

  // The selection has to be set before UpdateUI reads it. The sweep button is hidden in between,
  // and UpdateUI shows it again if the level allows a sweep.
  PlaceOnFrontier();
  SetActive(openMopUpPlaneButton, false);
  UpdateUI();

  if (start) {
    start->onClick.AddListener([this] { GameStar(); });
    // A separate listener, so the click is reported even when GameStar refuses the start.
    start->onClick.AddListener([] { TDAnalyticsManager::instance().UI_BattleStart_Click(); });
  }
  if (but_right) but_right->onClick.AddListener(this, &Self::ChanceLevelToRight);
  if (but_left) but_left->onClick.AddListener(this, &Self::ChanceLevelToLeft);
  BindSideButtons();

  // boxGiftpar is the row of tiles; its parent is the whole pop-up, and that is what moves to the
  // canvas.
  if (boxGiftpar)
    if (engine::Transform* popup = boxGiftpar->parent())
      if (engine::GameObject* canvas = engine::World::Current().Find("Canvas")) popup->SetParent(&canvas->transform(), true);

  if (TongZhiPlane* notices = tongZhiPlane.get()) notices->Init();
  if (NeedToConyiuePlanne* prompt = needToConyiuePlanne.get()) prompt->Init(this);

  // The flag is static, so building the tab again does not repeat the prompt. It is set even when
  // no saved run waits.
  if (!GameStatic::isShowingContiue) {
    GameStatic::isShowingContiue = true;
    DataManager* dm = DataManager::Instance();
    if (dm && dm->continueToChallengeDate.isNeedContine) ShowContinuePrompt();
  }

  DataManager* dm = DataManager::Instance();
  if (IsFirstStart()) {
    // A new player goes straight into level 1.
    engine::Ref<MainToBattlePlane> tab(this);
    // The short delay lets the rest of InitPanel finish before the battle starts. The callback
    // goes through the reference because the tab may be gone by then.
    Singleton<TimerManager>::Instance().CreateTimer(0.01f, [tab] {
      if (MainToBattlePlane* live = tab.get()) live->GameStar();
    });
  }

  chanceLevelSpeed = FindOn<engine::Button>(self, "chanceLevelSpeed");
  chanceLevelText = FindOn<engine::Image>(self, "chanceLevelSpeed/chanceLevelText");
  if (chanceLevelSpeed) chanceLevelSpeed->onClick.AddListener(this, &Self::ChanceLevelSpeed);
  // Needs chanceLevelText, which is looked up just above.
  ShowStoredStep();

  openOnLineButton = FindOn<engine::Button>(self, "OnlineButton");
  if (engine::Transform* t = FindChild(self, "OnlineButton/Red")) openOnLineRedImage = &t->gameObject();
  openOnLineRwaImage = FindOn<engine::Image>(self, "OnlineButton/grayImage");
  openCheckInButton = FindOn<engine::Button>(self, "CheckInButton");
  if (openOnLineButton) {
    openOnLineButton->onClick.AddListener([this] { OpenPanel("OnlineRewardsPlane"); });
    // Hidden until the first level is cleared.
    openOnLineButton->gameObject().SetActive(dm && dm->playerData.levelState > 0);
  }
  if (openCheckInButton) openCheckInButton->onClick.AddListener([this] { OpenPanel("DailyCheckInPlane"); });

  // OnDestroy removes this listener; otherwise a later raise would call into a destroyed tab.
  GameAction::ShowOnLinePlaneRed.Add(this, &Self::RefershRedPoint);
}

// A missing guide manager counts as not a first start, so the automatic jump into level 1 needs
// the guide present, at index 0, not finished, and no level cleared.
bool MainToBattlePlane::IsFirstStart() {
  DataManager* dm = DataManager::Instance();
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  return dm && guide && guide->guiteIndex == 0 && dm->playerData.levelState == 0 &&
         !dm->playerData.GuiteOver;
}

void MainToBattlePlane::OnDestroy() {
  GameAction::ShowOnLinePlaneRed.Remove(this, &MainToBattlePlane::RefershRedPoint);
  // The pop-ups moved under the canvas go with the tab; else each load of the main scene adds them again.
  engine::World& world = gameObject().world();
  if (engine::Transform* box = boxGiftpar.get(); box && box->parent()) world.Destroy(&box->parent()->gameObject());
  if (TongZhiPlane* notices = tongZhiPlane.get()) world.Destroy(&notices->gameObject());
}

void MainToBattlePlane::EnterPanel() {
  // Each entry returns to the frontier, so a level browsed to earlier is not kept.
  SetNowLevelImage();
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  Singleton<GameSDKManager>::Instance().ShowIntersAd("", nullptr, nullptr, nullptr);
}

void MainToBattlePlane::ExitPanel() { gameObject().SetActive(false); }

// A hidden tab stops the box animation, which would then never pay.
void MainToBattlePlane::OnDisable() { StopBoxOpening(); }

void MainToBattlePlane::OnUpdate() {
  // The chapter-3 unlock on a key, for testing the unlocks.
  if (DeveloperSwitch::on && engine::input::GetKeyDown(engine::KeyCode::G)) GameAction::LevelPasslockTower.Raise(3);
}

void MainToBattlePlane::ShowContinuePrompt() {
  if (NeedToConyiuePlanne* prompt = needToConyiuePlanne.get())
    prompt->Show();
  else
    engine::log::Error("MainToBattlePlane: the battle tab has no continue prompt; the saved run stays as saved");
}

// With byLockRule false, a locked level gets its normal picture and no overlay. Without a row the
// old sprite stays, while the overlay is still updated.
void MainToBattlePlane::ShowLevelOn(engine::Image* image, int level, bool byLockRule) {
  if (!image) return;
  const LevelExcelItem* row = LevelRow(level);
  const bool locked = byLockRule && LookOf(level) == LevelLook::Locked;
  if (row && GameManager::Instance)
    image->sprite = GameManager::Instance->GetSprite(locked ? row->IconPath + "_lock" : row->IconPath);
  if (engine::Transform* overlay = image->transform().Find("Image")) overlay->gameObject().SetActive(locked);
}

void MainToBattlePlane::PlaceOnFrontier() {
  DataManager* dm = DataManager::Instance();
  const int n = LevelCount();
  const int state = dm ? dm->playerData.levelState : 0;
  // The first uncleared level, capped at the last one: with 8 levels, state 3 selects 4 and state
  // 8 selects 8.
  const int level = state >= n ? n : state + 1;
  SetNowLevel(level);
  if (images.size() < 3) return;
  ShowLevelOn(images[1].get(), level, true);
  // At either end there is no neighbour to draw, so that picture keeps what it had; UpdateUI hides
  // the arrow leading to it.
  if (level != 1) ShowLevelOn(images[0].get(), level - 1, true);
  if (level < n) ShowLevelOn(images[2].get(), level + 1, true);
}

void MainToBattlePlane::SetNowLevelImage() {
  PlaceOnFrontier();
  UpdateUI();
}

void MainToBattlePlane::UpdateUI() {
  const int level = NowLevel();
  const int n = LevelCount();
  const LevelExcelItem* row = LevelRow(level);
  if (levelNameText && row) levelNameText->text = row->Name;
  ButtowShow();
  SetActive(but_left, level != 1);
  SetActive(but_right, level != n);
  DataManager* dm = DataManager::Instance();
  const int state = dm ? dm->playerData.levelState : 0;
  // A sweep needs a cleared level and at least two cleared in total. With state 1 the button is
  // hidden even on level 1; with state 3 it shows on levels 1 to 3 but not on 4.
  SetActive(openMopUpPlaneButton, level <= state && state >= 2);
  ShowSweepReward();
  ShowSweepRedPoint();
  ShowUnlockGood();
}

// A locked level swaps the start button for the lock hint and returns early. Otherwise the record
// line depends on whether the level is the frontier or already cleared.
void MainToBattlePlane::ButtowShow() {
  const int level = NowLevel();
  const LevelLook look = LookOf(level);
  const bool locked = look == LevelLook::Locked;
  SetActive(Unlock, locked);
  SetActive(lockText, locked);
  SetActive(start, !locked);
  if (locked) {
    // Names the level directly before this one, the last that must be cleared: level 6 asks for 5,
    // even if 4 is still open too.
    if (lockText) lockText->text = fmt::format("通关第{0}章节解锁", level - 1);
    if (jiLuText) jiLuText->text = "未解锁";
    return;
  }
  if (!jiLuText) return;
  if (look == LevelLook::Frontier) {
    DataManager* dm = DataManager::Instance();
    // The record holds a single round number, so it is shown for the frontier level alone. A
    // record of 7 on a level with 20 waves reads 7/20.
    jiLuText->text = fmt::format("最高记录：{0}/{1}", dm ? dm->playerData.LevelRoundNum : 0, WaveCount(level));
  } else {
    jiLuText->text = "已通关";
  }
}

void MainToBattlePlane::ChanceLevelToRight() {
  PlayEffect("1按钮点击");
  const int n = LevelCount();
  // The sound has already played, so a refused tap is still heard. A running slide or box opening
  // blocks the change, because Slide reorders the pictures when it ends.
  if (NowLevel() == n || isMoveing || boxIsOpening) return;
  // Slide switches the mask off again, on its early exit as well as at its end.
  SetActive(mask, true);
  TDAnalyticsManager::instance().UI_R_LevelSwitch_Click();
  // The step is cut off at the last level: from 7 of 8, a step of 5 lands on 8.
  SetNowLevel(std::min(NowLevel() + levelChanceValue, n));
  // The arriving picture was drawn as the direct neighbour. With a step of 5 from level 2 it still
  // shows 3 and has to become 7 before it slides in.
  if (images.size() == 3) ShowLevelOn(images[2].get(), NowLevel(), true);
  StartRoutine(Slide(true));
}

void MainToBattlePlane::ChanceLevelToLeft() {
  PlayEffect("2所有返回或关闭按钮");
  if (NowLevel() == 1 || isMoveing || boxIsOpening) return;
  SetActive(mask, true);
  TDAnalyticsManager::instance().UI_L_LevelSwitch_Click();
  // Cut off at level 1: from 3, a step of 5 lands on 1.
  SetNowLevel(std::max(NowLevel() - levelChanceValue, 1));
  if (images.size() == 3) ShowLevelOn(images[0].get(), NowLevel(), true);
  StartRoutine(Slide(false));
}

// Moves the middle picture out and a side picture in, then brings the third round to the side that
// became free. The selection is already the new level when this starts.
engine::Routine MainToBattlePlane::Slide(bool right) {
  isMoveing = true;
  if (images.size() != 3 || imageMovePos.size() != 3) {
    isMoveing = false;
    SetActive(mask, false);
    co_return;
  }
  engine::Ref<engine::Image> leaving = images[1];
  engine::Ref<engine::Image> arriving = right ? images[2] : images[0];
  const engine::Vec3 middle = imageMovePos[1];
  const engine::Vec3 leaveTo = right ? imageMovePos[0] : imageMovePos[2];
  const engine::Vec3 arriveFrom = right ? imageMovePos[2] : imageMovePos[0];
  float t = 0;
  while (t <= 1) {
    // The factor 4 makes the slide last about a quarter of a second, whatever the frame rate.
    t += engine::World::Current().time().deltaTime * 4;
    const float c = std::clamp(t, 0.0f, 1.0f);
    if (engine::Image* l = leaving.get()) {
      l->transform().SetPosition(engine::Lerp(middle, leaveTo, c));
      l->transform().SetLocalScale(engine::Vec3::one() * (1 - t));
    }
    if (engine::Image* a = arriving.get()) {
      a->transform().SetPosition(engine::Lerp(arriveFrom, middle, c));
      a->transform().SetLocalScale(engine::Vec3::one() * t);
    }
    co_await engine::WaitEndOfFrame{};
  }
  const int level = NowLevel();
  if (right) {
    engine::Ref<engine::Image> old0 = images[0];
    if (engine::Image* jumper = old0.get()) jumper->transform().SetPosition(imageMovePos[2]);
    // The picture that jumped to the far right becomes the next neighbour; on the last level there
    // is none to draw.
    if (level != LevelCount()) ShowLevelOn(old0.get(), level + 1, true);
    // Restores the order left, middle, right, so index 1 is the selected level again. After a step
    // of several levels the left picture still shows the level just left; ChanceLevelToLeft
    // redraws it before using it.
    images = {images[1], images[2], old0};
  } else {
    engine::Ref<engine::Image> old2 = images[2];
    if (engine::Image* jumper = old2.get()) jumper->transform().SetPosition(imageMovePos[0]);
    if (level != 1) ShowLevelOn(old2.get(), level - 1, true);
    images = {old2, images[0], images[1]};
  }
  isMoveing = false;
  SetActive(mask, false);
  // Texts and arrows change only now, once the new picture has arrived.
  UpdateUI();
}

void MainToBattlePlane::ChanceLevelSpeed() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  int& stored = dm->playerData.levelChanceValue;
  // The stored value cycles 0, 5, 10 and back to 0, since 15 is over the limit.
  stored += 5;
  if (stored > 10) stored = 0;
  // Not saved here: the value reaches the store with the next save.
  ShowStoredStep();
}

// Translates the stored value into the step the arrows use. 5 and 10 are taken as they are; 0 or
// anything else means a step of 1 and the first picture.
void MainToBattlePlane::ShowStoredStep() {
  DataManager* dm = DataManager::Instance();
  const int stored = dm ? dm->playerData.levelChanceValue : 0;
  size_t picture = 0;
  if (stored == 5) {
    levelChanceValue = 5;
    picture = 1;
  } else if (stored == 10) {
    levelChanceValue = 10;
    picture = 2;
  } else {
    levelChanceValue = 1;
  }
  if (chanceLevelText && picture < sprites.size()) chanceLevelText->sprite = sprites[picture];
}

// The animated child and the grey picture are shown in turn: true shows the first, false the
// second.
void MainToBattlePlane::ShowButtonAnim(bool v) {
  if (!openCheckInButton) return;
  if (engine::Transform* spine = openCheckInButton->transform().Find("Spine")) spine->gameObject().SetActive(v);
  if (engine::Transform* gray = openCheckInButton->transform().Find("grayImage")) gray->gameObject().SetActive(!v);
}

void MainToBattlePlane::HideCeBianLan() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  dm->playerData.isHideCBL = true;
  dm->SaveData(true);
}

// Above zero shows the red point, exactly zero the grey picture, and a negative number neither.
void MainToBattlePlane::RefershRedPoint(int num) {
  SetActive(openOnLineRedImage, num > 0);
  SetActive(openOnLineRwaImage, num == 0);
}

void MainToBattlePlane::OpenPanel(const char* name) { EnterBuiltPanel(mUIFacade, name); }

void MainToBattlePlane::BindSideButtons() {
  // Pairs a button member with the panel it opens, so one loop binds them. Two buttons share a
  // panel, and a button that is not set is skipped.
  struct Side {
    engine::Ref<engine::Button> MainToBattlePlane::*button;
    const char* name;
  };
  const Side sides[] = {{&MainToBattlePlane::ceBianLanGuangGao, "CeBianlanGuangGaoPlane"},
                        {&MainToBattlePlane::CreatBtn_DouYin, "CreateShortCutPanel"},
                        {&MainToBattlePlane::CreatBtn_Wx, "CreateShortCutPanel"},
                        {&MainToBattlePlane::MoreGameBtn, "MoreGamePanel"}};
  for (const Side& s : sides)
    if (engine::Button* b = (this->*s.button).get()) {
      // The lambda keeps this pointer instead of the table entry: the table is gone when the
      // button is clicked, while the string literal lives on.
      const char* name = s.name;
      b->onClick.AddListener([this, name] { OpenPanel(name); });
    }
  if (ShareBtn_Wx)
    ShareBtn_Wx->onClick.AddListener([this] {
      DataManager* dm = DataManager::Instance();
      // Until FirstShared is set, the button opens the sharing panel; afterwards it shares
      // directly and ignores the result.
      if (dm && !dm->playerData.FirstShared) {
        OpenPanel("ShareFriendsPanel");
        return;
      }
      Singleton<GameSDKManager>::Instance().ShareAppMessage([](bool) {});
    });
  if (SettingBtn)
    SettingBtn->onClick.AddListener([this] {
      OpenPanel("SettingPanel");
      TDAnalyticsManager::instance().UI_BattleMain_Setting_Open();
    });
}

// Hides the row and removes the old cells first, so a level with nothing to announce leaves it
// empty and hidden. It comes back only for an uncleared level that has an entry.
void MainToBattlePlane::ShowUnlockGood() {
  engine::Transform* par = levelUnLockItemsPar.get();
  engine::Transform* frame = transform().Find("Image (1)");
  if (par) par->gameObject().SetActive(false);
  if (frame) frame->gameObject().SetActive(false);
  if (!par) return;
  for (engine::Transform* cell : par->children()) cell->gameObject().world().Destroy(&cell->gameObject());
  DataManager* dm = DataManager::Instance();
  const int level = NowLevel();
  auto entry = levelUnLockItems.find(level);
  if (!dm || dm->playerData.levelState >= level || entry == levelUnLockItems.end()) return;
  par->gameObject().SetActive(true);
  if (frame) frame->gameObject().SetActive(true);
  GameManager* gm = GameManager::Instance;
  if (!gm) return;
  const int count = int(entry->second.size());
  for (int i = 0; i < count; ++i) {
    engine::GameObject* cell = gm->GetGameObjectResource(FactoryType::GameFactory, "UIPrefabs/LevelItem", par);
    if (!cell) continue;
    // The component is added when the prefab does not bring one.
    LevelItem* item = cell->GetComponent<LevelItem>();
    if (!item) item = &cell->AddComponent<LevelItem>();
    item->Init(entry->second[size_t(i)], count, i);
  }
}

// Centres the cells around 0. Three cells take -1, 0 and 1 times the space; two take -0.5 and 0.5;
// four take -1.5, -0.5, 0.5 and 1.5.
float LevelItem::CellX(float space, int count, int i) {
  if (count % 2 == 1) return space * float(i - count / 2);
  return space * (float(i) + 1 - (float(count) * 0.5f + 0.5f));
}

void LevelItem::Init(const LevelUnLockItem& levelUnLockItem, int count, int i) {
  engine::Transform& self = transform();
  if (engine::Transform* t = self.Find("Image")) icon = t->gameObject().GetComponent<engine::Image>();
  if (engine::Transform* t = self.Find("des")) des = t->gameObject().GetComponent<engine::Text>();
  if (icon) {
    GameManager* gm = GameManager::Instance;
    icon->sprite = gm ? gm->GetSprite("NewPlanePicture/" + levelUnLockItem.icon) : nullptr;
    // The sweep's picture is drawn larger than the others.
    const bool sweep = levelUnLockItem.icon == "JuanChance/扫荡-animation_1";
    icon->transform().SetLocalScale(sweep ? engine::Vec3{0.35f, 0.35f, 0.35f} : engine::Vec3{0.2f, 0.2f, 0});
  }
  if (des) des->text = levelUnLockItem.name;
  if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({CellX(space, count, i), -44});
}

// Fills the gift pop-up with fresh tiles and places its row by the given rectangle. Without the
// row or the rectangle nothing changes.
void MainToBattlePlane::ShowYuLanGift(int gold, int dimid, int green, int bule, int pur, engine::RectTransform* rect) {
  engine::Transform* row = boxGiftpar.get();
  if (!row || !rect) return;
  if (engine::Transform* popup = row->parent()) {
    popup->gameObject().SetActive(true);
    popup->SetAsLastSibling();
  }
  for (engine::Transform* tile : row->children()) tile->gameObject().world().Destroy(&tile->gameObject());
  const engine::Vec3 at = rect->transform().position();
  // The row goes 100 below the upper edge of a rectangle whose position is its centre: with a
  // height of 300 that is 150 - 100 = 50 above the centre. The row keeps its own depth.
  row->SetPosition({at.x, at.y + rect->rect().height / 2 - 100, row->position().z});
  const std::pair<int, const char*> tiles[] = {{gold, "NewPlanePicture/GiftSprite/icon_gold"},
                                               {dimid, "NewPlanePicture/GiftSprite/icon_demond"},
                                               {green, "NewPlanePicture/GiftSprite/img_gift_b@1x"},
                                               {bule, "NewPlanePicture/GiftSprite/img_gift_g@1x"},
                                               {pur, "NewPlanePicture/GiftSprite/img_gift_p@1x"}};
  // An amount of zero gets no tile.
  for (const auto& [value, picture] : tiles)
    if (value != 0) CreatGame(picture, value);
}

void MainToBattlePlane::CreatGame(const std::string& v, int gold) {
  GameManager* gm = GameManager::Instance;
  engine::GameObject* tile = gm ? gm->GetGameObjectResource(FactoryType::GameFactory, "LookGiftItem", boxGiftpar.get())
                                : nullptr;
  // The tile must have the picture as child 0 and the amount as child 1.
  if (!tile || tile->transform().childCount() < 2) return;
  if (auto* image = tile->transform().GetChild(0)->gameObject().GetComponent<engine::Image>()) {
    image->sprite = gm->GetSprite(v);
    image->transform().SetLocalScale(engine::Vec3::one());
  }
  if (auto* text = tile->transform().GetChild(1)->gameObject().GetComponent<engine::Text>())
    text->text = fmt::format("+{0}", gold);
}

// Checks and reports, but takes no power, so a refused start costs nothing. True means the start
// was accepted; the battle itself may open later, when the mask runs the callback.
bool MainToBattlePlane::GameStar() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return false;
  PlayerData& p = dm->playerData;
  // Exactly kPowerCost is enough.
  if (p.power - kPowerCost < 0) {
    Tip("体力不足");
    return false;
  }
  if (!MainToBagPlane::LineUpComplete(dm->bagData)) {
    Tip("装备有未上阵位");
    return false;
  }
  const int level = NowLevel();
  BuryingPointDate& bp = dm->buryingPointDate;
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  if (!bp.joinInAllCount) bp.joinInAllCount.emplace();
  // A level not yet counted starts at 0, so its first start reports 1.
  int& joins = (*bp.joinInAllCount)[level];
  joins += 1;
  td.Level_Total_In_Count(level, joins);
  if (bp.isStarjiSuan) {
    // The last battle was won on the newest cleared level. With lastLevel 4 and levelState 4,
    // choosing 5 reports 1 and choosing 3 reports 0. Other outcomes go to the retry report, which
    // gets 1 when the same level is chosen again.
    if (bp.isSucess && bp.lastLevel == p.levelState) {
      td.Level_Success_NextLevel(level == bp.lastLevel + 1 ? 1 : 0, "");
    } else {
      int fails = 0;
      if (bp.levelFailCount)
        if (auto f = bp.levelFailCount->find(level); f != bp.levelFailCount->end()) fails = f->second;
      td.Level_Retry(level == bp.lastLevel ? 1 : 0, bp.lastFailMonsterIndex, fails);
    }
  }
  // The mask may call back after the tab is gone, so the callback holds a reference and checks it.
  engine::Ref<MainToBattlePlane> tab(this);
  auto enter = [tab] {
    if (MainToBattlePlane* live = tab.get()) live->EnterBattle();
  };
  if (mUIFacade)
    mUIFacade->ActiveShowMask(enter);
  else
    enter();
  return true;
}

void MainToBattlePlane::EnterBattle() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  if (NewPlayerGuideManger::instance) NewPlayerGuideManger::instance->HideOtherAction();
  // Drops the previous battle's towers before the battle panels are entered.
  if (GameController* gc = GameController::Instance)
    if (gc->towerBuilder) gc->towerBuilder->allTower.clear();
  const engine::DateTime now = engine::World::Current().clock().LocalNow();
  dm->buryingPointDate.starBattleTime = now.ToGeneralString();
  const int level = NowLevel();
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  // Packs day, hour and minute into one number: the 7th at 14:05 gives 70000 + 1400 + 5 = 71405.
  td.Battle_Start_Scene(level, float(now.Day() * 10000 + now.Hour() * 100 + now.Minute()));
  GameSDKManager& sdk = Singleton<GameSDKManager>::Instance();
  sdk.RefLevelAdCount();
  GameStatic::SetBattlPool();
  if (mUIFacade) {
    if (IBasePanel* battle = mUIFacade->GetPanel("DesertBattlePlane")) battle->EnterPanel();
    if (IBasePanel* build = mUIFacade->GetPanel("DargModelPanel")) build->EnterPanel();
    // The same panel again by its own type, because SetLevelImage is called on DargModelPanel, not
    // through the base interface.
    if (DargModelPanel* build = mUIFacade->GetPanel<DargModelPanel>("DargModelPanel")) build->SetLevelImage();
  }
  PlayerData& p = dm->playerData;
  p.power -= kPowerCost;
  td.PowerConsume(kPowerCost);
  // GameStar checked the power before the mask ran; should it have dropped since, it stops at
  // zero.
  if (p.power < 0) p.power = 0;
  // The hub is updated after the power is taken, so it can show the new amount. The direct save
  // here runs only when there is no hub.
  if (IBasePanel* hub = mUIFacade ? mUIFacade->GetPanel("MainPlaneCopyWithQuillaroPlane") : nullptr)
    hub->UpdatePanel();
  else
    dm->SaveData(true);
  GameStatic::TowersItemShowDes.clear();
  GameStatic::TowersItemShowVedio.clear();
  sdk.ShowIntersAd("", nullptr, nullptr, nullptr);
}
