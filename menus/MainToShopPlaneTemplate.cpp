// The shop tab's object template: in a scroll view, the special-offer shelf with its re-roll,
// the two blind boxes with the box-level bar, and at the bottom the free coins and the two
// coin packs; outside it, the reward pop-up, the box-opening pop-up, the two box previews, the
// level preview and the offer detail. Laid out for the 1290 x 2796 portrait screen, between
// the hub's two bars.
#include <fmt/format.h>

#include <string>

#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "menus/BlindBoxes.hpp"
#include "menus/GiftPlane.hpp"
#include "menus/MainToShopPlane.hpp"
#include "menus/OfferShelf.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using engine::Vec2;
using menu_templates::LabelledButton;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// Both counts drive the loading in BuildMainToShopPlane and the registration at the end, so a new
// picture needs only a higher count. Quality frames are numbered from 1 and discount badges from
// 0.
constexpr int kQualities = 3;
constexpr int kDiscountBadges = 3;

std::string QualityFrame(int q) { return fmt::format("Pictures/NewPlanePicture/ShopPlane/bg_quality_{0}", q); }
std::string DiscountBadge(int c) { return fmt::format("Pictures/NewPlanePicture/ShopPlane/zhekou_{0}", c); }

// The text starts empty because the tab's code fills it in later.
engine::Text& TextAt(GameObject& parent, std::string name, Vec2 size, Vec2 pos, int fontSize = 40) {
  return Label(Child(parent, std::move(name), size, pos), "", fontSize);
}

// A full-screen pop-up that takes every touch below it; hidden until opened.
GameObject& PopUp(GameObject& root, std::string name) {
  // The zero size is only a placeholder: Stretch then fits the object to its parent.
  GameObject& go = Child(root, std::move(name), {0, 0}, {0, 0});
  engine::RectOf(go).Stretch();
  go.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  go.SetActive(false);
  return go;
}

// Builds one offer: frame, picture, discount badge, caption and a buy button whose currency mark
// sits left of the price. Only slot 0 gets a red dot, as it is the slot that ResetFreeDiamonds
// switches to its free state.
void BuildSlot(GameObject& shelf, int k, engine::Vec2 pos) {
  GameObject& slot = Child(shelf, fmt::format("good{0}", k), {360, 230}, pos);
  Picture(slot, {0.35f, 0.25f, 0.15f, 1});
  Picture(Child(slot, "Image", {120, 120}, {0, 40}), {1, 1, 1, 1});
  Picture(Child(slot, "zhekou", {80, 60}, {-130, 80}), {1, 0.2f, 0.2f, 1});
  TextAt(slot, "Text (Legacy)", {340, 40}, {0, -40}, 30);
  engine::Button& buy = LabelledButton(slot, "Button (Legacy)", {240, 70}, {0, -90});
  TextAt(buy.gameObject(), "Text (Legacy)", {200, 60}, {20, 0}, 36);
  Picture(Child(buy.gameObject(), "Image", {50, 50}, {-90, 0}), {1, 1, 1, 1});
  if (k == 0) Picture(Child(slot, "RedImage", {40, 40}, {160, 100}), {1, 0, 0, 1});
}

void BuildShelf(GameObject& content, MainToShopPlane& tab) {
  tab.timeText = &TextAt(content, "timeText", {500, 60}, {300, 1130});
  GameObject& shelf = Child(content, "bgTop", {1200, 500}, {0, 850});
  const float xs[] = {-400, 0, 400};
  // Slots fill row by row: k % 3 picks the column and k < 3 the upper row. Slot 4 gets column 1
  // and the lower row, so it lands at (0, -120). Columns are 400 apart for slots 360 wide, which
  // leaves gaps of 40.
  for (int k = 0; k < 6; ++k) BuildSlot(shelf, k, {xs[k % 3], k < 3 ? 120.0f : -120.0f});

  GameObject& ref = Child(content, "ref", {1200, 120}, {0, 520});
  engine::Button& reroll = LabelledButton(ref, "refBut", {300, 100}, {300, 0}, "刷新");
  (void)reroll;
  TextAt(ref, "Text (Legacy)", {400, 60}, {-200, 0});
  // Has the size and position of refBut, so that it covers the button exactly when shown. It
  // starts hidden, and the daily resets hide it again.
  Picture(Child(ref, "Unlock", {300, 100}, {300, 0}), {0.3f, 0.3f, 0.3f, 0.8f}).gameObject().SetActive(false);
}

