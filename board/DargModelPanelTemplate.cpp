// The build panel's object template, laid out for the 1290 x 2796 portrait screen: the build
// background, the board group (frame, seat board, placed pieces), the tray under it, the slot in
// the upper corner, the bottom bar with its four buttons and counters, the idle hints, the drag
// mask and the guide's markers.
#include <fmt/format.h>

#include <memory>
#include <string>

#include "board/DargMaskMono.hpp"
#include "board/DargModelPanel.hpp"
#include "board/DragEvent.hpp"
#include "board/MoveUnlockItem.hpp"
#include "board/TowersItem.hpp"
#include "board/ZonePool_Move.hpp"
#include "board/ItemPool.hpp"
#include "board/ItemPoolTemplates.hpp"
#include "board/SeatBoardTemplate.hpp"
#include "board/ZanCunItem.hpp"
#include "board/ZonePool.hpp"
#include "engine/resources.hpp"
#include "engine/skeleton.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/UISpineAnimator.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// The board group is drawn at 0.8 in the build view; the board inside it at 1.25, so that a
// cell is one cell wide on the screen and the drop distances hold. The frame's units are 1.25
// of the board's.
constexpr float kBuildScale = 0.8f;
constexpr float kBoardScale = 1.25f;
constexpr float kFrameScale = kBoardScale * kBoardScale;
constexpr float kBottomY = -1085;
constexpr Vec2 kScreenSize{1290, 2796};
// One cell picture of the edit mode's area block.
constexpr const char* kEditItemTemplate = "Prefabs/GamePrefabs/EditGeZi";

engine::Button& BarButton(GameObject& bar, std::string name, std::string caption, Vec2 size, Vec2 pos,
                          engine::Color color) {
  GameObject& go = Child(bar, std::move(name), size, pos);
  go.AddComponent<engine::Image>().color = color;
  Label(Child(go, "Text", {size.x - 20, 60}, {0, 20}), std::move(caption), 44);
  return go.AddComponent<engine::Button>();
}

// The edit mode lies over the board cell for cell: the same place and scale as the board.
void BuildEditMode(GameObject& group, DargModelPanel& panel, ZonePool& board, ItemPool& tray, ZanCunItem& slot,
                   GameObject& bottom) {
  engine::World& w = group.world();
  GameObject& move = Child(group, "Move", {1100, 1540}, {0, 0});
  move.transform().SetLocalScale(engine::Vec3::one() * kBoardScale);
  // The whole grid is framed: every cell can be unlocked here.
  GameObject& frame = Child(move, "GZBJ", {1100 + 50, 1540 + 50}, {0, 0});
  auto& frameImage = frame.AddComponent<engine::Image>();
  frameImage.color = {0.5f, 0.35f, 0.2f, 1};
  frameImage.raycastTarget = false;
  GameObject& modeObject = Child(move, "ZonePool_Move", {1100, 1540}, {0, 0});
  auto& mode = modeObject.AddComponent<ZonePool_Move>();
  mode.Move = &move;
  mode.GZBJ = &frameImage;
  mode.editItem = w.resources().LoadTemplate(kEditItemTemplate);
  mode.outZone = &board;
  mode.Bottom = &bottom;
  mode.itemPool = &tray;
  mode.zanCunItem = &slot;
  mode.ZoneContent = &BuildCellGrid(modeObject, false).transform();
  GameObject& layer = Child(modeObject, "MoveZonePool", {1100, 1540}, {0, 0});
  GameObject& blockObject = Child(layer, "MoveUnlockItem", {220, 220}, {0, 0});
  blockObject.AddComponent<engine::CanvasGroup>();
  blockObject.AddComponent<DragEvent>().isStayGap = true;
  GameObject& mark = Child(blockObject, "showImage", {10, 10}, {0, 0});
  GameObject& towers = Child(blockObject, "TowerTarget", {0, 0}, {0, 0});
  auto& block = blockObject.AddComponent<MoveUnlockItem>();
  block.zonePool_Two = &mode;
  block.MoveZonePool = &layer.transform();
  block.TowerTarget = &towers.transform();
  block.showImage = &mark.transform();
  mode.moveUnlockItem = &block;
  // Where the bottom bar is, which the mode hides; the board group and the grid scale cancel out.
  engine::Button& sure = BarButton(move, "sureBtn", "确定", {360, 150}, {0, (kBottomY - 145) / kBuildScale / kBoardScale},
                                   {0.3f, 0.75f, 0.35f, 1});
  mode.sureBtn = &sure;
  tray.zonePoolMove = &mode;
  tray.moveZonePool = &layer.transform();
  move.SetActive(false);
  (void)panel;
}

void BuildDargModelPanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<DargModelPanel>();

  GameObject& bg = Child(root, "Bg", {0, 0}, {0, 0});
  engine::RectOf(bg).Stretch();
  Picture(bg, {0.85f, 0.78f, 0.6f, 1});
  bg.AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
  panel.Bg = &bg;

  GameObject& group = Child(root, "EffectParent", {1100, 1540}, {0, 145});
  group.transform().SetLocalScale(engine::Vec3::one() * kBuildScale);
  panel.EffectParent = &group.transform();
  GameObject& frame = Child(group, "GZBJ", {0, 0}, {0, 0});
  frame.transform().SetLocalScale(engine::Vec3::one() * kFrameScale);
  Picture(frame, {0.5f, 0.35f, 0.2f, 1});
  panel.GZBJ = &engine::RectOf(frame);
  GameObject& view = Child(group, "ScrollView", {1100, 1540}, {0, 0});
  view.transform().SetLocalScale(engine::Vec3::one() * kBoardScale);
  ZonePool& board = BuildSeatBoard(view);
  panel.zonePool = &board;
  panel.ScrollView = &view.transform();
  GameObject& placed = Child(group, "ItemZonePool", {1100, 1540}, {0, 0});
  placed.transform().SetLocalScale(engine::Vec3::one() * kBoardScale);
  panel.ItemZonePool = &placed;

  GameObject& slotObject = Child(root, "ZanCun", {220, 220}, {480, 1060});
  Picture(slotObject, {0.6f, 0.5f, 0.4f, 1});
  ZanCunItem& slot = slotObject.AddComponent<ZanCunItem>();
  panel.ZanCun = &slotObject;

  // The tray's row lies in "ItemParent"; "ItemPool" carries the tray and takes a restored slot
  // piece.
  GameObject& row = Child(root, "ItemParent", {1300, 300}, {0, -800});
  GameObject& trayObject = Child(root, "ItemPool", {1300, 300}, {0, -800});
  ItemPool& tray = BuildItemPool(trayObject, &row);
  tray.zonePool = &board;
  tray.itemZonePool = &placed.transform();
  tray.zanCunItem = &slot;
  panel.itemPool = &tray;

  GameObject& bottom = Child(root, "Bottom", {1290, 300}, {0, 0});
  panel.Bottom = &bottom;
  BuildEditMode(group, panel, board, tray, slot, bottom);
  engine::Button& geZi = BarButton(bottom, "GetGeZiBtn", "格子", {200, 150}, {-505, kBottomY}, {0.9f, 0.6f, 0.2f, 1});
  panel.GetGeZiBtn = &geZi;
  panel.GetGeZiText = &Label(Child(geZi.gameObject(), "Text (Legacy) (3)", {200, 50}, {0, -134.77f}), "(0/5)", 36);
  engine::Button& super =
      BarButton(bottom, "SuperRefreshBtn", "高级刷新", {200, 150}, {-290, kBottomY}, {0.6f, 0.4f, 0.9f, 1});
  panel.SuperRefreshBtn = &super;
  Picture(Child(super.gameObject(), "vidoIcon", {60, 60}, {0, -40}), {1, 1, 1, 1});
  panel.SuperRefreshText = &Label(Child(super.gameObject(), "SuperRefreshText", {200, 50}, {0, -134.77f}), "(0/10)", 36);
  engine::Button& refresh = BarButton(bottom, "RefreshBtn", "刷新", {340, 150}, {0, kBottomY}, {0.3f, 0.6f, 0.9f, 1});
  panel.RefreshBtn = &refresh;
  Label(Child(refresh.gameObject(), "TextNum", {200, 50}, {0, -40}), "15", 40);
  panel.refPoolText = &Label(Child(refresh.gameObject(), "refPoolText", {400, 50}, {0, 110}), "", 36);
  panel.battleBtn =
      &BarButton(bottom, "BattleBtn", "开战", {360, 150}, {414, kBottomY}, {0.9f, 0.3f, 0.25f, 1});

  for (int i = 0; i < 3; ++i) {
    // Pointing at the tray, the refresh and the battle button in turn.
    const Vec2 at = i == 0 ? Vec2{0, -640} : i == 1 ? Vec2{0, -960} : Vec2{414, -960};
    GameObject& hint = Child(root, fmt::format("UIEffectRight{}", i), {120, 120}, at);
    Picture(hint, {1, 1, 0.3f, 0.8f});
    hint.SetActive(false);
    panel.UIEffectRight.emplace_back(&hint);
  }

  // Markers of the guide: the battle button, the refresh button, the battle screen's speed button.
  Child(root, "guitePos1", {10, 10}, {414, kBottomY});
  Child(root, "guitePos2", {10, 10}, {0, kBottomY});
  Child(root, "guitePos3", {10, 10}, {-123, 998});

  // A full cover that blocks input while a saved run is restored or the board comes back from a
  // wave. Sized to the screen, not stretched: the panel lies under the battle screen's drag
  // layer, which has no rectangle to stretch over.
  GameObject& cover = Child(root, "Mask", kScreenSize, {0, 0});
  cover.AddComponent<engine::Image>().color = {0, 0, 0, 0.01f};
  cover.SetActive(false);

  GameObject& mask = Child(root, "DargMask", {0, 0}, {0, 0});
  engine::RectOf(mask).Stretch();
  mask.AddComponent<engine::Image>().color = {0, 0, 0, 0.01f};
  mask.AddComponent<DargMaskMono>();
  mask.SetActive(false);
  panel.DargMask = &mask;
}

