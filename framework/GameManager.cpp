/*
 * Starts the game's managers in a fixed order on the root object and drives them through the
 * application callbacks. OnCreate makes pools, timers, factories and audio first, then hands over
 * to the GameController child, then prepares and migrates the save, and only after that builds the
 * UI and writes the records. A missing GameController or a refused backup write ends that sequence
 * early. Afterwards each frame advances the timers, pausing and resuming go to the SDK facade, and
 * quitting saves.
 */
#include "framework/GameManager.hpp"

#include "battle/towers/DuckQueueManger.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/ClassObjectManager.hpp"
#include "framework/FactoryManager.hpp"
#include "framework/GameController.hpp"
#include "framework/GameStatic.hpp"
#include "framework/GameTrace.hpp"
#include "framework/RedPointSystem.hpp"
#include "framework/Singleton.hpp"
#include "framework/TimerManager.hpp"
#include "framework/UIManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

GameManager* GameManager::Instance = nullptr;

GameManager::GameManager() : severTime(engine::World::Current().clock().LocalNow()) {}
GameManager::~GameManager() = default;

void GameManager::OnCreate() {
  engine::World& world = engine::World::Current();
  // Set before the other steps, so that code they call can already reach the root through
  // Instance.
  Instance = this;
  Singleton<ClassObjectManager>::Instance().Load();
  Singleton<TimerManager>::Instance().Load();
  nowLevel = 1;
  world.targetFrameRate = 60;
  world.DontDestroyOnLoad(&gameObject());
  factoryManager = std::make_unique<FactoryManager>();
  audioSourceManager = std::make_unique<AudioSourceManager>();
  GameTrace::Note("GameManager: pools, timers, factories and audio sources made");
  engine::Transform* controller = transform().Find("GameController");
  GameController* gc = controller ? controller->gameObject().GetComponent<GameController>() : nullptr;
  if (!gc) {
    engine::log::Error("the root has no child \"GameController\" with its component");
    return;
  }
  // Registered before Init, so that code reached from Init can find the controller.
  GameController::SetInstance(gc);
  gc->Init();
  try {
    GameStatic::TestSaveTowersData();
  } catch (const StartUpWriteRefused& e) {
    // Playing on would overwrite at the first save what the refused copy was to keep; the root
    // goes, so nothing reaches a manager that was only half made.
    engine::log::Error("start-up stops: {}", e.what());
    GameTrace::Note("start-up refused: a needed write failed");
    // Both statics are cleared before the object is destroyed, so no later lookup is handed the
    // root that is going away.
    GameController::SetInstance(nullptr);
    Instance = nullptr;
    gameObject().SetActive(false);
    world.Destroy(&gameObject());
    return;
  }
  // Has to follow TestSaveTowersData, because it reads the line-up and bench which that call may
  // fill or rebuild.
  GameStatic::VersionUpdateData();
  uiManager = std::make_unique<UIManager>();
  gameObject().AddComponent<DuckQueueManger>();
  gameObject().AddComponent<NewPlayerGuideManger>().Init();
  for (const char* root : {"Bag", "Battle", "Shop", "OnLine"}) RedPointSystem::Instance().AddBaseNode(root);
  DataManager* dm = DataManager::Instance();
  if (dm) {
    dm->buryingPointDate.GameShow = world.clock().LocalNow().ToGeneralString();
    dm->SaveData(true);
    GameTrace::Note("all six records saved");
  }
  Singleton<GameSDKManager>::Instance().GetSeverTime();
}

void GameManager::OnUpdate() { Singleton<TimerManager>::Instance().Update(); }

void GameManager::OnApplicationPause(bool paused) {
  // Going to the background is OnShow, coming back is OnHide.
  if (paused)
    Singleton<GameSDKManager>::Instance().OnShow();
  else
    Singleton<GameSDKManager>::Instance().OnHide();
}

void GameManager::OnApplicationQuit() {
  if (DataManager* dm = DataManager::Instance()) dm->SaveData(true);
}

void GameManager::OnDestroy() {
  // Another root may have taken over Instance in its own OnCreate; that pointer must survive this
  // one's end.
  if (Instance == this) Instance = nullptr;
}

void GameManager::SavleLoginDate() {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  BuryingPointDate& bp = dm->buryingPointDate;
  engine::DateTime now = engine::World::Current().clock().LocalNow();
  if (!bp.inGameTime || bp.inGameTime->empty()) {
    bp.inGameTime = now.ToGeneralString();
    bp.oneLoginTime = now.ToGeneralString();
    bp.loginCount = 1;
    bp.zhuCeCount = 1;
  } else {
    auto last = engine::DateTime::ParseGeneral(*bp.inGameTime);
    // Logins count once per calendar day: a second one on the same day neither reports nor saves.
    // A stamp that cannot be parsed counts as a new day.
    if (last && last->Date() == now.Date()) return;
    bp.loginCount += 1;
    auto first = bp.oneLoginTime ? engine::DateTime::ParseGeneral(*bp.oneLoginTime) : std::nullopt;
    // Whole days between the dates, ignoring the time of day: a first login on the 1st at 23:50
    // and now the 4th at 00:10 gives 3.
    if (first) bp.zhuCeCount = int(now.Date().TotalSecondsSince(first->Date()) / 86400.0);
    bp.inGameTime = now.ToGeneralString();
  }
  TDAnalyticsManager::instance().Total_Login_Days(bp.loginCount);
  TDAnalyticsManager::instance().Register_Days(bp.zhuCeCount);
  dm->SaveData(true);
}