// InitPanel finds the two buy buttons of each box and the level bar by the names given here, while
// the box pictures and the preview button are handed to the tab as fields. Renaming the former
// means changing the paths there too.
void BuildBoxes(GameObject& content, MainToShopPlane& tab) {
  GameObject& boxes = Child(content, "fruitMangHe", {1200, 620}, {0, 60});
  Picture(boxes, {0.3f, 0.2f, 0.12f, 1});
  const char* names[] = {"gift1", "gift2"};
  for (int i = 0; i < 2; ++i) {
    GameObject& gift = Child(boxes, names[i], {560, 440}, {i == 0 ? -300.0f : 300.0f, -60});
    engine::Button& look = LabelledButton(gift, "BoxImage", {260, 220}, {0, 60}, i == 0 ? "普通盲盒" : "精致盲盒");
    (i == 0 ? tab.one : tab.two) = &look;
    LabelledButton(gift, "Button (Legacy)", {220, 100}, {-120, -150}, "视频");
    // The prices are plain text that repeats kOrdinaryBoxDiamonds and kPremiumBoxDiamonds; a
    // changed constant does not change the label.
    LabelledButton(gift, "Button (Legacy) (1)", {220, 100}, {120, -150}, i == 0 ? "20" : "150");
  }
  GameObject& level = Child(boxes, "Level", {800, 80}, {-100, 250});
  engine::Image& bar = Picture(Child(level, "ImageExp", {500, 40}, {0, 0}), {0.3f, 0.8f, 0.3f, 1});
  // A filled image can show just a part of itself, which lets the bar display progress without
  // being resized.
  bar.type = engine::Image::Type::Filled;
  TextAt(level, "Text (Legacy)Level", {160, 60}, {-340, 0});
  TextAt(level, "Text (Legacy)Text", {200, 60}, {340, 0});
  tab.openYuLan = &LabelledButton(boxes, "openYuLan", {160, 80}, {500, 250}, "预览");
}

// The three offers share one button name and differ only by their parent, CanHe1 to CanHe3. The
// labels 200 and 1000 repeat the prices kSmallPackDiamonds and kBigPackDiamonds and have to be
// changed along with them.
void BuildCoinOffers(GameObject& content) {
  const char* names[] = {"CanHe1", "CanHe2", "CanHe3"};
  const char* labels[] = {"", "200", "1000"};
  const float xs[] = {-400, 0, 400};
  for (int i = 0; i < 3; ++i) {
    GameObject& offer = Child(content, names[i], {360, 400}, {xs[i], -850});
    Picture(offer, {0.35f, 0.25f, 0.15f, 1});
    engine::Button& button = LabelledButton(offer, "Button (Legacy) (2)", {300, 110}, {0, -120});
    if (i == 0) {
      // The first child is the video mark of a paid take.
      Picture(Child(button.gameObject(), "Image", {50, 50}, {-110, 0}), {1, 1, 1, 1});
      // Added after the video mark, because UpdateGetFreeCoinUI takes child 0 of the button as
      // that mark, and before the label, so that the half-transparent green does not lie over the
      // text.
      Picture(Child(button.gameObject(), "Green", {300, 110}, {0, 0}), {0.3f, 0.8f, 0.3f, 0.5f});
      TextAt(button.gameObject(), "Text (Legacy) (3)", {260, 80}, {20, 0});
      // The corner mark and the red dot must stay under the same parent, as the tab finds RedImage
      // through the parent of JiaoBiao.
      Picture(Child(offer, "JiaoBiao", {100, 60}, {-130, 170}), {1, 0.3f, 0.2f, 1});
      Picture(Child(offer, "RedImage", {40, 40}, {160, 180}), {1, 0, 0, 1});
    } else {
      Label(Child(button.gameObject(), "Text (Legacy) (3)", {260, 80}, {0, 0}), labels[i], 40);
    }
  }
}

