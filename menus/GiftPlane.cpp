/*
 * Fills and shows the reward row. ShowItem, ShowItemWithBattleBox and the OnlyShow calls go
 * through Open, which empties the row; the plain currency calls add to the row as it stands, so
 * they belong after an opening call. Fragment tiles are appended and currency tiles go in front,
 * with tiles_ and the sibling order kept in step. Every one of these calls ends in SetGronpSpace,
 * which hides the pop-up briefly and sets the padding from the final tile count. The builders at
 * the end create the children and templates that Init and AddTile find by name and index.
 */
#include "menus/GiftPlane.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "framework/GameController.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameManager.hpp"
#include "framework/Singleton.hpp"
#include "framework/UIFacade.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/MainToShopPlane.hpp"
#include "menus/TemplateParts.hpp"
#include "platform/GameSDKManager.hpp"

namespace {

// Used both to register the template and to request it, so the two cannot drift apart.
constexpr const char* kTile = "giftItem";
constexpr const char* kRibbon = "Effect/彩带";
constexpr const char* kCoinPicture = "NewPlanePicture/ShopPlane/icon_gold";
constexpr const char* kDiamondPicture = "NewPlanePicture/ShopPlane/icon_demond";
constexpr const char* kPowerPicture = "NewPlanePicture/ShopPlane/icon_1";
constexpr const char* kCouponPicture = "NewPlanePicture/ShopPlane/免3 拷贝 5";

// Null when the child is absent as well as when it lacks a T, so callers need a single check.
template <class T>
T* ChildComponent(engine::GameObject& go, int index) {
  if (index >= go.transform().childCount()) return nullptr;
  return go.transform().GetChild(index)->gameObject().GetComponent<T>();
}

void SetChildActive(engine::GameObject& go, int index, bool active) {
  if (index < go.transform().childCount()) go.transform().GetChild(index)->gameObject().SetActive(active);
}

}  // namespace

// Fewer tiles get more padding, 100 less for each further tile: 1 gives 450 and 4 gives 150. An
// empty row and rows of five or more get kRestPadding.
float GiftPlane::PaddingFor(int tiles) {
  switch (tiles) {
    case 1: return 450;
    case 2: return 350;
    case 3: return 250;
    case 4: return 150;
    default: return kRestPadding;
  }
}

void GiftPlane::Init(MainToShopPlane* host) {
  mainToShopPlane = host;
  // Moves the pop-up under the canvas, taking the UI facade's one first and an object named
  // "Canvas" otherwise; with neither, the parent stays as it is.
  if (UIFacade* ui = economy::CurrentUI(); ui && ui->canvasTransform)
    transform().SetParent(ui->canvasTransform.get(), true);
  else if (engine::GameObject* canvas = gameObject().world().Find("Canvas"))
    transform().SetParent(&canvas->transform(), true);
  engine::Transform& self = transform();
  // The names looked up here are those given in BuildGiftPlaneChildren, which must have run before
  // Init. A part that is not found is logged and stays null, which is why later code tests each
  // one.
  if (engine::Transform* t = self.Find("Image")) {
    par = t;
    group = t->gameObject().GetComponent<engine::GridLayoutGroup>();
  }
  if (engine::Transform* t = self.Find("Button (Legacy)")) button = t->gameObject().GetComponent<engine::Button>();
  if (engine::Transform* t = self.Find("ShareBtn")) ShareBtn = t->gameObject().GetComponent<engine::Button>();
  if (!par || !group || !button || !ShareBtn)
    engine::log::Error("GiftPlane: the pop-up lacks its row, grid, close or share button");
  if (group) group->padding.left = int(kRestPadding);
  if (button) button->onClick.AddListener(this, &GiftPlane::CloseClick);
  if (ShareBtn) ShareBtn->onClick.AddListener(this, &GiftPlane::ShareBtnClick);
  gameObject().SetActive(false);
  canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
  if (!canvasGroup) canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
}

