/*
 * Registers the battle's prefabs as code: each resource path is tied to a builder that fills an
 * empty root object with components and child objects. RegisterBattleTemplates is the entry point;
 * it reads the tower rows for their pictures, then registers towers, projectiles, effects,
 * monsters and the battle screen, and hands the same Resources to the helpers that register the
 * rest. Builders that need data capture it by value or through a shared pointer, since they can
 * run after the registering call has returned. Child names and their nesting are part of what a
 * template offers, so they change together with the code that looks them up.
 */
#include "battle/BattleTemplates.hpp"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/buffs/debuffs/DebuffTemplates.hpp"
#include "battle/projectiles/Bullect.hpp"
#include "battle/effects/Effect.hpp"
#include "battle/screen/BattleOffersTemplate.hpp"
#include "battle/effects/HitAudioSource.hpp"
#include "battle/towers/HybridizeTowerPeosonalProperty.hpp"
#include "battle/monsters/MonsterPic.hpp"
#include "battle/monsters/MonsterSkillTemplates.hpp"
#include "battle/towers/Tower.hpp"
#include "battle/towers/TowerPersonalProperty.hpp"
#include "battle/towers/TowerVariants.hpp"
#include "battle/towers/SupportTemplates.hpp"
#include "battle/towers/VariantTemplates.hpp"
#include "board/TowersItem.hpp"
#include "data/tables/battleTowersExcelData.hpp"
#include "battle/screen/BattleHudTemplate.hpp"
#include "battle/screen/BattleMeterTemplate.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "engine/animator.hpp"
#include "engine/audio.hpp"
#include "engine/physics2d.hpp"
#include "engine/resources.hpp"
#include "framework/TextColor.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_layout.hpp"
#include "framework/EffectMono.hpp"
#include "framework/ShakeMono.hpp"

