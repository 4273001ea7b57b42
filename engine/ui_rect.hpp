#pragma once
// UI space: the screen, rectangle transforms, canvases and canvas groups.
//
// The UI is drawn in an overlay space where world units are screen pixels: a root canvas
// covers the screen with its centre at (width / 2, height / 2), so a pointer position is also
// a world position. A rectangle transform keeps the object's local position as the truth and
// reads its anchored position from it; changing a rectangle's anchors, pivot or size keeps the
// anchored positions of it and of the rectangles below it, as a parent's resize does.
#include <array>

#include "engine/math.hpp"
#include "engine/world.hpp"

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr explicit Vec2(const Vec3& v) : x(v.x), y(v.y) {}
  constexpr Vec3 ToVec3(float z = 0) const { return {x, y, z}; }
  constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2& o) const = default;
  float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  static constexpr Vec2 Scale(const Vec2& a, const Vec2& b) { return {a.x * b.x, a.y * b.y}; }
};

// A rectangle by its lower-left corner and size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(const Vec2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
  bool operator==(const Rect&) const = default;
};

// Screen size in pixels and the safe area; tests and the app set them. Changing the size
// refits the root canvases.
class Screen {
 public:
  explicit Screen(World& world) : world_(world) {}
  static Screen& Of(World& world) { return world.Service<Screen>(); }
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 center() const { return {float(width_) / 2, float(height_) / 2}; }
  void SetSize(int width, int height);
  Rect safeArea() const { return safeArea_; }
  void SetSafeArea(const Rect& area) { safeArea_ = area; }

 private:
  World& world_;
  // A phone in portrait, the size the layouts were drawn for.
  int width_ = 1290;
  int height_ = 2796;
  Rect safeArea_{0, 0, 1290, 2796};
};

class RectTransform : public Component {
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(const Vec2& v);
  void SetAnchorMax(const Vec2& v);
  void SetAnchors(const Vec2& min, const Vec2& max);
  void SetPivot(const Vec2& v);
  void SetSizeDelta(const Vec2& v);
  // Stretches over the whole parent rectangle, centred on it.
  void Stretch();

  // The pivot's offset from the anchors' reference point in the parent rectangle.
  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(const Vec2& p);

  // In local space, relative to the pivot.
  Rect rect() const;
  // Lower-left, upper-left, upper-right, lower-right, in world space.
  std::array<Vec3, 4> GetWorldCorners() const;
  Vec3 WorldCenter() const;
  bool ContainsWorldPoint(const Vec3& world) const;

 private:
  RectTransform* ParentRect() const;
  Vec2 AnchorReference() const;
  template <class F>
  void KeepAnchoredPositions(F&& change);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  // A rectangle follows its own and its ancestors' anchors and sizes, the hierarchy and which
  // objects have rectangles: it is kept until one of those changes anywhere.
  struct Stamp {
    uint64_t shapes = 0, hierarchy = 0, components = 0;
    bool operator==(const Stamp&) const = default;
  };
  inline static uint64_t shapeChanges_ = 1;
  mutable Stamp rectStamp_;
  mutable Rect rect_;
};

// The object's rectangle transform, added when it has none.
RectTransform& RectOf(GameObject& go);

// A UI canvas. A root canvas covers the screen; later sorting orders draw above earlier ones.
class Canvas : public Component {
 public:
  int sortingOrder = 0;
  void OnCreate() override;
  bool isRootCanvas() const;
  void FitToScreen();
};

// Alpha, interactability and raycast blocking of a whole subtree.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// Combined over the object's enabled canvas groups, up to one that ignores its parents.
float GroupAlpha(const GameObject& go);
bool GroupsInteractable(const GameObject& go);
bool GroupsBlockRaycasts(const GameObject& go);

}  // namespace engine