void GiftPlane::CloseClick() {
  PlayEffect("2所有返回或关闭按钮");
  Close();
}

void GiftPlane::Close() {
  if (group) group->padding.left = int(kRestPadding);
  gameObject().SetActive(false);
  economy::RefreshHub();
}

void GiftPlane::ShareBtnClick() {
  // The share result arrives through a callback, and the pop-up may be gone by then; the Ref is
  // checked there in place of a raw this.
  engine::Ref<GiftPlane> self(this);
  Singleton<GameSDKManager>::Instance().ShareAppMessage([self](bool succeed) {
    if (GiftPlane* live = self.get()) live->SucceedCallback(succeed);
  });
}

// A failed share leaves the button up for another try. A successful one hides it before the
// callback runs, so the same showing does not offer the share again.
void GiftPlane::SucceedCallback(bool succeed) {
  if (!succeed) return;
  if (ShareBtn) ShareBtn->gameObject().SetActive(false);
  if (ShareCallback) ShareCallback();
}

// Old tiles are destroyed and also dropped from tiles_ at once; otherwise they would be counted
// with the new row, as destruction completes only at the end of the frame.
void GiftPlane::Open() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  for (const engine::Ref<engine::GameObject>& tile : tiles_)
    if (engine::GameObject* go = tile.get()) go->world().Destroy(go);
  tiles_.clear();
}

std::vector<engine::GameObject*> GiftPlane::Tiles() const {
  std::vector<engine::GameObject*> out;
  for (const engine::Ref<engine::GameObject>& tile : tiles_)
    if (engine::GameObject* go = tile.get()) out.push_back(go);
  return out;
}

engine::GameObject* GiftPlane::AddTile() {
  GameManager* gm = GameManager::Instance;
  engine::GameObject* tile = gm && par ? gm->GetGameObjectResource(FactoryType::GameFactory, kTile, par.get()) : nullptr;
  // The callers address child 0 as the icon, 1 as the count and 2 as the mark, so a tile with
  // fewer than three children is refused.
  if (!tile || tile->transform().childCount() < 3) {
    engine::log::Error("GiftPlane: no reward tile \"{}\" with an icon, a count and a mark", kTile);
    return nullptr;
  }
  tile->SetActive(true);
  return tile;
}

// The card is looked up before a tile is made, so an unknown item leaves no blank tile in the row.
void GiftPlane::AddFragmentTile(int itemId, int count, bool markFragment) {
  DataManager* dm = DataManager::Instance();
  GameManager* gm = GameManager::Instance;
  const itemExcelItem* item = dm ? dm->itemExcelData.GetitemExcelItem(itemId) : nullptr;
  const towersExcelItem* card = item ? dm->towersData.GettowersExcelItem(item->Level) : nullptr;
  if (!card || !gm) {
    engine::log::Error("GiftPlane: fragment item {} names no tower card; no tile is shown for it", itemId);
    return;
  }
  engine::GameObject* tile = AddTile();
  if (!tile) return;
  tiles_.emplace_back(tile);
  if (auto* icon = ChildComponent<engine::Image>(*tile, 0)) icon->sprite = gm->GetTexturePackerSprite(card->IconPath);
  if (auto* text = ChildComponent<engine::Text>(*tile, 1)) text->text = fmt::format("x{0}", count);
  if (auto* frame = tile->GetComponent<engine::Image>(); frame && mainToShopPlane)
    frame->sprite = mainToShopPlane->GetSpriteWithQuality(card->Quality);
  if (markFragment) SetChildActive(*tile, 2, true);
}

