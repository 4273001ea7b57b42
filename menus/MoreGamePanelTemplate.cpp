// The more-games panel's object template with its entries, and the side scene they open: a
// small line-drawing game with the back button that returns to the main scene. Laid out for the
// 1290 x 2796 portrait screen.
#include <string>

#include "engine/resources.hpp"
#include "engine/ui_camera.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
#include "framework/SceneIndex.hpp"
#include "menus/MoreGamePanel.hpp"
#include "menus/TemplateParts.hpp"

namespace {

using engine::GameObject;
using menu_templates::Child;
using menu_templates::Label;
using menu_templates::LabelledButton;
using menu_templates::Picture;

// Used both for registering the scene and for looking it up, so the index that goBtnClick loads is
// the one registered.
constexpr int kDrawLineScene = 2;
constexpr const char* kDrawLineName = "DrawLineScene";

// The id is also the key of the saved video count: changing it makes the entry start again at 0.
// An empty scene marks an entry that cannot be opened.
struct Entry {
  int id;
  int videos;
  const char* scene;
  const char* name;
};

// Two entries open the line-drawing game, one with three videos to watch first; the third is
// still to come.
constexpr Entry kEntries[] = {{1001, 0, kDrawLineName, "画线守护"},
                              {1002, 3, kDrawLineName, "画线闯关"},
                              {1003, 0, "", "敬请期待"}};

// Builds the object tree and fills the references that MoreGamePanel and its items work with. The
// counter text is left empty because the item's Init writes or hides it when the panel opens.
void BuildMoreGamePanel(GameObject& root) {
  engine::RectOf(root).Stretch();
  auto& panel = root.AddComponent<MoreGamePanel>();
  GameObject& blocker = Child(root, "bg", {0, 0}, {0, 0});
  engine::RectOf(blocker).Stretch();
  blocker.AddComponent<engine::Image>().color = {0, 0, 0, 0.7f};
  GameObject& body = Child(root, "body", {1100, 1400}, {0, 0});
  Picture(body, {0.9f, 0.85f, 0.75f, 1});
  Label(Child(body, "Title", {600, 100}, {0, 620}), "更多游戏", 60);
  // Row centres lie at 350, 0 and -350; with a height of 300 that leaves gaps of 50. The body ends
  // at -700, so a fourth row, centred there, would hang half outside it.
  float y = 350;
  for (const Entry& e : kEntries) {
    GameObject& row = Child(body, "Game" + std::to_string(e.id), {1000, 300}, {0, y});
    Picture(row, {1, 1, 1, 0.7f});
    auto& item = row.AddComponent<MoreGameItem>();
    item.id = e.id;
    item.UnlockVedioNum = e.videos;
    item.sceneName = e.scene;
    item.icon = &Picture(Child(row, "icon", {200, 200}, {-350, 0}), {0.4f, 0.7f, 1, 1});
    item.gameName = &Label(Child(row, "name", {400, 80}, {-20, 40}), e.name, 44);
    item.vedioNum = &Label(Child(row, "vedioNum", {300, 60}, {-20, -60}), "", 36);
    // Must be set before the item's OnStart, which attaches the click handler only if the button
    // is there.
    item.goBtn = &LabelledButton(row, "goBtn", {240, 120}, {340, 0}, "开始");
    // EnterPanel walks this list, so a row left out of it would not get its saved count.
    panel.moreGameItems.emplace_back(&item);
    y -= 350;
  }
  panel.closeBtn = &LabelledButton(body, "close", {110, 110}, {500, 620}, "X", {0.8f, 0.25f, 0.2f, 1});
}

// The scene brings its own canvas and event system because goBtnClick hides the main canvas and
// disables the main event system before the player gets here.
void BuildDrawLineScene(engine::World& w) {
  GameObject& canvas = w.CreateObject("DrawLineCanvas");
  canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
  GameObject& events = w.CreateObject("DrawLineEventSystem");
  events.AddComponent<engine::EventSystem>();
  GameObject& bg = Child(canvas, "bg", {0, 0}, {0, 0});
  engine::RectOf(bg).Stretch();
  bg.AddComponent<engine::Image>().color = {0.9f, 0.95f, 1, 1};
  Label(Child(canvas, "Title", {900, 120}, {0, 1000}), "画线守护", 64);
  Label(Child(canvas, "Hint", {1000, 100}, {0, 800}), "画一条线挡住落下的怪物", 40);
  GameObject& board = Child(canvas, "Board", {1100, 1500}, {0, -100});
  Picture(board, {1, 1, 1, 1});
  auto& backButton = LabelledButton(canvas, "back", {200, 120}, {-500, 1150}, "返回");
  GameObject& fade = Child(canvas, "Unload", {0, 0}, {0, 0});
  engine::RectOf(fade).Stretch();
  auto& fadeImage = fade.AddComponent<engine::Image>();
  // Starts transparent, so that Back can fade it to opaque black, and inactive, so that this
  // full-screen image does not lie over the back button during play.
  fadeImage.color = {0, 0, 0, 0};
  fade.SetActive(false);
  // DrawLineBut attaches its handler in OnStart, so back has to be assigned by then; without
  // Unload it would leave at once, with no fade.
  auto& leave = canvas.AddComponent<DrawLineBut>();
  leave.back = &backButton;
  leave.Unload = &fadeImage;
}

}  // namespace

// The match is exact, and any other name, the empty one included, gives nullopt, which goBtnClick
// reports as an error instead of loading.
std::optional<int> SideSceneIndex(std::string_view sceneName) {
  if (sceneName == kDrawLineName) return kDrawLineScene;
  return std::nullopt;
}

// Has to run before an entry is opened, since goBtnClick loads the scene by this index.
void RegisterSideScenes(engine::World& world) { world.RegisterScene(kDrawLineScene, kDrawLineName, BuildDrawLineScene); }

void RegisterMoreGamePanelTemplate(engine::Resources& resources) {
  resources.RegisterTemplate("Prefabs/UIPanel/MoreGamePanel", BuildMoreGamePanel);
}
