// The result panel's object template: the victory and defeat banners, the grid of reward rows,
// the confirm and double buttons; and the reward row. Laid out for the 1290 x 2796 screen.
#include <fmt/format.h>

#include <string>

#include "battle/screen/GameEndPlane.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_layout.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using menu_templates::Child;
using menu_templates::Label;
using menu_templates::Picture;

// InitPanel finds the banners, buttons and reward grid by these child names, so a rename here must
// be repeated there. Only jinagli_down is handed to the panel directly.
void BuildGameEndPlane(engine::GameObject& root) {
  engine::RectOf(root).Stretch();
  // Dims the battle and takes every touch meant for it.
  root.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  auto& panel = root.AddComponent<GameEndPlane>();
  engine::GameObject& win = Child(root, "WinTarget", {900, 300}, {0, 800});
  Label(win, "挑战成功", 80);
  engine::GameObject& fail = Child(root, "FailTarget", {900, 300}, {0, 800});
  Label(fail, "挑战失败", 80);
  // Hidden from the start; ShowReward takes a visible FailTarget as a defeat.
  fail.SetActive(false);

  engine::GameObject& reward = Child(root, "Reward", {1100, 370}, {0, 238});
  auto& grid = reward.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {160, 160};
  grid.spacing = {25, 25};
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Six columns need 6 * 160 + 5 * 25 = 1085, which fits the width of 1100. LayoutAndScaleIn
  // assumes the same six columns and 185 line height, so change them together.
  grid.constraintCount = 6;
  engine::GameObject& item = Child(reward, "Item", {160, 160}, {0, 0});
  Picture(item, {1, 1, 1, 1});
  item.SetActive(false);
  panel.jinagli_down = &Child(root, "jinagli_down", {1100, 120}, {0, -74}).transform();

  // The two buttons sit 250 to either side of the middle; the panel moves this one to x = 0 when
  // it hides the other.
  engine::GameObject& confirm = Child(root, "Button_queren", {400, 160}, {-250, -700});
  confirm.AddComponent<engine::Image>().color = {0.3f, 0.7f, 0.3f, 1};
  confirm.AddComponent<engine::Button>();
  Label(Child(confirm, "Text", {400, 160}, {0, 0}), "确认", 50);
  engine::GameObject& twice = Child(root, "doubleGift", {400, 160}, {250, -700});
  twice.AddComponent<engine::Image>().color = {0.9f, 0.6f, 0.2f, 1};
  twice.AddComponent<engine::Button>();
  Label(Child(twice, "Text", {400, 160}, {0, 0}), "双倍领取", 50);
}

// One reward row; it grows from nothing when it is shown.
void BuildRewardRow(engine::GameObject& root) {
  engine::RectOf(root).SetSizeDelta({160, 160});
  Picture(root, {1, 0.85f, 0.3f, 1});
  // AddRows and SetRowText look up "Num", "Image" and "SuiPian" by name and skip a child they
  // cannot find, so a renamed one would simply stay unfilled.
  Label(Child(root, "Num", {160, 50}, {0, -55}), "", 34);
  Picture(Child(root, "Image", {110, 110}, {0, 10}), {1, 1, 1, 1});
  Picture(Child(root, "SuiPian", {40, 40}, {55, 55}), {0.6f, 0.3f, 0.9f, 1}).gameObject().SetActive(false);
  // ShowEndLess and LayoutAndScaleIn bring the scale to 1; a row that neither reaches stays
  // invisible.
  root.transform().SetLocalScale({0, 0, 0});
}

}  // namespace

void RegisterGameEndPlaneTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/GameEndPlane", BuildGameEndPlane);
  resources.RegisterTemplate("Prefabs/GamePrefabs/GameEndRewardItem", BuildRewardRow);
  // AddRows builds the frame's sprite name from the item's quality, and these are the frames for
  // qualities 1 to 3.
  for (int quality = 1; quality <= 3; ++quality)
    resources.RegisterSprite(fmt::format("Pictures/NewPlanePicture/DesertBattlePlane/bg_{0}", quality));
}