void GiftPlane::AddCurrencyTile(const char* picture, int value) {
  // A currency tile hides the share button whatever haveShare was passed to ShowItem, so the
  // button stays only on rows made of fragments alone.
  if (ShareBtn) ShareBtn->gameObject().SetActive(false);
  engine::GameObject* tile = AddTile();
  if (!tile) return;
  // Goes to the front here and becomes the first sibling below; both are needed, since the grid
  // places tiles by sibling order while Tiles() reports this list.
  tiles_.insert(tiles_.begin(), engine::Ref<engine::GameObject>(tile));
  if (auto* icon = ChildComponent<engine::Image>(*tile, 0))
    if (GameManager* gm = GameManager::Instance) icon->sprite = gm->GetSprite(picture);
  if (auto* text = ChildComponent<engine::Text>(*tile, 1)) text->text = fmt::format("X{0}", value);
  SetChildActive(*tile, 2, false);
  tile->transform().SetAsFirstSibling();
}

void GiftPlane::ShowItem(const engine::IntDict<int>& debrisNum, int rate, bool haveShare) {
  Open();
  if (ShareBtn) ShareBtn->gameObject().SetActive(haveShare);
  // The rate scales only the number shown: a count of 3 at rate 2 reads x6. The caller must have
  // granted the scaled amount itself.
  for (const auto& [itemId, count] : debrisNum) AddFragmentTile(itemId, count * rate, true);
  SetGronpSpace();
}

void GiftPlane::ShowItemWithBattleBox(const GameStatic::DebrisDraws& suiPian) {
  Open();
  if (ShareBtn) ShareBtn->gameObject().SetActive(false);
  for (const auto& [item, count] : suiPian)
    if (item) AddFragmentTile(item->id, count, false);
  SetGronpSpace();
}

// Opens a fresh row for a single coin tile, where ShowCoin alone would add to the row of the last
// opening.
void GiftPlane::OnlyShowCoin(int v) {
  Open();
  ShowCoin(v);
}

void GiftPlane::OnlyShowDiamond(int value) {
  Open();
  ShowDiamond(value);
}

void GiftPlane::ShowCoin(int value) {
  AddCurrencyTile(kCoinPicture, value);
  SetGronpSpace();
}

void GiftPlane::ShowDiamond(int diamondReward) {
  AddCurrencyTile(kDiamondPicture, diamondReward);
  SetGronpSpace();
}

void GiftPlane::ShowPower(int value) {
  AddCurrencyTile(kPowerPicture, value);
  SetGronpSpace();
}

void GiftPlane::ShowPhysicalPower(int physicalPower) {
  AddCurrencyTile(kPowerPicture, physicalPower);
  SetGronpSpace();
}

void GiftPlane::ShowfreeAdCoupons(int value) {
  AddCurrencyTile(kCouponPicture, value);
  SetGronpSpace();
}

// Switches the grid off and makes the pop-up transparent, then restores both after one frame's
// time. Killing the earlier tween means several calls in a row leave one pending finish: two
// fragments, then coins and power make three calls, and the last one's tween finds 4 tiles and
// sets the padding to 150.
void GiftPlane::SetGronpSpace() {
  if (group) group->SetEnabled(false);
  if (canvasGroup) canvasGroup->alpha = 0;
  settle_.Kill();
  engine::Ref<GiftPlane> self(this);
  // The tween animates nothing, running from 0 to 0; it serves as a delay of the current frame's
  // length, linked to this object.
  settle_ = engine::tween::Value(0, 0, gameObject().world().time().deltaTime, nullptr)
                .SetLink(gameObject())
                .OnComplete([self] {
                  GiftPlane* p = self.get();
                  if (!p) return;
                  if (p->group) {
                    p->group->SetEnabled(true);
                    // Counted when the delay ends and not when it starts, so tiles added in the
                    // meantime are included.
                    p->group->padding.left = int(PaddingFor(int(p->Tiles().size())));
                  }
                  if (p->canvasGroup) p->canvasGroup->alpha = 1;
                });
}

// Each showing gets its own ribbon, and the caidai test stops a second one from being made while
// the first is there.
void GiftPlane::OnEnable() {
  GameManager* gm = GameManager::Instance;
  if (!gm || caidai) return;
  caidai = gm->GetGameObjectResource(FactoryType::GameFactory, kRibbon, &transform());
}

