/*
 * Checks how the factories behind GameManager and GameController load assets, make and take back
 * objects, and remember results, including failed ones. A test registers templates or assets in
 * the world's resources, asks for them through the manager or controller, and then checks
 * pointers, load counts and captured log lines. Two parameterised suites run one test body over
 * several kinds of object or asset. Registration has to come before the first request, because a
 * miss is cached and a later registration does not cure it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "framework/FactoryManager.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/services_fixture.hpp"

namespace {

// Counts lines whose level and whole text both match. Unlike Contains, this can tell a warning
// given once from one repeated at each request.
int CountLines(const engine::log::Capture& cap, engine::log::Level level, const std::string& text) {
  int n = 0;
  for (const auto& line : cap.Lines())
    if (line.level == level && line.text == text) ++n;
  return n;
}

class FactoriesTest : public ServicesTest {
 protected:
  // The world belongs to the base class, which is constructed first, so it is ready when the
  // services root is built in it.
  FactoriesTest() : r(BuildServicesRoot(world)) {}
  engine::Resources& res() { return world.resources(); }
  GameManager& gm() { return *r.manager; }
  ServicesRoot r;
};

struct ObjectFactoryCase {
  FactoryType type;
  // Put directly in front of the requested name, so it must end with a slash: "Prefabs/UI/" and
  // "Items/Bun" give "Prefabs/UI/Items/Bun".
  const char* loadPath;
};

class ObjectFactoryTest : public FactoriesTest, public ::testing::WithParamInterface<ObjectFactoryCase> {};

// Both requests create an object, but only the first loads the template, hence two different
// pointers and a load count of 1. The object is named after the last part of the path, so
// "Items/Bun" becomes "Bun(Clone)".
TEST_P(ObjectFactoryTest, EveryRequestMakesANewObjectFromATemplateLoadedOnce) {
  std::string path = std::string(GetParam().loadPath) + "Items/Bun";
  res().RegisterTemplate(path, [](engine::GameObject&) {});
  engine::GameObject* first = gm().GetGameObjectResource(GetParam().type, "Items/Bun");
  // The third argument becomes the parent; the first request leaves it out and gets an object
  // without one.
  engine::GameObject* second = gm().GetGameObjectResource(GetParam().type, "Items/Bun", &r.root->transform());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(first->name(), "Bun(Clone)");
  EXPECT_EQ(first->transform().parent(), nullptr);
  EXPECT_EQ(second->transform().parent(), &r.root->transform());
  EXPECT_EQ(res().LoadCount(path), 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectFactoryTest,
                         ::testing::Values(ObjectFactoryCase{FactoryType::UIPanelFactory, "Prefabs/UIPanel/"},
                                           ObjectFactoryCase{FactoryType::UIFactory, "Prefabs/UI/"},
                                           ObjectFactoryCase{FactoryType::GameFactory, "Prefabs/GamePrefabs/"}));

// The first request loads, finds nothing and stores that result. The second is answered from the
// store although the template now exists. So the load and the warning happen once, while the Info
// line about the failed request appears both times.
TEST_F(FactoriesTest, MissingTemplateIsRememberedWarnedOnceAndStaysMissingWhenItAppearsLater) {
  engine::log::Capture cap;
  EXPECT_EQ(gm().GetGameObjectResource(FactoryType::GameFactory, "Bullet/Nope"), nullptr);
  res().RegisterTemplate("Prefabs/GamePrefabs/Bullet/Nope", [](engine::GameObject&) {});
  EXPECT_EQ(gm().GetGameObjectResource(FactoryType::GameFactory, "Bullet/Nope"), nullptr);
  EXPECT_EQ(res().LoadCount("Prefabs/GamePrefabs/Bullet/Nope"), 1);
  EXPECT_EQ(CountLines(cap, engine::log::Level::Warning, "Bullet/Nope获取为空"), 1);
  EXPECT_EQ(CountLines(cap, engine::log::Level::Info, "Bullet/Nope GetItem获取失败"), 2);
}

TEST_F(FactoriesTest, PushedObjectIsDeactivatedMovedToTheRootAtOriginAndDestroyedNeverReused) {
  res().RegisterTemplate("Prefabs/GamePrefabs/Bullet/Pea", [](engine::GameObject&) {});
  engine::GameObject* pea = r.controller->GetGameObjectResource("Bullet/Pea");
  ASSERT_NE(pea, nullptr);
  // Moved away from the origin so that the reset to zero on return can be seen.
  pea->transform().SetPosition({3, 4, 0});
  // The raw pointer cannot tell whether the object still lives; this handle turns false once it
  // has been destroyed.
  engine::Ref<engine::GameObject> handle(pea);
  r.controller->PushGameObjectToFactory("Bullet/Pea", pea);
  EXPECT_FALSE(pea->activeSelf());
  EXPECT_EQ(pea->transform().parent(), &r.root->transform());
  EXPECT_EQ(pea->transform().position(), (engine::Vec3{0, 0, 0}));
  // Asked for before the frame ends, while the old object still exists, so a different address
  // really means a different object.
  engine::GameObject* next = r.controller->GetGameObjectResource("Bullet/Pea");
  EXPECT_NE(next, pea);
  player.Frame();
  EXPECT_FALSE(handle);
}

// An unknown name still gets the object switched off and moved under the root, but not destroyed.
// Compare the pushed pea above, whose handle is empty after one frame.
TEST_F(FactoriesTest, PushingANameTheFactoryNeverMadeWarnsAndLeavesTheObjectInactiveUnderTheRoot) {
  engine::log::Capture cap;
  engine::GameObject& stray = world.CreateObject("stray");
  engine::Ref<engine::GameObject> handle(&stray);
  gm().PushGameObjectToFactory(FactoryType::UIFactory, "Img_Mask", &stray);
  player.Frame();
  ASSERT_TRUE(handle);
  EXPECT_FALSE(stray.activeSelf());
  EXPECT_EQ(stray.transform().parent(), &r.root->transform());
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "当前没有Img_Mask对象池中"));
}

struct ResourceCase {
  const char* name;
  const char* loadPath;
  const char* warning;  // followed by the full path
};

// Register and Get choose the call from the name of the case, so one test body serves three asset
// types. Get returns a plain const void pointer because the types differ and the test only
// compares addresses. A new kind needs a branch in both methods.
class ResourceFactoryTest : public FactoriesTest, public ::testing::WithParamInterface<ResourceCase> {
 protected:
  void Register(const std::string& path) {
    std::string kind = GetParam().name;
    if (kind == "clip") res().RegisterClip(path);
    if (kind == "sprite") res().RegisterSprite(path);
    if (kind == "controller") res().RegisterRuntimeAnimatorController(path);
  }
  const void* Get(std::string_view path) {
    std::string kind = GetParam().name;
    if (kind == "clip") return gm().GetAudioClip(path);
    if (kind == "sprite") return gm().GetSprite(path);
    return gm().GetRuntimeAnimatorController(path);
  }
};

TEST_P(ResourceFactoryTest, AssetIsLoadedOnceFromItsFolderAndAMissIsCachedWithOneWarning) {
  std::string folder = GetParam().loadPath;
  Register(folder + "Main/Here");
  engine::log::Capture cap;
  const void* here = Get("Main/Here");
  EXPECT_NE(here, nullptr);
  EXPECT_EQ(Get("Main/Here"), here);
  EXPECT_EQ(res().LoadCount(folder + "Main/Here"), 1);

  EXPECT_EQ(Get("Main/Gone"), nullptr);
  // Registered only after the miss, so the null that follows must come from the cache.
  Register(folder + "Main/Gone");
  EXPECT_EQ(Get("Main/Gone"), nullptr);
  EXPECT_EQ(res().LoadCount(folder + "Main/Gone"), 1);
  // One line in total: successful requests and the repeated miss log nothing.
  EXPECT_EQ(cap.Lines().size(), 1u);
  EXPECT_EQ(CountLines(cap, engine::log::Level::Warning, GetParam().warning + folder + "Main/Gone"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ResourceFactoryTest,
    ::testing::Values(ResourceCase{"clip", "AudioSource/", "AudioClip加载失败,"},
                      ResourceCase{"sprite", "Pictures/", "Sprite加载失败, "},
                      ResourceCase{"controller", "Animator/AnimatorController/", "RuntimeAnimatorController加载失败, "}),
    [](const auto& info) { return std::string(info.param.name); });

// The path is split at its last slash: "UI/Icons/coin" means sprite "coin" in the sheet
// "Pictures/UI/Icons". The request for "gem" uses the sheet already loaded for "coin", so the load
// count stays at 1.
TEST_F(FactoriesTest, SheetSpritesComeFromOneLoadOfTheSheetAndAreCachedByFullPath) {
  res().RegisterSpriteSheet("Pictures/UI/Icons", {"coin", "gem"});
  const engine::Sprite* coin = gm().GetTexturePackerSprite("UI/Icons/coin");
  const engine::Sprite* gem = gm().GetTexturePackerSprite("UI/Icons/gem");
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(coin->name, "coin");
  EXPECT_EQ(gem->name, "gem");
  EXPECT_EQ(gm().GetTexturePackerSprite("UI/Icons/coin"), coin);
  EXPECT_EQ(res().LoadCount("Pictures/UI/Icons"), 1);
}

TEST_F(FactoriesTest, SpriteMissingFromALoadedSheetWarnsTwiceReloadsTheSheetOnceAndIsCached) {
  res().RegisterSpriteSheet("Pictures/UI/Icons", {"coin"});
  gm().GetTexturePackerSprite("UI/Icons/coin");
  // The capture starts after the successful request, so the warnings counted below belong to
  // "star".
  engine::log::Capture cap;
  EXPECT_EQ(gm().GetTexturePackerSprite("UI/Icons/star"), nullptr);
  EXPECT_EQ(gm().GetTexturePackerSprite("UI/Icons/star"), nullptr);
  EXPECT_EQ(CountLines(cap, engine::log::Level::Warning, "图集中未查找到名为：<star>的精灵"), 2);
  EXPECT_EQ(CountLines(cap, engine::log::Level::Warning, "TexturePacker加载失败, Pictures/UI/Icons/star"), 1);
  // One load was for "coin" and one more was for the missing "star". The second request for "star"
  // adds none.
  EXPECT_EQ(res().LoadCount("Pictures/UI/Icons"), 2);
}

// A name without a slash leaves no sheet to load, so the request fails and the warning gives the
// whole path.
TEST_F(FactoriesTest, SheetPathWithoutASpriteSegmentWarnsAndYieldsNothing) {
  engine::log::Capture cap;
  EXPECT_EQ(gm().GetTexturePackerSprite("coin"), nullptr);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "TexturePacker加载失败, Pictures/coin"));
}

}  // namespace
