/*
 * Builds small canvas scenes and clicks in them through simulated input instead of calling
 * handlers directly. A click resolves its path to an object, takes the centre point and checks by
 * raycast that this same object would receive it. Input is sent only after that check, so a
 * covered or missing target fails without a frame being run.
 */
#include "support/ui_pointer.hpp"

#include "engine/input.hpp"
#include "engine/ui_input.hpp"

namespace testing_support {

engine::GameObject& UiCanvas(engine::World& world, std::string name, int sortingOrder, bool withEventSystem) {
  engine::GameObject& canvas = world.CreateObject(std::move(name));
  engine::RectOf(canvas);
  canvas.AddComponent<engine::Canvas>().sortingOrder = sortingOrder;
  // A further canvas in the same world reuses the current dispatcher instead of adding a second
  // one.
  if (withEventSystem && !engine::EventSystem::Current(world))
    world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  return canvas;
}

engine::GameObject& UiBox(engine::World& world, std::string name, engine::Transform& parent, engine::Vec2 offset,
                          engine::Vec2 size) {
  engine::GameObject& go = world.CreateObject(std::move(name), &parent);
  engine::RectTransform& r = engine::RectOf(go);
  r.SetSizeDelta(size);
  r.SetAnchoredPosition(offset);
  go.AddComponent<engine::Image>();
  return go;
}

engine::Vec2 ScreenCenterOf(const engine::GameObject& go) {
  if (auto* r = go.GetComponent<engine::RectTransform>()) return engine::Vec2(r->WorldCenter());
  return engine::Vec2(go.transform().position());
}

testing::AssertionResult ClickPath(engine::Player& player, std::string_view path) {
  engine::World& world = player.world();
  engine::GameObject* target = world.Find(path);
  if (!target) return testing::AssertionFailure() << "no active object at " << path;
  if (!engine::EventSystem::Current(world)) return testing::AssertionFailure() << "no UI dispatcher is on";
  engine::Vec2 at = ScreenCenterOf(*target);
  engine::GameObject* top = engine::RaycastTop(world, at);
  // The handler is compared, not the top hit: a label drawn over its button may be hit first,
  // provided the click still goes to the button.
  engine::GameObject* taker = engine::GetEventHandler<engine::IPointerClickHandler>(top);
  if (taker != target)
    return testing::AssertionFailure() << path << " would not take the click at (" << at.x << ", " << at.y
                                       << "): the top hit is " << (top ? top->name() : "nothing") << ", the click goes to "
                                       << (taker ? taker->name() : "nothing");
  engine::Input::Of(world).Click(at);
  // The frame runs after the click is registered; success does not tell what the handler did.
  player.Frame();
  return testing::AssertionSuccess();
}

}  // namespace testing_support