// The page starts without numbers: a level caption between two arrows, two texts in the left
// column and three in the right, all handed to the tab as fields, so these object names are free
// of the path lookups in InitPanel.
void BuildLevelPreview(GameObject& root, MainToShopPlane& tab) {
  GameObject& plane = PopUp(root, "yuanPlane");
  tab.yuanPlane = &plane;
  tab.textLevle = &TextAt(plane, "textLevle", {300, 80}, {0, 500}, 50);
  tab.left = &LabelledButton(plane, "left", {140, 140}, {-400, 500}, "<");
  tab.right = &LabelledButton(plane, "right", {140, 140}, {400, 500}, ">");
  tab.text1 = &TextAt(plane, "text1", {200, 60}, {-300, 200});
  tab.text2 = &TextAt(plane, "text2", {200, 60}, {-300, 100});
  tab.text3 = &TextAt(plane, "text3", {200, 60}, {300, 200});
  tab.text4 = &TextAt(plane, "text4", {200, 60}, {300, 100});
  tab.text5 = &TextAt(plane, "text5", {200, 60}, {300, 0});
  tab.closeYuLan = &LabelledButton(plane, "closeYuLan", {300, 120}, {0, -400}, "关闭");
  tab.closeYuLan->gameObject().SetTag("remBut");
}

template <class Preview>
Preview& BuildBoxPreview(GameObject& root, const char* name, bool purple) {
  GameObject& plane = PopUp(root, name);
  Preview& preview = plane.AddComponent<Preview>();
  preview.text1 = &TextAt(plane, "text1", {200, 60}, {-200, 200});
  preview.text2 = &TextAt(plane, "text2", {200, 60}, {0, 200});
  // The constexpr test drops this statement for the other preview type, so that type needs no
  // text3 member for the template to compile.
  if constexpr (std::is_same_v<Preview, ShopPlaneBoxYuLan2>) preview.text3 = &TextAt(plane, "text3", {200, 60}, {200, 200});
  (void)purple;
  preview.close = &LabelledButton(plane, "close", {120, 120}, {450, 600}, "X");
  preview.vidoOpen = &LabelledButton(plane, "vidoOpen", {280, 120}, {-200, -200}, "视频");
  preview.dimainOpen = &LabelledButton(plane, "dimainOpen", {280, 120}, {200, -200}, "钻石");
  return preview;
}

void BuildOfferDetail(GameObject& root, MainToShopPlane& tab) {
  GameObject& plane = PopUp(root, "SpecialGoodDataPlane");
  auto& detail = plane.AddComponent<SpecialGoodDataPlane>();
  // Frame, picture and fragment mark are stacked in this order. The 200 wide icon leaves a 20 wide
  // border of the 240 wide frame, and the mark at (90, 490) sits 90 right of and 90 above their
  // centre (0, 400).
  detail.image_bg = &Picture(Child(plane, "image_bg", {240, 240}, {0, 400}), {1, 1, 1, 1});
  detail.icon = &Picture(Child(plane, "icon", {200, 200}, {0, 400}), {1, 1, 1, 1});
  detail.suipian = &Picture(Child(plane, "suipian", {50, 50}, {90, 490}), {1, 1, 1, 1});
  detail.textNum = &TextAt(plane, "textNum", {200, 60}, {0, 220});
  GameObject& des = Child(plane, "textDes", {800, 300}, {0, 0});
  detail.textDes = &Label(des, "", 40);
  detail.buy = &LabelledButton(plane, "buy", {320, 120}, {0, -300});
  detail.image = &Picture(Child(detail.buy->gameObject(), "image", {50, 50}, {-110, 0}), {1, 1, 1, 1});
  detail.textPrice = &TextAt(detail.buy->gameObject(), "textPrice", {200, 80}, {30, 0});
  detail.close = &LabelledButton(plane, "close", {120, 120}, {450, 600}, "X");
  detail.close->gameObject().SetTag("remBut");
  tab.specialGoodDataPlane = &detail;
}

