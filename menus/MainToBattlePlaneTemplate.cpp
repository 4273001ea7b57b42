// The battle tab's object template: the carousel of three level pictures, the level's name and
// record, the start button, the arrows and the step button, the side buttons, the unlock
// preview, the reward preview pop-up and the unlock-notice pop-up. Laid out for the 1290 x 2796
// portrait screen, between the hub's two bars.
#include <fmt/format.h>

#include <memory>
#include <string>

#include "data/tables/LevelExcelData.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "engine/skeleton.hpp"
#include "framework/UISpineAnimator.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "menus/NeedToConyiuePlanne.hpp"
#include "menus/MopUpPlane.hpp"
#include "menus/TemplateParts.hpp"
#include "menus/TongZhiPlane.hpp"

namespace {

// Registers builder functions and pictures under resource paths, so that asking for one of those
// paths later gives a finished object tree. A builder receives an empty root, adds children with
// fixed names, sizes and positions, and stores pointers to some of them in the component that will
// drive them. The opening skeleton is created once at registration and shared by the boxes of each
// tab built from it. Builders load sprites while they run, so registration has to be complete
// before the first tab is built.
constexpr const char* kNoticeTitle = "Pictures/NewPlanePicture/TongZhi/title_{0}";

using engine::GameObject;
using engine::Vec2;
using menu_templates::LabelledButton;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// The order is the meaning: entries 0, 1 and 2 are the pictures for steps 1, 5 and 10, and they
// are pushed into the tab's sprites in this order. The same array drives registration, so a path
// changed here stays loadable.
constexpr const char* kStepSprites[] = {"Pictures/NewPlanePicture/BattlePlane/speed_1",
                                        "Pictures/NewPlanePicture/BattlePlane/speed_5",
                                        "Pictures/NewPlanePicture/BattlePlane/speed_10"};

// The sign of x picks the glyph, so -540 gives "<" and 540 gives ">". The badge is a child of the
// button and moves with it. Centred at (60, 80) on a 160 x 200 button, the 40 x 40 dot ends flush
// with the upper right corner. It starts hidden.
engine::Button& Arrow(GameObject& root, const char* name, const char* badge, float x) {
  engine::Button& arrow = LabelledButton(root, name, {160, 200}, {x, 500}, x < 0 ? "<" : ">");
  GameObject& dot = Child(arrow.gameObject(), badge, {40, 40}, {60, 80});
  Picture(dot, {1, 0, 0, 1});
  dot.SetActive(false);
  return arrow;
}

// The three key-wave boxes: taken, claimable or shut, with the opening animation over them.
void BuildKeyWaveBoxes(GameObject& root, const std::shared_ptr<const engine::SkeletonData>& opening) {
  // Open, Get and Lock lie on the same spot of a box, so they are alternatives of which one should
  // be showing. Lock is the one that starts off; the box's state has to be set before the row
  // makes sense. Names count from 1 (Box1 to Box3) while the loop counts from 0.
  GameObject& boxes = Child(root, "BoxBtns", {800, 220}, {0, -750});
  const float xs[] = {-250, 0, 250};
  for (int i = 0; i < 3; ++i) {
    GameObject& box = Child(boxes, fmt::format("Box{0}", i + 1), {180, 180}, {xs[i], 0});
    LabelledButton(box, "Open", {160, 160}, {0, 10}, "已领");
    LabelledButton(box, "Get", {160, 160}, {0, 10}, "领取");
    LabelledButton(box, "Lock", {160, 160}, {0, 10}, "未解锁").gameObject().SetActive(false);
    GameObject& animation = Child(box, "OpenAnimator", {180, 180}, {0, 10});
    animation.AddComponent<engine::SkeletonGraphic>().SetSkeletonData(opening);
    // The entry must equal the animation name given to the skeleton data at registration, or there
    // is nothing by that name to play.
    animation.AddComponent<UISpineAnimator>().playing = {"animation"};
    animation.SetActive(false);
    Label(Child(box, "Des", {180, 40}, {0, -100}), "", 30);
  }
}

// The sweep and idle pop-up.
void BuildMopUpPlane(GameObject& root) {
  GameObject& plane = Child(root, "MopUpPlane", {0, 0}, {0, 0});
  // The 0 x 0 size given to Child is a placeholder; stretching makes the pop-up fill its parent,
  // so the dark tint covers the whole tab. The other full-screen layers are made the same way.
  engine::RectOf(plane).Stretch();
  plane.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  Label(Child(plane, "titleText", {800, 80}, {0, 800}), "", 50);
  Picture(Child(plane, "mapIcon", {600, 400}, {0, 500}), {1, 1, 1, 1});
  Label(Child(plane, "mopUpCountText", {600, 60}, {0, 250}), "", 40);
  LabelledButton(plane, "but_MopUp", {360, 140}, {-250, 100}, "扫荡");
  // Same place and size as but_MopUp: the two are alternatives, and showing both would leave one
  // hidden under the other.
  LabelledButton(plane, "but_MopUpVideo", {360, 140}, {-250, 100}, "视频扫荡");
  Label(Child(plane, "timeText", {400, 60}, {250, 200}), "", 40);
  Label(Child(plane, "tetx_GetCoinNum", {300, 60}, {150, 0}), "", 36);
  Label(Child(plane, "Text_GetSuiPianNum", {300, 60}, {450, 0}), "", 36);
  GameObject& cells = Child(plane, "items", {1100, 200}, {0, -250});
  for (int i = 0; i < 5; ++i) {
    // Centres run -440, -220, 0, 220, 440. With 180-wide cells that leaves gaps of 40, and the row
    // spans -530 to 530 inside its 1100-wide parent.
    GameObject& cell = Child(cells, fmt::format("item{0}", i), {180, 180}, {-440.0f + 220.0f * float(i), 0});
    Picture(Child(cell, "Image (1)", {120, 120}, {0, 20}), {1, 1, 1, 1});
    Label(Child(cell, "Text (Legacy) (1)", {180, 40}, {0, -70}), "", 30);
  }
  LabelledButton(plane, "but_GetGift", {360, 140}, {0, -500}, "领取");
  engine::Button& close = LabelledButton(plane, "but_Close", {140, 140}, {500, 900}, "X");
  close.gameObject().SetTag("remBut");
  // Added after the children exist. No field is filled in here, unlike the notice and the continue
  // prompt, so the child names above are what identifies the parts.
  plane.AddComponent<MopUpPlane>();
}

void BuildMainToBattlePlane(GameObject& root, const std::shared_ptr<const engine::SkeletonData>& opening) {
  engine::RectOf(root).Stretch();
  // The component comes first so that the code below can store references in it as the children
  // are made. Parts not stored, such as the arrows and GameStarButton, can be told apart by name
  // alone, so renaming one is not a local change.
  auto& tab = root.AddComponent<MainToBattlePlane>();
  engine::Resources& res = root.world().resources();

  GameObject& title = Child(root, "Titlebg", {700, 120}, {0, 1000});
  Picture(title, {0.3f, 0.2f, 0.1f, 0.9f});
  Label(Child(title, "Text (Legacy)", {680, 100}, {0, 0}), "", 50);

  GameObject& pictures = Child(root, "LevelImagePar", {1290, 800}, {0, 500});
  // Pictures are 600 wide and 700 apart, leaving gaps of 100. A side picture spans 400 to 1000
  // from the centre, and the screen ends at 645, so 245 units of it peek in on either side.
  const float xs[] = {-700, 0, 700};
  for (int i = 0; i < 3; ++i) {
    GameObject& picture = Child(pictures, fmt::format("LevelImage{0}", i + 1), {600, 700}, {xs[i], 0});
    Picture(picture, {1, 1, 1, 1});
    // The dark cover for a level above the frontier. It is a child of its picture, so it travels
    // along when a slide moves that picture.
    GameObject& overlay = Child(picture, "Image", {600, 700}, {0, 0});
    Picture(overlay, {0, 0, 0, 0.5f});
    overlay.SetActive(false);
  }

  Arrow(root, "left", "LeftRedPoint", -540);
  Arrow(root, "right", "RightRedPoint", 540);

  GameObject& locked = Child(root, "Unlock", {700, 160}, {0, -100});
  Picture(locked, {0.2f, 0.2f, 0.2f, 0.9f});
  Label(Child(locked, "Text (Legacy)", {680, 100}, {0, 0}), "", 44);
  locked.SetActive(false);
  Label(Child(root, "jiLu", {700, 80}, {0, 60}), "", 40);

  LabelledButton(root, "GameStarButton", {500, 180}, {0, -300}, "开始游戏");
  LabelledButton(root, "MopUpButton", {220, 140}, {-420, -300}, "扫荡").gameObject().SetActive(false);

  engine::Button& step = LabelledButton(root, "chanceLevelSpeed", {160, 100}, {540, 800});
  GameObject& stepPicture = Child(step.gameObject(), "chanceLevelText", {120, 80}, {0, 0});
  Picture(stepPicture, {1, 1, 1, 1});
  // Pushed in array order, which makes the index in sprites the index of the step.
  for (const char* path : kStepSprites) tab.sprites.push_back(res.LoadSprite(path));

  engine::Button& online = LabelledButton(root, "OnlineButton", {150, 150}, {-540, -600}, "在线");
  Picture(Child(online.gameObject(), "Red", {40, 40}, {55, 55}), {1, 0, 0, 1}).gameObject().SetActive(false);
  Picture(Child(online.gameObject(), "grayImage", {150, 150}, {0, 0}), {0.5f, 0.5f, 0.5f, 0.5f});
  engine::Button& checkIn = LabelledButton(root, "CheckInButton", {150, 150}, {-540, -780}, "签到");
  Picture(Child(checkIn.gameObject(), "Spine", {150, 150}, {0, 0}), {1, 1, 0.5f, 0.3f}).gameObject().SetActive(false);
  Picture(Child(checkIn.gameObject(), "grayImage", {150, 150}, {0, 0}), {0.5f, 0.5f, 0.5f, 0.5f});

  tab.ceBianLanGuangGao = &LabelledButton(root, "CeBianLanButton", {150, 150}, {540, -600}, "侧边栏");
  tab.CreatBtn_DouYin = &LabelledButton(root, "CreatBtn_DouYin", {150, 150}, {540, -780}, "桌面");
  // Shares its spot with CreatBtn_DouYin and starts hidden, so a fresh tab shows one desktop
  // button there. Switching between them means turning one off and the other on.
  tab.CreatBtn_Wx = &LabelledButton(root, "CreatBtn_Wx", {150, 150}, {540, -780}, "桌面");
  tab.CreatBtn_Wx->gameObject().SetActive(false);
  tab.ShareBtn_Wx = &LabelledButton(root, "ShareBtn_Wx", {150, 150}, {540, -960}, "分享");
  tab.SettingBtn = &LabelledButton(root, "SettingBtn", {150, 150}, {540, 1000}, "设置");
  tab.MoreGameBtn = &LabelledButton(root, "MoreGameBtn", {150, 150}, {-540, -960}, "更多");
  tab.GameClubBtn = &LabelledButton(root, "GameClubBtn", {150, 150}, {-540, 1000}, "圈子");
  LabelledButton(root, "ToRankingPlane", {150, 150}, {-540, 800}, "排行");

  GameObject& frame = Child(root, "Image (1)", {900, 200}, {0, -520});
  Picture(frame, {0.2f, 0.15f, 0.1f, 0.8f});
  frame.SetActive(false);
  // A sibling of the frame behind it, not its child, so hiding the frame leaves the cells showing;
  // the two must be switched together.
  GameObject& cells = Child(root, "levelUnLockItemsPar", {860, 180}, {0, -520});
  cells.SetActive(false);

  // The reward preview pop-up: a full-screen catcher closes it.
  GameObject& preview = Child(root, "YuLanGift", {0, 0}, {0, 0});
  engine::RectOf(preview).Stretch();
  // The nearly invisible image gives the button a surface to hit across the whole screen.
  preview.AddComponent<engine::Image>().color = {0, 0, 0, 0.01f};
  engine::Button& close = preview.AddComponent<engine::Button>();
  // The listener keeps this reference and tests it on each click, so a click that arrives once the
  // object is gone does nothing.
  engine::Ref<GameObject> previewRef(&preview);
  close.onClick.AddListener([previewRef] {
    if (GameObject* p = previewRef.get()) p->SetActive(false);
  });
  GameObject& tiles = Child(preview, "boxGiftpar", {600, 160}, {0, 0});
  // Reward tiles are 110 wide, so the five amounts ShowYuLanGift takes need 5 x 110 + 4 x 10 = 590
  // of the 600 available.
  tiles.AddComponent<engine::HorizontalLayoutGroup>().spacing = 10;
  tab.boxGiftpar = &tiles.transform();
  preview.SetActive(false);

  // The unlock notices; the hub asks it for the next one each time it opens.
  GameObject& notice = Child(root, "TongZhiPlane", {0, 0}, {0, 0});
  engine::RectOf(notice).Stretch();
  notice.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  auto& tongZhi = notice.AddComponent<TongZhiPlane>();
  tab.tongZhiPlane = &tongZhi;
  // The button sits on the full-screen root, not on a child, which is what lets a tap anywhere
  // count, as the hint text promises.
  tongZhi.button = &notice.AddComponent<engine::Button>();
  tongZhi.titleImage = &Picture(Child(notice, "Title", {700, 160}, {0, 420}), {1, 1, 1, 1});
  tongZhi.zhenZhuSprite = &Child(notice, "ZhenZhu", {800, 300}, {0, 420});
  Picture(*tongZhi.zhenZhuSprite, {1, 0.9f, 0.5f, 0.5f});
  tongZhi.image = &Picture(Child(notice, "Image", {360, 360}, {0, 60}), {1, 1, 1, 1});
  tongZhi.text = &Label(Child(notice, "Text", {800, 80}, {0, -220}), "", 48);
  Label(Child(notice, "Hint", {800, 60}, {0, -400}), "点击任意位置继续", 32);
  // The index in sprites equals the number in the file name, 0 to 3. The registration loop uses
  // the same bound, and the two must change together.
  for (int i = 0; i < 4; ++i)
    tongZhi.sprites.push_back(engine::World::Current().resources().LoadSprite(fmt::format(kNoticeTitle, i)));

  // The continue prompt; it moves to the tip layer when shown.
  GameObject& prompt = Child(root, "NeedToConyiuePlanne", {0, 0}, {0, 0});
  engine::RectOf(prompt).Stretch();
  prompt.AddComponent<engine::Image>().color = {0, 0, 0, 0.5f};
  GameObject& popup = Child(prompt, "NormalPopPanel", {900, 700}, {0, 0});
  GameObject& popBg = Child(popup, "PopBg", {900, 700}, {0, 0});
  Picture(popBg, {0.95f, 0.9f, 0.8f, 1});
  Label(Child(popBg, "Des", {800, 300}, {0, 80}), "", 48);
  auto& continuePrompt = prompt.AddComponent<NeedToConyiuePlanne>();
  // The prompt's three buttons are handed over directly, so their names can change without
  // breaking these links.
  continuePrompt.need = &LabelledButton(popBg, "need", {300, 140}, {180, -220}, "继续");
  continuePrompt.no = &LabelledButton(popBg, "no", {300, 140}, {-180, -220}, "放弃");
  continuePrompt.close = &LabelledButton(popBg, "close", {100, 100}, {400, 300}, "X");
  continuePrompt.close->gameObject().SetTag("remBut");
  tab.needToConyiuePlanne = &continuePrompt;
  prompt.SetActive(false);
  BuildKeyWaveBoxes(root, opening);
  // Built after the boxes, so the pop-up's dark background lies over them.
  BuildMopUpPlane(root);

  // Blocks input while a slide runs.
  GameObject& mask = Child(root, "Mask", {0, 0}, {0, 0});
  engine::RectOf(mask).Stretch();
  // Fully transparent, so the block is felt but not seen. The mask is the last child, which puts
  // it above the controls it has to cover.
  mask.AddComponent<engine::Image>().color = {0, 0, 0, 0};
  mask.SetActive(false);
}

void BuildLevelItem(GameObject& root) {
  engine::RectOf(root).SetSizeDelta({160, 180});
  Picture(Child(root, "Image", {600, 600}, {0, 20}), {1, 1, 1, 1});
  Label(Child(root, "des", {160, 50}, {0, -70}), "", 28);
  root.AddComponent<LevelItem>();
}

// A bare tile with no component of its own: whoever creates one fills in Icon and Num by name.
void BuildLookGiftItem(GameObject& root) {
  engine::RectOf(root).SetSizeDelta({110, 150});
  Picture(Child(root, "Icon", {100, 100}, {0, 20}), {1, 1, 1, 1});
  Label(Child(root, "Num", {110, 40}, {0, -55}), "", 28);
}

}  // namespace

