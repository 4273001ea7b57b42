/*
 * Brings a World from nothing to its loaded start scene. Boot clears static state, registers
 * buffs, templates, clips and scenes, and then loads the start scene, whose builder wires the
 * managers, canvases and audio together by hand. The order matters because the builder fetches
 * clips that RegisterResources must already have registered. The scene functions given to
 * RegisterScene are callbacks that build a scene's objects in code.
 */
#include "boot/GameBoot.hpp"

#include "battle/BattleTemplates.hpp"
#include "battle/buffs/tower/InnateTowerBuffs.hpp"
#include "battle/buffs/tower/PickedTowerBuffs.hpp"
#include "battle/screen/GameEndPlane.hpp"
#include "battle/screen/ThreeChancePlane.hpp"
#include "battle/towers/DuckQueueManger.hpp"
#include "board/BattleTowerDetailPlane.hpp"
#include "board/DargModelPanel.hpp"
#include "battle/buffs/debuffs/Slows.hpp"
#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/SynthesisTips.hpp"
#include "board/TowerPieceTemplates.hpp"
#include "board/VideoPanel.hpp"
#include "data/DataManager.hpp"
#include "devtests/CTUtils.hpp"
#include "devtests/DevTestScenes.hpp"
#include "engine/audio.hpp"
#include "engine/resources.hpp"
#include "engine/ui_camera.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
#include "framework/CanvasDontDestoryOnLoad.hpp"
#include "framework/ClassObjectManager.hpp"
#include "framework/GameAction.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameStatic.hpp"
#include "framework/GameTrace.hpp"
#include "framework/LegacyPanels.hpp"
#include "framework/PanelTemplates.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "framework/StartLoadPanel.hpp"
#include "framework/TimerManager.hpp"
#include "framework/TipManger.hpp"
#include "menus/DailyCheckInPlane.hpp"
#include "menus/MainPlaneCopyWithQuillaroPlane.hpp"
#include "menus/MainToActivityPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/MoreGamePanel.hpp"
#include "menus/MainToShopPlane.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "menus/NormalPopPanel.hpp"
#include "menus/OnlineRewardsPlane.hpp"
#include "menus/PowerPanel.hpp"
#include "menus/MainToBagPlane.hpp"
#include "menus/SettingPanel.hpp"
#include "menus/SidePanels.hpp"
#include "menus/TongZhiPlane.hpp"
#include "menus/TowerDetailenInfoPlane.hpp"
#include "platform/CommonTool.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/HttpApi.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "platform/sdk/ToastGUI.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace game {

// The list is built on the first call and shared afterwards. RegisterResources and BuildStartScene
// both walk it, so a name added here is registered and also handed to the GameController.
const std::vector<const char*>& MusicClipNames() {
  static const std::vector<const char*> names = {"4局外背景音乐", "3局内战斗背景音乐"};
  return names;
}

// Works like MusicClipNames, for the effects. The strings are also lookup names: the edit mode's
// confirm plays "1按钮点击" by this exact spelling, so renaming an entry means changing its callers
// too.
const std::vector<const char*>& EffectClipNames() {
  static const std::vector<const char*> names = {
      "1按钮点击",          "2所有返回或关闭按钮", "5开战声音1",         "6-1装备爆炸攻击音效",
      "7金币掉落",          "8装备升级、合成音效", "9守卫装备掉血声音", "11游戏失败、结算",
      "12战斗外所有获得金币音效", "13战斗外所有获得钻石音效", "14商城盲盒打开音效", "Boss来袭",
      "导弹爆炸",           "激光发射",            "弹出三选界面声音1", "装备上阵场景音效",
      "装备上阵场景音效1",  "装备上阵场景音效2",   "选取装备放到格子中", "选取装备未放下",
      "10战斗胜利"};
  return names;
}

