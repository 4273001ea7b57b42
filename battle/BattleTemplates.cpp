#include "battle/BattleTemplates.hpp"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/Bullect.hpp"
#include "battle/HybridizeTowerPeosonalProperty.hpp"
#include "battle/MonsterPic.hpp"
#include "battle/Tower.hpp"
#include "battle/TowerPersonalProperty.hpp"
#include "board/DesertBattlePlane.hpp"
#include "engine/animator.hpp"
#include "engine/physics2d.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace {

constexpr const char* kGame = "Prefabs/GamePrefabs/";

struct TowerKind {
  const char* prefabPath;
  int type;
  int firstLevel;
  int lastLevel;
  bool hybrid;
};

// One template per tower kind and piece level, as the battle-tower rows name them.
const std::vector<TowerKind>& TowerKinds() {
  static const std::vector<TowerKind> kinds = {
      {"ZongZi", 1, 1, 4, false},       {"BaoZi", 2, 1, 4, false},
      {"XueGao", 3, 1, 4, false},       {"XiaoLongXia", 4, 1, 4, false},
      {"TangHuLu", 5, 1, 4, false},     {"KaoYa", 6, 1, 4, false},
      {"YuMi", 7, 1, 4, false},         {"KaoYu", 8, 1, 4, false},
      {"HanBao", 9, 1, 4, false},       {"DaZhaXie", 10, 1, 4, false},
      {"XiangChang", 11, 1, 4, false},  {"RenShen", 12, 1, 4, false},
      {"XiGua", 13, 1, 4, false},       {"ShuiJiao", 104, 1, 4, false},
      {"TangYiDaPao", 105, 5, 5, true}, {"KaoJieShuangJiao", 106, 5, 5, true},
      {"ShuangChangHanBaoWang", 107, 5, 5, true}, {"XiaBingXieJiang", 108, 5, 5, true},
      {"BaoCanDi", 109, 5, 5, true},    {"LieRiShuangXiong", 110, 5, 5, true},
  };
  return kinds;
}

// Template values every tower kind shares until its variant sets its own.
void SetTowerTemplateValues(TowerPersonalProperty& p) {
  p.CriticalRate = 0.1f;
  p.addAttackRate = 0;
  p.sumAddAttackRate = 0;
  p.attackCDRate = 0;
  p.towerBaseID = 0;
}

void BuildTower(engine::GameObject& root, const TowerKind& kind) {
  root.AddComponent<Tower>();
  TowerPersonalProperty* p = nullptr;
  if (kind.hybrid) {
    auto& h = root.AddComponent<HybridizeTowerPeosonalProperty>();
    // The record a hybrid template carries: its own type, shown with the hybrids' quality.
    ::towersExcelItem card;
    card.Type = kind.type;
    card.Quality = 3;
    h.towersExcelItem = card;
    p = &h;
  } else {
    p = &root.AddComponent<TowerPersonalProperty>();
  }
  SetTowerTemplateValues(*p);
  auto& animator = root.AddComponent<engine::Animator>();
  animator.states = {"Idle", "Attack"};
  root.world().CreateObject("tower", &root.transform());
}

void BuildBullect(engine::GameObject& root) {
  auto& circle = root.AddComponent<engine::CircleCollider2D>();
  circle.radius = 20;
  circle.isTrigger = true;
  root.AddComponent<Bullect>();
  root.world().CreateObject("Bullect", &root.transform());
}

void BuildMonsterPic(engine::GameObject& root) {
  root.SetTag("Monster");
  auto& circle = root.AddComponent<engine::CircleCollider2D>();
  circle.radius = 40;
  circle.isTrigger = true;
  root.AddComponent<MonsterPic>();
}

std::shared_ptr<const engine::SkeletonData> MonsterSkeleton(const std::string& name) {
  auto data = std::make_shared<engine::SkeletonData>(name);
  data->AddAnimation("animation", 1.0f);
  return data;
}

}  // namespace

void BuildDesertBattlePlane(engine::GameObject& root) {
  engine::World& w = root.world();
  engine::RectOf(root).Stretch();
  root.AddComponent<DesertBattlePlane>();
  engine::GameObject& shake = w.CreateObject("ShakeParent", &root.transform());
  engine::Transform* s = &shake.transform();

  // A path that snakes down the map; its last point is the end point.
  engine::GameObject& path = w.CreateObject("MonsterPath", s);
  const std::vector<engine::Vec3> points = {{-450, 900},  {450, 900},   {450, 450},  {-450, 450}, {-450, 0},
                                            {450, 0},     {450, -450},  {-450, -450}, {-450, -900}};
  for (size_t i = 0; i < points.size(); ++i) {
    engine::GameObject& point = w.CreateObject(fmt::format("Point{}", i), &path.transform());
    point.transform().SetLocalPosition(points[i]);
  }
  for (const char* layer : {"monseterBackPar", "MonsertPar", "hpBarPar", "monsterFowaedPar", "hitHpBarPar"})
    w.CreateObject(layer, s);

  engine::GameObject& end = w.CreateObject("FinallyPoint", s);
  end.transform().SetLocalPosition(points.back());
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& heart = w.CreateObject(fmt::format("Heart{}", i), &end.transform());
    w.CreateObject("hp", &heart.transform());
  }
  for (const char* part : {"AgainLiving", "ThreeSpeedPlane", "buffTip", "DragParent"}) w.CreateObject(part, s);
}

void RegisterBattleTemplates(engine::Resources& res) {
  const std::string game = kGame;
  for (const TowerKind& kind : TowerKinds()) {
    for (int level = kind.firstLevel; level <= kind.lastLevel; ++level) {
      res.RegisterTemplate(game + fmt::format("Tower/{0}/TowerSet/{1}", kind.prefabPath, level),
                           [kind](engine::GameObject& root) { BuildTower(root, kind); });
      res.RegisterTemplate(game + fmt::format("Tower/{0}/Bullect/{1}", kind.prefabPath, level), BuildBullect);
    }
  }
  res.RegisterTemplate(game + "Effect/UpBuff", [](engine::GameObject&) {});

  res.RegisterTemplate(game + "MonsterPic", BuildMonsterPic);
  for (const char* icon : {"Monster101", "Monster102", "Monster103", "Monster104", "Monster105", "Monster106",
                           "Monster201", "Monster202", "Monster203", "Boss301", "Boss302", "Boss303"}) {
    std::shared_ptr<const engine::SkeletonData> data = MonsterSkeleton(icon);
    res.RegisterTemplate(game + "Monster/" + icon, [data](engine::GameObject& root) {
      // The look's first child carries the skeleton graphic.
      engine::GameObject& spine = root.world().CreateObject("Spine", &root.transform());
      spine.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(data);
    });
  }
  for (const char* effect : {"Effect/Boss来袭", "MonsterDeathAnimator", "monsterDeath"})
    res.RegisterTemplate(game + effect, [](engine::GameObject&) {});

  res.RegisterTemplate("Prefabs/UIPanel/DesertBattlePlane", BuildDesertBattlePlane);
}
