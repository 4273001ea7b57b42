// Answers the engine keeps between questions (component lookups, whether an object is active,
// rectangles) must change the moment what they are worked out from changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/player.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "support/ui_pointer.hpp"

using namespace engine;
using testing_support::UiBox;
using testing_support::UiCanvas;

namespace {

class Plain : public Component {};
class Other : public Component {};
struct Marker {
  virtual ~Marker() = default;
};
class Marked : public Component, public Marker {};

// Asks, while it is being destroyed, what its own object still holds.
class AsksOnDestroy : public Component {
 public:
  std::vector<std::string>* seen = nullptr;
  std::string name;
  void OnDestroy() override {
    seen->push_back(name + (GetComponent<Plain>() ? " sees Plain" : " sees no Plain"));
    seen->push_back(name + (GetComponent<AsksOnDestroy>() == this ? " sees itself" : " does not see itself"));
  }
};

TEST(KeptLookups, GetComponentFollowsComponentsJoiningAndBeingDestroyed) {
  World world;
  Player player{world};
  GameObject& go = world.CreateObject("Holder");
  EXPECT_EQ(go.GetComponent<Plain>(), nullptr);  // a kept "none"
  Plain& first = go.AddComponent<Plain>();
  EXPECT_EQ(go.GetComponent<Plain>(), &first);
  EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
  Marked& marked = go.AddComponent<Marked>();
  EXPECT_EQ(go.GetComponent<Marker>(), static_cast<Marker*>(&marked));  // cross-cast answers too
  Plain& second = go.AddComponent<Plain>();
  EXPECT_EQ(go.GetComponent<Plain>(), &first);

  // More types asked than the object keeps answers for: each is still right.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(go.GetComponent<Other>(), nullptr);
    EXPECT_EQ(go.GetComponent<Marked>(), &marked);
    EXPECT_EQ(go.GetComponent<Component>(), &first);
    EXPECT_EQ(go.GetComponent<Plain>(), &first);
    EXPECT_EQ(go.GetComponent<Marker>(), static_cast<Marker*>(&marked));
  }

  // A destroy waits for the frame's end; from then on the component is passed over.
  world.Destroy(&first);
  EXPECT_EQ(go.GetComponent<Plain>(), &first);
  player.Frame();
  EXPECT_EQ(go.GetComponent<Plain>(), &second);
  world.Destroy(&second);
  player.Frame();
  EXPECT_EQ(go.GetComponent<Plain>(), nullptr);
  EXPECT_EQ(go.GetComponent<Marker>(), static_cast<Marker*>(&marked));
}

TEST(KeptLookups, ComponentsDestroyedWithTheirObjectAreGoneForTheOnesDestroyedAfterThem) {
  World world;
  Player player{world};
  std::vector<std::string> seen;
  GameObject& go = world.CreateObject("Holder");
  auto& a = go.AddComponent<AsksOnDestroy>();
  a.seen = &seen, a.name = "first";
  go.AddComponent<Plain>();
  auto& b = go.AddComponent<AsksOnDestroy>();
  b.seen = &seen, b.name = "last";
  // Asked before the destroy, so the answers are kept when it begins.
  ASSERT_NE(go.GetComponent<Plain>(), nullptr);
  ASSERT_EQ(go.GetComponent<AsksOnDestroy>(), &a);
  world.DestroyImmediate(&go);
  // One by one: each is marked destroyed before its own callback, the rest after it.
  EXPECT_EQ(seen, (std::vector<std::string>{"first sees Plain", "first does not see itself", "last sees no Plain",
                                            "last does not see itself"}));
}

TEST(KeptActivity, ActiveInHierarchyFollowsAncestorsReparentingAndDestroy) {
  World world;
  Player player{world};
  GameObject& root = world.CreateObject("Root");
  GameObject& mid = world.CreateObject("Mid", &root.transform());
  GameObject& leaf = world.CreateObject("Leaf", &mid.transform());
  GameObject& off = world.CreateObject("Off");
  off.SetActive(false);
  EXPECT_TRUE(leaf.activeInHierarchy());

  root.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_FALSE(mid.activeInHierarchy());
  root.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());

  leaf.transform().SetParent(&off.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  off.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  leaf.transform().SetParent(&mid.transform());

  // Destroyed, it counts as inactive at once, though freed only at the frame's end.
  const ObjectId leafId = leaf.id();
  world.DestroyImmediate(&mid);
  EXPECT_FALSE(leaf.activeInHierarchy());
  player.Frame();
  EXPECT_TRUE(root.activeInHierarchy());
  EXPECT_FALSE(world.IsAliveId(leafId));
}

TEST(KeptRects, ChildRectFollowsAncestorsResizingReparentingAndGainingRectangles) {
  World world;
  Player player{world};
  GameObject& canvas = UiCanvas(world);
  GameObject& big = UiBox(world, "Big", canvas.transform(), {}, {400, 200});
  GameObject& panel = UiBox(world, "Panel", big.transform(), {}, {0, 0});
  panel.GetComponent<RectTransform>()->Stretch();
  GameObject& fill = UiBox(world, "Fill", panel.transform(), {}, {0, 0});
  RectTransform& r = *fill.GetComponent<RectTransform>();
  r.Stretch();
  EXPECT_EQ(r.rect().size(), Vec2(400, 200));

  // A grandparent's resize reaches the grandchild.
  big.GetComponent<RectTransform>()->SetSizeDelta({300, 100});
  EXPECT_EQ(r.rect().size(), Vec2(300, 100));

  // Moved under another rectangle, it takes that one's size.
  GameObject& small = UiBox(world, "Small", canvas.transform(), {}, {50, 60});
  fill.transform().SetParent(&small.transform());
  EXPECT_EQ(r.rect().size(), Vec2(50, 60));

  // Under an object without a rectangle it has only its own size, until that object gains one.
  GameObject& bare = world.CreateObject("Bare", &canvas.transform());
  fill.transform().SetParent(&bare.transform());
  EXPECT_EQ(r.rect().size(), Vec2(0, 0));
  RectOf(bare).SetSizeDelta({70, 80});
  EXPECT_EQ(r.rect().size(), Vec2(70, 80));
  world.Destroy(bare.GetComponent<RectTransform>());
  player.Frame();
  EXPECT_EQ(r.rect().size(), Vec2(0, 0));
}

}  // namespace