void GiftPlane::OnDisable() {
  if (engine::GameObject* ribbon = caidai.get()) ribbon->world().Destroy(ribbon);
  // Cleared at once so that the next OnEnable makes a new ribbon, even if the destroyed one has
  // not yet gone.
  caidai = nullptr;
}

namespace {

using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// The order of the children is a contract with AddFragmentTile and AddCurrencyTile, which reach
// icon, count and mark by index.
void BuildGiftItem(engine::GameObject& root) {
  engine::RectOf(root).SetSizeDelta({200, 240});
  Picture(root, {1, 1, 1, 1});
  Picture(Child(root, "Icon", {160, 160}, {0, 20}), {1, 1, 1, 1});
  Label(Child(root, "Num", {200, 50}, {0, -90}), "", 36);
  Picture(Child(root, "SuiPian", {50, 50}, {70, 90}), {1, 1, 1, 1});
}

void BuildRibbon(engine::GameObject& root) {
  engine::RectOf(root).Stretch();
  Picture(root, {1, 1, 1, 0});
}

}  // namespace

// Init finds the row, the close button and the share button by the names given here, so a rename
// has to be made in both places.
void BuildGiftPlaneChildren(engine::GameObject& root) {
  engine::RectOf(root).Stretch();
  // Lies over everything below it while open: no touch reaches the hub.
  root.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  engine::GameObject& row = Child(root, "Image", {1290, 300}, {0, 100});
  auto& grid = row.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {200, 240};
  grid.spacing = {20, 20};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Five tiles of 200 with four gaps of 20 take 1080, which with the left padding of 56 fits the
  // row's 1290; a sixth tile starts a second line.
  grid.constraintCount = 5;
  engine::GameObject& close = Child(root, "Button (Legacy)", {400, 140}, {0, -400});
  close.AddComponent<engine::Image>().color = {0.9f, 0.6f, 0.2f, 1};
  Label(Child(close, "Text (Legacy)", {400, 140}, {0, 0}), "确定", 50);
  close.AddComponent<engine::Button>();
  close.SetTag("remBut");
  engine::GameObject& share = Child(root, "ShareBtn", {400, 140}, {0, -580});
  share.AddComponent<engine::Image>().color = {0.3f, 0.7f, 0.3f, 1};
  Label(Child(share, "Text (Legacy)", {400, 140}, {0, 0}), "分享", 50);
  share.AddComponent<engine::Button>();
}

void RegisterGiftPlaneTemplates(engine::Resources& resources) {
  resources.RegisterTemplate(std::string("Prefabs/GamePrefabs/") + kTile, BuildGiftItem);
  resources.RegisterTemplate(std::string("Prefabs/GamePrefabs/") + kRibbon, BuildRibbon);
  for (const char* picture : {kCoinPicture, kDiamondPicture, kPowerPicture, kCouponPicture})
    resources.RegisterSprite(std::string("Pictures/") + picture);
  // The towers' icons, one sheet per folder, named as the cards name them.
  towersExcelData cards;
  // Loads a table of its own, so registering the templates does not depend on DataManager being
  // there.
  cards.Init();
  std::map<std::string, std::set<std::string>> sheets;
  for (const towersExcelItem& card : cards.items) {
    // The last slash divides sheet from sprite: "a/b/c" adds "c" to sheet "a/b". A path without a
    // slash names no sheet and is skipped, and the set folds cards that share an icon into one
    // name.
    const size_t slash = card.IconPath.rfind('/');
    if (slash == std::string::npos) continue;
    sheets[card.IconPath.substr(0, slash)].insert(card.IconPath.substr(slash + 1));
  }
  for (const auto& [sheet, names] : sheets)
    resources.RegisterSpriteSheet("Pictures/" + sheet, std::vector<std::string>(names.begin(), names.end()));
}