// Fills the resource table that scene builders and panels draw from. A later registration under
// the same name replaces an earlier one, so moving a line can change which template is used. No
// scene object is created here.
void RegisterResources(engine::World& world) {
  engine::Resources& res = world.resources();
  // First, so that a panel's own template replaces its minimal one.
  RegisterUiTemplates(res);
  Korvane::RegisterSdkResources(res);
  RegisterMainHubTemplate(res);
  RegisterPowerPanelTemplate(res);
  RegisterNormalPopPanelTemplate(res);
  RegisterNewPlayGuideTemplate(res);
  RegisterMainToBattlePlaneTemplate(res);
  RegisterMainToBagPlaneTemplate(res);
  RegisterTowerDetailenInfoPlaneTemplate(res);
  RegisterMainToShopPlaneTemplate(res);
  RegisterGameEndPlaneTemplate(res);
  RegisterSettingPanelTemplate(res);
  RegisterSidePanelTemplates(res);
  RegisterLegacyPanelTemplates(res);
  RegisterOnlineRewardsPlaneTemplate(res);
  RegisterDailyCheckInPlaneTemplate(res);
  RegisterMainToActivityPlaneTemplate(res);
  RegisterMoreGamePanelTemplate(res);
  // The "AudioSource/" prefix must match the one in BuildStartScene; the name "4局外背景音乐", for
  // instance, is both registered and loaded as "AudioSource/4局外背景音乐".
  for (const char* n : MusicClipNames()) res.RegisterClip(std::string("AudioSource/") + n, 60.0f);
  for (const char* n : EffectClipNames()) res.RegisterClip(std::string("AudioSource/") + n, 1.0f);
  // These two clips are outside the name lists, so they can be loaded by path but are not put into
  // the GameController's clip lists.
  res.RegisterClip("AudioSource/6普通装备普攻音效", 0.5f);
  res.RegisterClip("AudioSource/Main/Paging", 0.3f);
  RegisterBattleTemplates(res);
  RegisterThreeChancePlaneTemplates(res);
  RegisterSeatBoardTemplates(res);
  RegisterTowerPieceTemplates(res);
  RegisterVideoPanelTemplate(res);
  RegisterDargModelPanelTemplate(res);
  RegisterBattleTowerDetailTemplate(res);
  RegisterSynthesisTemplates(res);
}

namespace {

// Creates the objects the game starts with and connects them through direct pointers. DataManager
// comes first, the manager root is filled and then switched off, and the loading panel comes last
// because it needs the finished GameManager.
void BuildStartScene(engine::World& w) {
  engine::Resources& res = w.resources();
  w.CreateObject("DataManager").AddComponent<DataManager>();

  // Both canvases carry CanvasDontDestoryOnLoad, while the StartCanvas further down does not.
  engine::GameObject& canvas = w.CreateObject("Canvas");
  canvas.AddComponent<CanvasDontDestoryOnLoad>();
  canvas.AddComponent<engine::Canvas>();

  engine::GameObject& tipCanvas = w.CreateObject("TipCanvas");
  tipCanvas.AddComponent<CanvasDontDestoryOnLoad>();
  // Tips and their pop-ups are drawn above the panels and the mask.
  tipCanvas.AddComponent<engine::Canvas>().sortingOrder = 10;
  engine::GameObject& pos = w.CreateObject("pos", &tipCanvas.transform());
  // This holder sits 300 units above its parent's origin.
  pos.transform().SetLocalPosition({0, 300, 0});
  w.CreateObject("synPar", &tipCanvas.transform());
  // The recipe book and the hybrid's detail stretch their backdrops over these holders, which
  // therefore cover the screen.
  for (const char* n : {"TuJianPar", "sysDeilnfoPlane"}) engine::RectOf(w.CreateObject(n, &tipCanvas.transform())).Stretch();

  engine::GameObject& eventSystem = w.CreateObject("EventSystem");
  // The dispatcher is marked to outlive scene loads, as the GameManager keeps a pointer to it.
  w.DontDestroyOnLoad(&eventSystem);
  engine::EventSystem& dispatcher = eventSystem.AddComponent<engine::EventSystem>();

  // The root starts inactive; the data-ready callback brings it to life.
  engine::GameObject& root = w.CreateObject("GameManager");
  for (int i = 0; i < 3; ++i) root.AddComponent<engine::AudioSource>();
  // The component is held by reference so that its listener and dispatcher can be set here; the
  // three audio sources are already on the root by then.
  GameManager& gm = root.AddComponent<GameManager>();
  gm.audioListener = &root.AddComponent<engine::AudioListener>();
  gm.eventSystem = &dispatcher;
  engine::GameObject& controllerObject = w.CreateObject("GameController", &root.transform());
  GameController& gc = controllerObject.AddComponent<GameController>();
  gc.gameSpeed = 1;
  // The clips are pushed in list order, so the positions in audioClips and audioMusics follow the
  // two name lists. An entry inserted in the middle shifts the ones after it.
  for (const char* n : EffectClipNames()) gc.audioClips.push_back(res.LoadClip(std::string("AudioSource/") + n));
  for (const char* n : MusicClipNames()) gc.audioMusics.push_back(res.LoadClip(std::string("AudioSource/") + n));
  engine::GameObject& effectPool = w.CreateObject("EffectPool", &root.transform());
  // The pool is a child of the manager root, so it is switched on and off together with it.
  gc.EffectPool = &effectPool.transform();
  // Switching off comes after the children and pointers are set up, so the whole tree below the
  // root becomes inactive in one step and is complete when it is brought to life.
  root.SetActive(false);

  engine::GameObject& startCanvas = w.CreateObject("StartCanvas");
  engine::GameObject& loading = w.CreateObject("StartLoadPanel", &startCanvas.transform());
  // The panel gets the manager's address directly, which works even while the manager's object is
  // inactive.
  loading.AddComponent<StartLoadPanel>().gameManager = &gm;
}

// The scene is built with just a camera; whatever else appears in it has to come from objects that
// outlive the load or are created later.
void BuildMainScene(engine::World& w) {
  // World units are screen pixels: the camera sees the whole screen, centred on it.
  engine::GameObject& camera = w.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  engine::Screen& screen = engine::Screen::Of(w);
  // An orthographic size is half the visible height. On a screen 1920 pixels high it is 960, and
  // with the camera centred at 960 the view runs from 0 to 1920, one unit per pixel.
  camera.AddComponent<engine::Camera>().orthographicSize = float(screen.height()) / 2;
  camera.transform().SetPosition({screen.center().x, screen.center().y, -10});
}

}  // namespace

