#pragma once
// Building small UI scenes and clicking through the real hit test.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "engine/player.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace testing_support {

// A root canvas over the whole screen; with a dispatcher unless told otherwise.
engine::GameObject& UiCanvas(engine::World& world, std::string name = "Canvas", int sortingOrder = 0,
                             bool withEventSystem = true);
// An object with a rectangle of the given size, centred on its parent plus the offset, and an
// image that takes raycasts.
engine::GameObject& UiBox(engine::World& world, std::string name, engine::Transform& parent, engine::Vec2 offset = {},
                          engine::Vec2 size = {100, 100});
// The screen point at the centre of the object's rectangle.
engine::Vec2 ScreenCenterOf(const engine::GameObject& go);

// Presses and releases at the centre of the object at the path ("Canvas/Panel/Button") and
// steps one frame. Fails, naming what lies on top, when the object is missing, inactive or
// would not take the click.
testing::AssertionResult ClickPath(engine::Player& player, std::string_view path);

}  // namespace testing_support