void BuildBoxTip(GameObject& root, MainToShopPlane& tab) {
  GameObject& plane = PopUp(root, "BoxTip");
  auto& tip = plane.AddComponent<BoxTip>();
  tip.text = &TextAt(plane, "title", {600, 100}, {0, 600}, 60);
  for (const char* kind : {"jin", "yin"}) {
    GameObject& box = Child(plane, kind, {600, 600}, {0, 0});
    auto& list = std::string(kind) == "jin" ? tip.jinGames : tip.yinGames;
    const char* parts[] = {"glow", "closed", "opened"};
    // Both lists receive their parts in the same order, glow 0, closed 1 and opened 2, so an index
    // means the same part for either box. Reordering the names would shift what code using these
    // lists shows.
    for (const char* part : parts) list.emplace_back(&Picture(Child(box, part, {500, 500}, {0, 0}), {1, 0.9f, 0.5f, 0.5f}).gameObject());
  }
  // The tap lands anywhere on the box.
  GameObject& tap = Child(plane, "button", {700, 700}, {0, 0});
  // Almost invisible, but the button needs a graphic to receive touches. It is added after both
  // boxes and is 100 wider, so it lies over whichever one is shown.
  tap.AddComponent<engine::Image>().color = {0, 0, 0, 0.01f};
  tip.button = &tap.AddComponent<engine::Button>();
  tab.boxTip = &tip;
}

// Adds the tab component first, since the builders below store their widgets in its fields. What
// they do not store is found later by path in InitPanel.
void BuildMainToShopPlane(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& tab = root.AddComponent<MainToShopPlane>();
  engine::Resources& res = root.world().resources();
  // The push order sets the index: frame 1 lands at 0, which is why GetSpriteWithQuality subtracts
  // 1, while badge 0 lands at 0 and needs no shift.
  for (int q = 1; q <= kQualities; ++q) tab.sprites.push_back(res.LoadSprite(QualityFrame(q)));
  for (int c = 0; c < kDiscountBadges; ++c) tab.discountSprite.push_back(res.LoadSprite(DiscountBadge(c)));

  GameObject& view = Child(root, "Scroll View", {1290, 2000}, {0, -40});
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  view.AddComponent<engine::Image>().color = {0.2f, 0.15f, 0.1f, 1};
  GameObject& viewport = Child(view, "Viewport", {1290, 2000}, {0, 0});
  // Content is 2400 high in a viewport of 2000, which leaves 400 to scroll. A section added below
  // the coin offers needs a greater height here.
  GameObject& content = Child(viewport, "Content", {1290, 2400}, {0, 0});
  {
    engine::RectTransform& rect = engine::RectOf(content);
    // Anchors and pivot at the top centre put the content's upper edge on the viewport's, so the
    // tab opens at the shelf and the surplus height hangs below. The position is set last because
    // it is measured from these anchors and this pivot.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, 0});
  }
  scroll.viewport = &engine::RectOf(viewport);
  scroll.content = &engine::RectOf(content);
  BuildShelf(content, tab);
  BuildBoxes(content, tab);
  BuildCoinOffers(content);

  BuildLevelPreview(root, tab);
  tab.shopPlaneBoxYuLan1 = &BuildBoxPreview<ShopPlaneBoxYuLan1>(root, "ShopPlaneBoxYuLan1", false);
  tab.shopPlaneBoxYuLan2 = &BuildBoxPreview<ShopPlaneBoxYuLan2>(root, "ShopPlaneBoxYuLan2", true);
  BuildOfferDetail(root, tab);
  BuildBoxTip(root, tab);

  // Has to stay a direct child of the root under this name: InitPanel looks for Panel there and
  // adds the GiftPlane component to it.
  GameObject& panel = Child(root, "Panel", {0, 0}, {0, 0});
  BuildGiftPlaneChildren(panel);
}

}  // namespace

// The pictures are registered together with the template that loads them, and through the same
// name helpers, so that both sides use identical paths.
void RegisterMainToShopPlaneTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/MainToShopPlane", BuildMainToShopPlane);
  for (int q = 1; q <= kQualities; ++q) resources.RegisterSprite(QualityFrame(q));
  for (int c = 0; c < kDiscountBadges; ++c) resources.RegisterSprite(DiscountBadge(c));
  for (const char* mark : {"Pictures/NewPlanePicture/ShopPlane/icon_gold_s", "Pictures/NewPlanePicture/ShopPlane/icon_demond_s"})
    resources.RegisterSprite(mark);
  RegisterGiftPlaneTemplates(resources);
}