// Registering ties an id and a name to a builder; the builder itself runs when that scene is
// loaded.
void RegisterScenes(engine::World& world) {
  world.RegisterScene(kStartScene, "StartScene", BuildStartScene);
  world.RegisterScene(kMainScene, "MainScene", BuildMainScene);
  RegisterSideScenes(world);
}

// Static state outlives a World, so without this a second Boot in the same process would start
// with instances and event handlers of the previous one. A class that gains static state needs its
// reset added here.
void ResetStatics() {
  GameManager::ResetStatics();
  GameController::ResetStatics();
  DataManager::ResetStatics();
  TipManger::ResetStatics();
  DuckQueueManger::ResetStatics();
  NewPlayerGuideManger::ResetStatics();
  TongZhiPlane::ResetStatics();
  RedPointSystem::ResetStatics();
  GameStatic::ResetStatics();
  DragEvent::ResetStatics();
  GameTrace::ResetStatics();
  TDAnalyticsManager::ResetStatics();
  HttpApi::ResetStatics();
  CommonTool::ResetStatics();
  // Drops the event subscriptions, which may still name components of an earlier World.
  GameAction::ResetAll();
  Singleton<GameSDKManager>::ResetStatics();
  Korvane::KorvaneSdk::ResetStatics();
  Singleton<TimerManager>::ResetStatics();
  Singleton<ClassObjectManager>::ResetStatics();
  CTUtils::ResetStatics();
}

// Resetting comes first so that it cannot wipe out what the following lines register. Loading the
// start scene comes last, because its builder needs both the registered scene and the registered
// clips.
void Boot(engine::World& world) {
  ResetStatics();
  RegisterPickedTowerBuffs();
  RegisterInnateTowerBuffs();
  // The slow debuff's cap grows with the candied-haws pieces on the build phase's board.
  SpeedLower::GetBinJiLinCount = [] {
    // The panel is looked up on each call rather than captured, because it may not exist yet or
    // may have been replaced; without one the count is 0.
    DargModelPanel* panel = DargModelPanel::Registered();
    return panel ? panel->GetBinJiLinCount() : 0;
  };
  RegisterResources(world);
  RegisterScenes(world);
  devtests::Register(world);
  world.LoadSceneNow(kStartScene);
}

}  // namespace game