namespace {

// Ends in a slash because the rest of each path is appended directly.
constexpr const char* kGame = "Prefabs/GamePrefabs/";

// The level range is inclusive and sets how many templates a kind gets. The hybrid flag chooses
// the fallback property component and whether a card record is filled in.
struct TowerKind {
  const char* prefabPath;
  int type;
  int firstLevel;
  int lastLevel;
  bool hybrid;
};

// One template per tower kind and piece level, as the battle-tower rows name them.
const std::vector<TowerKind>& TowerKinds() {
  // Fourteen kinds with levels 1 to 4 and six hybrids with level 5 alone give 14 * 4 + 6 = 62
  // towers, each with its own projectile and effect path. The names are literals, so copies of a
  // TowerKind held by the builders stay valid.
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

// The picture a tower template carries as its child "tower": its row's icon, spanning its row's
// shape, so that a piece shows which tower and level it is.
struct TowerPicture {
  // The defaults, no sprite and a single cell, serve a kind and level that has no row in the
  // table.
  std::string sprite;
  engine::Vec2 size{TowersItem::kCellSize, TowersItem::kCellSize};
};

// Indexes the pictures by prefab name and level, the same pair the registration loop looks up. The
// strings are copied out, so the result does not depend on the local table. If two rows share a
// pair, the later one wins.
std::map<std::pair<std::string, int>, TowerPicture> TowerPictures() {
  battleTowersExcelData rows;
  rows.Init();
  std::map<std::pair<std::string, int>, TowerPicture> pictures;
  for (const battleTowersExcelItem& row : rows.items)
    pictures[{row.PrefabPath, row.Level}] = {"Pictures/" + row.IconPath,
                                             TowersItem::SpanOf(TowersItem::ShapeOf(row.seatType))};
  return pictures;
}

// Assembles one tower: the Tower component, exactly one property component, an animator and the
// picture child. The property component comes from the kind's variant if it has one, else from the
// hybrid flag.
void BuildTower(engine::GameObject& root, const TowerKind& kind, const TowerPicture& picture) {
  root.AddComponent<Tower>();
  // Null means the kind has no variant. The variant is asked first, so a hybrid kind with a
  // variant gets the variant's component, not the general hybrid one.
  const TowerVariant* variant = TowerVariantOf(kind.prefabPath);
  TowerPersonalProperty* p = nullptr;
  if (variant)
    p = &variant->add(root);
  else if (kind.hybrid)
    p = &root.AddComponent<HybridizeTowerPeosonalProperty>();
  else
    p = &root.AddComponent<TowerPersonalProperty>();
  // Tests the kind, not the component chosen above, so a hybrid built by a variant gets its card
  // as well.
  if (kind.hybrid) {
    // The record a hybrid template carries: its own type, shown with the hybrids' quality.
    ::towersExcelItem card;
    card.Type = kind.type;
    card.Quality = 3;
    p->towersExcelItem = card;
  }
  // The shared values must go in before the variant's; the other way round they would overwrite
  // what the variant sets, such as its own CriticalRate. A variant may have no values function,
  // hence the second test.
  SetTowerTemplateValues(*p);
  if (variant && variant->values) variant->values(*p, kind.type);
  auto& animator = root.AddComponent<engine::Animator>();
  animator.states = {"Idle", "Attack"};
  engine::GameObject& look = root.world().CreateObject("tower", &root.transform());
  // Takes the span of the row's shape, so a tower filling several cells has a picture as large as
  // those cells together.
  engine::RectOf(look).SetSizeDelta(picture.size);
  // Only the piece's own "Image" takes touches.
  auto& image = look.AddComponent<engine::Image>();
  image.raycastTarget = false;
  // The path is the one RegisterBattleTemplates registered from the same TowerPicture.
  image.sprite = root.world().resources().LoadSprite(picture.sprite);
}

// The projectile class a tower kind's templates carry.
enum class BullectKind { Plain, Fish, Humble, Watermelon, Spine, TangYi };

// Goes by prefab name alone, so all levels of a kind share one class. A new kind falls back to
// Plain until it is named here.
BullectKind BullectKindOf(const std::string& prefabPath) {
  if (prefabPath == "KaoYu") return BullectKind::Fish;
  if (prefabPath == "HanBao") return BullectKind::Humble;
  if (prefabPath == "XiGua") return BullectKind::Watermelon;
  if (prefabPath == "TangHuLu") return BullectKind::Spine;
  if (prefabPath == "TangYiDaPao") return BullectKind::TangYi;
  return BullectKind::Plain;
}

// Builds a projectile: a trigger circle, one Bullect class picked by kind, and a child named
// "Bullect". The settings after the switch go through the base pointer, so they apply to whichever
// class was added.
void BuildBullect(engine::GameObject& root, BullectKind kind) {
  engine::World& w = root.world();
  auto& circle = root.AddComponent<engine::CircleCollider2D>();
  circle.radius = 20;
  circle.isTrigger = true;
  Bullect* b = nullptr;
  // Each BullectKind has a case, which is what makes b usable below. A new enumerator needs its
  // own case, or b stays null and the next line dereferences it.
  switch (kind) {
    case BullectKind::Plain: b = &root.AddComponent<Bullect>(); break;
    case BullectKind::Fish: b = &root.AddComponent<FishBullect>(); break;
    case BullectKind::Humble: b = &root.AddComponent<HumbleBullect>(); break;
    case BullectKind::Watermelon: b = &root.AddComponent<WatermelonBullect>(); break;
    case BullectKind::Spine: b = &root.AddComponent<SpineBullet>(); break;
    case BullectKind::TangYi: b = &root.AddComponent<TangYiBullect>(); break;
  }
  b->isHitEffect = true;
  if (kind == BullectKind::TangYi) b->type = 1;
  w.CreateObject("Bullect", &root.transform());
  if (kind == BullectKind::Spine) {
    // The skeleton picture that SpineRote keeps turned.
    engine::GameObject& spine = w.CreateObject("Spine", &root.transform());
    // Nested under "Spine", not under the root, so it follows the skeleton picture's transform.
    w.CreateObject("Rote", &spine.transform());
    b->isNotRotation = true;
  }
}

// A one-shot effect: a skeleton that plays its animation once, and then the object is gone.
void BuildEffect(engine::GameObject& root, const std::shared_ptr<const engine::SkeletonData>& data) {
  engine::GameObject& spine = root.world().CreateObject("Spine", &root.transform());
  spine.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(data);
  // This name must match the animation that OneShotSkeleton adds to the data.
  root.AddComponent<Effect>().playing = {"animation"};
}

// Makes a skeleton with a single animation of the given length. It is filled while still mutable
// and returned as pointer to const, so the templates sharing it cannot alter it.
std::shared_ptr<const engine::SkeletonData> OneShotSkeleton(const std::string& name, float seconds) {
  auto data = std::make_shared<engine::SkeletonData>(name);
  data->AddAnimation("animation", seconds);
  return data;
}

// The projectile's two looks are sibling children, so either can be shown without touching the
// other.
void BuildShellBullect(engine::GameObject& root) {
  engine::World& w = root.world();
  // The picture that turns first; the flame shown once tracking starts.
  w.CreateObject("Shell", &root.transform());
  w.CreateObject("Fire", &root.transform()).SetActive(false);
}

// The bar is a child, which leaves the root free to be placed without changing the bar's own 80 by
// 10 size.
void BuildHpBar(engine::GameObject& root) {
  engine::GameObject& fill = root.world().CreateObject("hp", &root.transform());
  engine::RectOf(fill).SetSizeDelta({80, 10});
  fill.AddComponent<engine::Image>().type = engine::Image::Type::Filled;
}

// The text sits on the root itself, unlike the health bar's image.
void BuildHitHpBar(engine::GameObject& root) {
  engine::RectOf(root).SetSizeDelta({160, 50});
  auto& text = root.AddComponent<engine::Text>();
  text.fontSize = 30;
  // Keeps a number wider than the 160 unit box on one line instead of breaking it.
  text.wrap = false;
  text.raycastTarget = false;
  // The critical numbers' gold gradient, off until a number asks for it.
  auto& gradient = root.AddComponent<TextColor>();
  gradient.topColor = {255, 236, 64, 255};
  gradient.bottomColor = {255, 96, 0, 255};
  gradient.SetEnabled(false);
}

// The body a monster is hit on, without any picture; the looks are registered separately under
// "Monster/". At unscaled size its circle of 40 and a projectile's of 20 overlap once their
// centres are less than 60 apart.
void BuildMonsterPic(engine::GameObject& root) {
  root.SetTag("Monster");
  auto& circle = root.AddComponent<engine::CircleCollider2D>();
  circle.radius = 40;
  circle.isTrigger = true;
  root.AddComponent<MonsterPic>();
}

// The name is more than a label: the monster look's builder reads it back to tell bosses from the
// others.
std::shared_ptr<const engine::SkeletonData> MonsterSkeleton(const std::string& name) {
  auto data = std::make_shared<engine::SkeletonData>(name);
  data->AddAnimation("animation", 1.0f);
  return data;
}

}  // namespace

// Builds the whole battle screen. Everything hangs below "ShakeParent" and not directly on the
// root, so one shake moves the map, the bars and the offers together.
void BuildDesertBattlePlane(engine::GameObject& root) {
  engine::World& w = root.world();
  engine::RectOf(root).Stretch();
  // Must come before the calls at the end of this function, which fetch this component and
  // dereference it without a check.
  root.AddComponent<DesertBattlePlane>();
  engine::GameObject& shake = w.CreateObject("ShakeParent", &root.transform());
  shake.AddComponent<ShakeMono>().SetCameraShake(20.0f, 1.2f);
  engine::Transform* s = &shake.transform();

  // A path that snakes down the map; its last point is the end point.
  engine::GameObject& path = w.CreateObject("MonsterPath", s);
  // Four crossings of 900 and four drops of 450 make a way of 5400 units in eight stretches. The
  // points are listed in walking order.
  const std::vector<engine::Vec3> points = {{-450, 900},  {450, 900},   {450, 450},  {-450, 450}, {-450, 0},
                                            {450, 0},     {450, -450},  {-450, -450}, {-450, -900}};
  for (size_t i = 0; i < points.size(); ++i) {
    // The names run from Point0 to Point8 and the children are created in the same order, so index
    // and position on the path agree.
    engine::GameObject& point = w.CreateObject(fmt::format("Point{}", i), &path.transform());
    point.transform().SetLocalPosition(points[i]);
  }
  // Empty holders with no components. The spellings are the objects' real names, so correcting one
  // here alone would break a lookup by name.
  for (const char* layer : {"monseterBackPar", "MonsertPar", "hpBarPar", "monsterFowaedPar", "hitHpBarPar"})
    w.CreateObject(layer, s);

  engine::GameObject& end = w.CreateObject("FinallyPoint", s);
  // Taken from the list, so the end point moves along when the path is changed.
  end.transform().SetLocalPosition(points.back());
  // Heart0 to Heart2 each get their own "hp" child, so the three can be shown or hidden one by
  // one.
  for (int i = 0; i < 3; ++i) {
    engine::GameObject& heart = w.CreateObject(fmt::format("Heart{}", i), &end.transform());
    w.CreateObject("hp", &heart.transform());
  }
  for (const char* part : {"AgainLiving", "ThreeSpeedPlane", "DragParent"}) w.CreateObject(part, s);
  // Receives the shaking parent, not the root, so the offers land beside the other parts.
  BuildBattleOffers(shake);

  // The experience bar with its level text.
  engine::GameObject& jindu = w.CreateObject("jindu", s);
  engine::RectOf(jindu).SetSizeDelta({600, 40});
  engine::RectOf(jindu).SetAnchoredPosition({0, 1250});
  engine::GameObject& bar = w.CreateObject("jindu2", &jindu.transform());
  engine::RectOf(bar).SetSizeDelta({600, 40});
  auto& fill = bar.AddComponent<engine::Image>();
  // A filled image shows progress by its fill amount, so the bar keeps its full 600 width at any
  // value.
  fill.type = engine::Image::Type::Filled;
  fill.raycastTarget = false;
  engine::GameObject& level = w.CreateObject("Text (Legacy)", &jindu.transform());
  engine::RectOf(level).SetSizeDelta({160, 40});
  auto& levelText = level.AddComponent<engine::Text>();
  levelText.fontSize = 32;
  levelText.raycastTarget = false;

  // The strip of picked buffs along the bottom, and its tooltip.
  engine::GameObject& strip = w.CreateObject("Scroll View", s);
  engine::RectOf(strip).SetSizeDelta({1200, 130});
  engine::RectOf(strip).SetAnchoredPosition({0, -1300});
  auto& scroll = strip.AddComponent<engine::ScrollRect>();
  // The strip moves sideways only, matching the horizontal row that lays out its content.
  scroll.vertical = false;
  engine::GameObject& viewport = w.CreateObject("Viewport", &strip.transform());
  engine::RectOf(viewport).Stretch();
  engine::GameObject& content = w.CreateObject("Content", &viewport.transform());
  engine::RectOf(content).SetSizeDelta({1200, 130});
  auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
  row.spacing = 10;
  // The scroll view keeps plain pointers to both rectangles. They belong to its own descendants,
  // so replacing either object means setting these again.
  scroll.content = &engine::RectOf(content);
  scroll.viewport = &engine::RectOf(viewport);
  engine::GameObject& scrollbar = w.CreateObject("Scrollbar Vertical", &strip.transform());
  scroll.verticalScrollbar = &scrollbar.AddComponent<engine::Scrollbar>();
  engine::GameObject& tip = w.CreateObject("buffTip", s);
  engine::RectOf(tip).SetSizeDelta({500, 160});
  tip.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  engine::GameObject& tipText = w.CreateObject("Text", &tip.transform());
  // Twenty units less than the panel each way, which leaves a margin of 10 on every side when
  // centred.
  engine::RectOf(tipText).SetSizeDelta({480, 140});
  tipText.AddComponent<engine::Text>().fontSize = 30;
  // Both helpers need the plane component as well as the parent, so they run once the component is
  // on the root and the rest of the screen exists.
  BuildBattleHud(shake, *root.GetComponent<DesertBattlePlane>());
  BuildBattleMeterAndBook(shake, *root.GetComponent<DesertBattlePlane>());
}

// Fills res with every template the battle uses. Nothing is built here; the builders only run when
// a template is asked for.
void RegisterBattleTemplates(engine::Resources& res) {
  // A std::string, because the loops below append plain C strings, and two of those cannot be
  // joined with a plus sign.
  const std::string game = kGame;
  // One skeleton serves all tower effects. Each builder holds a shared pointer to it, which keeps
  // it alive after this function ends.
  std::shared_ptr<const engine::SkeletonData> hit = OneShotSkeleton("HitEffect", 0.5f);
  const std::map<std::pair<std::string, int>, TowerPicture> pictures = TowerPictures();
  // Goes through all rows, including those whose prefab name is not among TowerKinds.
  for (const auto& [kindLevel, picture] : pictures) res.RegisterSprite(picture.sprite);
  for (const TowerKind& kind : TowerKinds()) {
    for (int level = kind.firstLevel; level <= kind.lastLevel; ++level) {
      auto found = pictures.find({kind.prefabPath, level});
      // A missing row is no error: the tower is still registered, with the default picture of one
      // cell.
      const TowerPicture picture = found != pictures.end() ? found->second : TowerPicture{};
      // For ZongZi at level 1 the path is "Prefabs/GamePrefabs/Tower/ZongZi/TowerSet/1". Kind and
      // picture are captured by value, since picture is gone at the end of this pass.
      res.RegisterTemplate(game + fmt::format("Tower/{0}/TowerSet/{1}", kind.prefabPath, level),
                           [kind, picture](engine::GameObject& root) { BuildTower(root, kind, picture); });
      const BullectKind bullect = BullectKindOf(kind.prefabPath);
      res.RegisterTemplate(game + fmt::format("Tower/{0}/Bullect/{1}", kind.prefabPath, level),
                           [bullect](engine::GameObject& root) { BuildBullect(root, bullect); });
      res.RegisterTemplate(game + fmt::format("Tower/{0}/Effect/{1}", kind.prefabPath, level),
                           [hit](engine::GameObject& root) { BuildEffect(root, hit); });
    }
  }
  res.RegisterTemplate(game + "HitAudioSource", [](engine::GameObject& root) {
    root.AddComponent<engine::AudioSource>();
    root.AddComponent<HitAudioSource>();
  });
  // The trails have paths but no content: the builder leaves the root empty, so loading one gives
  // a bare object.
  for (int quality = 1; quality <= 5; ++quality)
    res.RegisterTemplate(game + fmt::format("Tuowei/TouWie{}", quality), [](engine::GameObject&) {});
  for (const char* trail : {"Tuowei/TouWieFish", "Tuowei/TouWieHumble", "Tuowei/TouWieWatermelon"})
    res.RegisterTemplate(game + trail, [](engine::GameObject&) {});
  // Reuses the hit skeleton, so this effect also lasts 0.5 seconds.
  res.RegisterTemplate(game + "Effect/TnagYiDaoPao", [hit](engine::GameObject& root) { BuildEffect(root, hit); });
  res.RegisterTemplate(game + "TowerAtkEffect/ShellBullect", BuildShellBullect);
  std::shared_ptr<const engine::SkeletonData> boom = OneShotSkeleton("ShellBoom", 2.0f);
  // Plays once on track 0 without looping. The skeleton is on the root here and no Effect
  // component is added, so this builder sets up no removal, unlike BuildEffect.
  res.RegisterTemplate(game + "TowerAtkEffect/ShellBoom", [boom](engine::GameObject& root) {
    auto& skeleton = root.AddComponent<engine::SkeletonAnimation>();
    skeleton.SetSkeletonData(boom);
    skeleton.SetAnimation(0, "animation", false);
  });
  res.RegisterTemplate(game + "HpBar", BuildHpBar);
  res.RegisterTemplate(game + "HitHpBar", BuildHitHpBar);
  res.RegisterTemplate(game + "Effect/UpBuff", [](engine::GameObject&) {});

  res.RegisterTemplate(game + "MonsterPic", BuildMonsterPic);
  for (const char* icon : {"Monster101", "Monster102", "Monster103", "Monster104", "Monster105", "Monster106",
                           "Monster201", "Monster202", "Monster203", "Boss301", "Boss302", "Boss303"}) {
    // Made once per icon, outside the builder, so all monsters of one look share the same data.
    std::shared_ptr<const engine::SkeletonData> data = MonsterSkeleton(icon);
    res.RegisterTemplate(game + "Monster/" + icon, [data](engine::GameObject& root) {
      // The look's first child carries the skeleton graphic.
      engine::GameObject& spine = root.world().CreateObject("Spine", &root.transform());
      spine.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(data);
      // Only Boss301, Boss302 and Boss303 match. The dash is added after "Spine" is created, so
      // that anything it adds cannot take the first child's place.
      if (data->name().starts_with("Boss")) AddBossDash(root);
    });
  }
  for (const char* effect : {"Effect/Boss来袭", "MonsterDeathAnimator", "monsterDeath"})
    res.RegisterTemplate(game + effect, [](engine::GameObject&) {});

  // The round's reward box, whose end brings the build phase back, and the coin that flies to the
  // coin counter.
  res.RegisterTemplate(game + "Effect/RoundBoxGet", [](engine::GameObject& root) {
    root.AddComponent<engine::Image>().raycastTarget = false;
    root.AddComponent<EffectMono>().LifeTime = 1.0f;
  });
  res.RegisterTemplate(game + "Effect/GetCoin", [](engine::GameObject& root) {
    engine::GameObject& coin = root.world().CreateObject("coin", &root.transform());
    coin.AddComponent<engine::Image>().raycastTarget = false;
    auto& fx = root.AddComponent<EffectMono>();
    fx.LifeTime = 0.8f;
    // Points at the child, so the coin picture is what moves while the root stays where the effect
    // was placed.
    fx.MoveTrans = &coin.transform();
    fx.WaitTimeToMove = 0.2f;
  });

  // These helpers register their own paths in the same Resources.
  RegisterDebuffTemplates(res);
  RegisterSupportTowerTemplates(res);
  RegisterMonsterSkillTemplates(res);
  RegisterVariantEffectTemplates(res);

  // Lies outside the kGame folder, so the full path is written out.
  res.RegisterTemplate("Prefabs/UIPanel/DesertBattlePlane", BuildDesertBattlePlane);
  RegisterBattleHudResources(res);
  RegisterBattleMeterResources(res);
}
