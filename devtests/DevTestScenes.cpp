/*
 * Builds three developer scenes entirely in code and opens them from number keys. Register puts
 * the cell templates and scene builders into the world and creates a lasting object that listens
 * for the keys; a key press then loads a scene additively, which runs its builder. The builders
 * share small helpers for canvases, coloured boxes, captions and lists, and wire components
 * together by setting their references after adding them. The templates must be registered before
 * the list scene is built, because its lists load their cells by path.
 */
#include "devtests/DevTestScenes.hpp"

#include <string>

#include "devtests/FlightPaths.hpp"
#include "devtests/LoopScrollDemos.hpp"
#include "devtests/LoopScrollView.hpp"
#include "devtests/TestSaveData.hpp"
#include "engine/input.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
#include "framework/DeveloperSwitch.hpp"

namespace devtests {

namespace {

using engine::GameObject;
using engine::Vec2;

// These paths are the link between Register, which stores a builder under each, and LoopList,
// which looks the template up again; both sides must use the same constant.
const char* const kNumberCell = "Prefabs/GamePrefabs/DevTests/MyLoopItem";
const char* const kButtonCell = "Prefabs/GamePrefabs/DevTests/LoopItemExample";

GameObject& Box(GameObject& parent, std::string name, Vec2 size, Vec2 pos, engine::Color color) {
  GameObject& go = parent.world().CreateObject(std::move(name), &parent.transform());
  engine::RectTransform& rect = engine::RectOf(go);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(pos);
  go.AddComponent<engine::Image>().color = color;
  return go;
}

engine::Text& Caption(GameObject& parent, std::string text) {
  GameObject& go = parent.world().CreateObject("Text", &parent.transform());
  engine::RectOf(go).SetSizeDelta(engine::RectOf(parent).sizeDelta());
  auto& label = go.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = 36;
  // The caption covers its whole parent, so it must let touches through or it would catch those
  // meant for a button underneath.
  label.raycastTarget = false;
  return label;
}

// A canvas above the game's, so a scene opened over the hub takes the touches.
GameObject& TestCanvas(engine::World& w, const char* name) {
  GameObject& canvas = w.CreateObject(name);
  canvas.AddComponent<engine::Canvas>().sortingOrder = 20;
  engine::RectOf(canvas);
  // The scene is loaded on top of another that may already have an event system, so one is made
  // only when the world has none.
  if (!engine::EventSystem::Current(w)) w.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  return canvas;
}

void BuildNumberCell(GameObject& root) {
  engine::RectOf(root).SetSizeDelta({280, 120});
  root.AddComponent<engine::Image>().color = {0.9f, 0.85f, 0.7f, 1};
  auto& cell = root.AddComponent<MyLoopItem>();
  cell.text = &Caption(root, "");
}

void BuildButtonCell(GameObject& root) {
  engine::RectOf(root).SetSizeDelta({280, 120});
  root.AddComponent<engine::Image>();
  auto& cell = root.AddComponent<LoopItemExample>();
  cell.button = &root.AddComponent<engine::Button>();
  cell.showText = &Caption(root, "");
}

// A scroll view with its content hung from the top and a template cell, hidden when it starts.
LoopScroolView::LoopScrollView& LoopList(GameObject& parent, const char* name, Vec2 pos, const char* cellPath) {
  engine::World& w = parent.world();
  GameObject& view = Box(parent, name, {900, 1000}, pos, {0.2f, 0.2f, 0.25f, 1});
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.horizontal = false;
  GameObject& content = w.CreateObject("Content", &view.transform());
  engine::RectTransform& rect = engine::RectOf(content);
  // Anchors and pivot both sit at the top left corner, so position (0, 0) lines the content up
  // with the view's corner and a taller content grows downwards. With the anchors at one point,
  // the size delta is the actual size.
  rect.SetAnchors({0, 1}, {0, 1});
  rect.SetPivot({0, 1});
  rect.SetSizeDelta({900, 1000});
  rect.SetAnchoredPosition({0, 0});
  scroll.content = &rect;
  auto& list = view.AddComponent<LoopScroolView::LoopScrollView>();
  list.scrollRect = &scroll;
  list.loopContent = &content.AddComponent<LoopScroolView::LoopContent>();
  list.itemPrefab = w.resources().LoadTemplate(cellPath);
  // If the template cannot be loaded or instantiated, the list is still returned, with its
  // itemTemplate left unset.
  if (list.itemPrefab)
    if (GameObject* cell = w.Instantiate(*list.itemPrefab, &view.transform()))
      list.itemTemplate = cell->GetComponent<LoopScroolView::LoopItem>();
  list.padding = {10, 10};
  list.spacing = {10, 10};
  // Three cells 280 wide with two gaps of 10 take 860, or 880 with 10 at both sides, which fits
  // the view's 900. Wider cells or a fourth column would not.
  list.constraintCount = 3;
  return list;
}

void BuildLoopScrollScene(engine::World& w) {
  GameObject& canvas = TestCanvas(w, "LoopScrollCanvas");
  auto& numbers = canvas.AddComponent<LoopScrollNumbersDemo>();
  numbers.list = &LoopList(canvas, "NumberList", {0, 550}, kNumberCell);
  auto& buttons = canvas.AddComponent<LoopScrollButtonsDemo>();
  // The lists are 1000 high and their positions 1100 apart, which leaves a gap of 100 between
  // them.
  buttons.list = &LoopList(canvas, "ButtonList", {0, -550}, kButtonCell);
}

void BuildSaveTestScene(engine::World& w) {
  GameObject& canvas = TestCanvas(w, "SaveTestCanvas");
  auto& test = canvas.AddComponent<TestSaveData>();
  GameObject& save = Box(canvas, "save", {300, 120}, {-200, 600}, {0.3f, 0.8f, 0.3f, 1});
  Caption(save, "save");
  test.save = &save.AddComponent<engine::Button>();
  GameObject& read = Box(canvas, "read", {300, 120}, {200, 600}, {0.4f, 0.7f, 1, 1});
  Caption(read, "read");
  test.read = &read.AddComponent<engine::Button>();
  GameObject& shown = Box(canvas, "text", {1100, 600}, {0, 0}, {0.1f, 0.1f, 0.1f, 1});
  // The caption takes its size from the box, so the box must have its size first; Box sees to that
  // before returning.
  test.text = &Caption(shown, "");
  GameObject& doomed = Box(canvas, "obj", {200, 200}, {0, -600}, {0.8f, 0.3f, 0.3f, 1});
  doomed.AddComponent<desDemo>();
  canvas.AddComponent<DesCon>().obj = &doomed;
  canvas.AddComponent<TestDrag>();
}

// Sends the homing flight off once the scene stands.
class FlightPathDemo : public engine::Component {
 public:
  // A reference rather than a plain pointer, since the flight component destroys itself when it
  // arrives.
  engine::Ref<PaoWuXIan> homing;
  engine::Ref<engine::Transform> target;
  void OnStart() override {
    // Init needs the target, and the builder sets both references only after adding this
    // component, so the launch waits for OnStart.
    if (homing && target) homing->Init(*target);
  }
};

void BuildFlightPathScene(engine::World& w) {
  GameObject& root = w.CreateObject("FlightPaths");
  GameObject& target = w.CreateObject("Target", &root.transform());
  // From (300, 600) to here is 600 across and 1400 up, about 1523 units, or roughly a second and a
  // half at 1000 units per second.
  target.transform().SetPosition({900, 2000, 0});
  GameObject& homing = w.CreateObject("Homing", &root.transform());
  homing.transform().SetPosition({300, 600, 0});
  auto& demo = root.AddComponent<FlightPathDemo>();
  demo.homing = &homing.AddComponent<PaoWuXIan>();
  demo.target = &target.transform();
  GameObject& ballistic = w.CreateObject("Ballistic", &root.transform());
  auto& flight = ballistic.AddComponent<PaoWuXian2>();
  flight.pointA = {200, 800, 0};
  // Level with pointA and 800 to its right, so the arc comes back down to its starting height.
  flight.pointB = {1000, 800, 0};
}

}  // namespace

// With the switch off at this moment nothing is registered, and turning it on later has no effect
// until this is called again.
void Register(engine::World& world) {
  if (!DeveloperSwitch::on) return;
  engine::Resources& res = world.resources();
  res.RegisterTemplate(kNumberCell, BuildNumberCell);
  res.RegisterTemplate(kButtonCell, BuildButtonCell);
  world.RegisterScene(kSaveTestScene, "TestSaveDataScene", BuildSaveTestScene);
  world.RegisterScene(kLoopScrollScene, "LoopScrollViewScene", BuildLoopScrollScene);
  world.RegisterScene(kFlightPathScene, "FlightPathScene", BuildFlightPathScene);
  GameObject& keys = world.CreateObject("DevTestKeys");
  // The key listener has to survive scene changes, or the keys would stop working after the first
  // ordinary load.
  world.DontDestroyOnLoad(&keys);
  keys.AddComponent<DevTestKeys>();
}

void DevTestKeys::OnUpdate() {
  // Checked again each frame, because the listener outlives Register and the switch may have been
  // turned off since.
  if (!DeveloperSwitch::on) return;
  const engine::Input& input = engine::Input::Of(gameObject().world());
  const std::pair<engine::KeyCode, int> keys[] = {{engine::KeyCode::Alpha7, kSaveTestScene},
                                                  {engine::KeyCode::Alpha8, kLoopScrollScene},
                                                  {engine::KeyCode::Alpha9, kFlightPathScene}};
  // The keys are tested independently, so two pressed in the same frame open both scenes.
  for (const auto& [key, scene] : keys)
    if (input.GetKeyDown(key)) gameObject().world().LoadScene(scene, engine::LoadSceneMode::Additive);
}

}  // namespace devtests