void RegisterMainToBattlePlaneTemplate(engine::Resources& resources) {
  auto opening = std::make_shared<engine::SkeletonData>("宝箱打开");
  opening->AddAnimation("animation", 0.5f);
  // The lambda holds its own share of the skeleton data, which keeps it alive after this function
  // returns and for as long as the template is registered.
  resources.RegisterTemplate("Prefabs/UIPanel/MainToBattlePlane",
                             [opening](GameObject& root) { BuildMainToBattlePlane(root, opening); });
  resources.RegisterTemplate("Prefabs/GamePrefabs/UIPrefabs/LevelItem", BuildLevelItem);
  resources.RegisterTemplate("Prefabs/GamePrefabs/LookGiftItem", BuildLookGiftItem);
  for (const char* path : kStepSprites) resources.RegisterSprite(path);
  for (int i = 0; i < 4; ++i) resources.RegisterSprite(fmt::format(kNoticeTitle, i));
  // The unlock preview's pictures, and the notices' icons that come from the unlock sheet.
  for (const auto& [level, unlocks] : MainToBattlePlane::LevelUnLockTable())
    for (const LevelUnLockItem& unlock : unlocks) resources.RegisterSprite("Pictures/NewPlanePicture/" + unlock.icon);
  resources.RegisterSpriteSheet("Pictures/NewPlanePicture/SaoDang", {"组 26@1x", "转盘@1x"});
  // The sweep notice's animated icon.
  resources.RegisterTemplate("Prefabs/GamePrefabs/UIPrefabs/扫荡", [](GameObject& root) {
    engine::RectOf(root).SetSizeDelta({300, 300});
    Picture(root, {0.9f, 0.8f, 0.3f, 1});
  });
  // Every level's picture, unlocked and locked.
  LevelExcelData levels;
  // Fills the table before its rows are read. The table is a local and is needed just for the
  // paths.
  levels.Init();
  for (const LevelExcelItem& row : levels.items) {
    resources.RegisterSprite("Pictures/" + row.IconPath);
    // Both pictures come from one column: an IconPath of "A" registers "Pictures/A" and
    // "Pictures/A_lock". A new level row therefore needs both images, since ShowLevelOn switches
    // to the second above the frontier.
    resources.RegisterSprite("Pictures/" + row.IconPath + "_lock");
  }
  for (const char* gift : {"icon_gold", "icon_demond", "icon_light", "img_gift_b@1x", "img_gift_g@1x", "img_gift_p@1x"})
    resources.RegisterSprite(std::string("Pictures/NewPlanePicture/GiftSprite/") + gift);
}