void BuildStartAnimation(GameObject& root, const std::shared_ptr<const engine::SkeletonData>& data) {
  engine::RectOf(root).SetSizeDelta({800, 400});
  root.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(data);
  auto& animator = root.AddComponent<UISpineAnimator>();
  animator.playing = {"animation"};
  animator.isDestory = true;
}

}  // namespace

void RegisterDargModelPanelTemplate(engine::Resources& res) {
  res.RegisterTemplate(kEditItemTemplate, [](GameObject& root) {
    engine::RectOf(root).SetSizeDelta({TowersItem::kCellSize - 10, TowersItem::kCellSize - 10});
    root.AddComponent<engine::Image>().color = {0.85f, 0.75f, 0.45f, 1};
  });
  res.RegisterTemplate("Prefabs/UIPanel/DargModelPanel", BuildDargModelPanel);
  auto start = std::make_shared<engine::SkeletonData>("开始战斗");
  start->AddAnimation("animation", 1.0f);
  res.RegisterTemplate("Prefabs/GamePrefabs/Effect/开始战斗",
                       [start](GameObject& root) { BuildStartAnimation(root, start); });
  for (int art : {1, 3, 5, 7}) {
    res.RegisterSprite(fmt::format("Pictures/ScenePic/{0}/bg", art));
    res.RegisterSprite(fmt::format("Pictures/ScenePic/{0}/gezi_bg", art));
  }
  for (const char* picture :
       {"NewPlanePicture/JuanChance/icon_video_ora@1x", "NewPlanePicture/ShopPlane/免3 拷贝 5",
        "NewPlanePicture/JuanChance/btn_huoqugezi", "NewPlanePicture/JuanChance/1726823094015_组 cac",
        "NewPlanePicture/JuanChance/icon_video_y_l"})
    res.RegisterSprite(std::string("Pictures/") + picture);
}
