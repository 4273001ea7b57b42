#pragma once
// Layout groups that place their active children in sibling order, the content-size fitter,
// and the end-of-frame pass that runs them. A group lays out again, at the end of the frame,
// whenever it is switched on or its children, their sizes, its rectangle or its settings have
// changed since its last layout; a child moved by hand stays where it was put until then.
#include <vector>

#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

namespace engine {

class ScrollRect;

struct RectOffset {
  int left = 0, right = 0, top = 0, bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Places the children now.
  void Rebuild();
  // The size the children need, padding included.
  virtual Vec2 PreferredSize() const = 0;
  // Lays out at the end of the frame even when nothing seems changed.
  void SetDirty() { signature_.clear(); }

  void OnEnable() override;
  void OnDisable() override;
  void LateStep();

 protected:
  // Active children with a rectangle transform, in sibling order.
  std::vector<RectTransform*> LaidOutChildren() const;
  template <class F>
  void ForEachLaidOutChild(F&& f) const {
    for (Transform* child : transform().children()) {
      GameObject& go = child->gameObject();
      if (go.destroyed() || !go.activeSelf()) continue;
      if (auto* r = go.GetComponent<RectTransform>()) f(*r);
    }
  }
  virtual void Arrange(const std::vector<RectTransform*>& children) = 0;
  virtual void AddSettings(std::vector<double>& signature) const = 0;
  // The block's upper-left corner in local space, aligned inside the padded rectangle.
  Vec2 BlockOrigin(const Vec2& blockSize) const;
  float AlignX() const;
  float AlignYFromTop() const;
  // Puts a child's upper-left corner at the point of this object's local space.
  static void PlaceUpperLeft(RectTransform& child, const Vec2& corner);

 private:
  void Signature(std::vector<double>& out) const;
  std::vector<double> signature_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;  // may be negative: children overlap
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  Vec2 PreferredSize() const override;

 protected:
  void Arrange(const std::vector<RectTransform*>& children) override;
  void AddSettings(std::vector<double>& s) const override { s.push_back(spacing); }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  Vec2 PreferredSize() const override;

 protected:
  void Arrange(const std::vector<RectTransform*>& children) override;
  void AddSettings(std::vector<double>& s) const override { s.push_back(spacing); }
};

// Rows of equal cells from the upper left; every child takes the cell size.
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Vec2 PreferredSize() const override;
  int ColumnCount(int childCount) const;

 protected:
  void Arrange(const std::vector<RectTransform*>& children) override;
  void AddSettings(std::vector<double>& s) const override;
};

// Sizes its rectangle to what its layout group (or text) needs, at the end of the frame.
class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void OnEnable() override;
  void OnDisable() override;
  void LateStep();
};

// The end-of-frame UI pass: fitters and layout groups, deeper ones first, then scroll views.
// It runs after the frame's tweens.
class UiLayoutService {
 public:
  explicit UiLayoutService(World& world);
  static UiLayoutService& Of(World& world) { return world.Service<UiLayoutService>(); }
  void Add(LayoutGroup& g) { groups_.emplace_back(&g); }
  void Remove(LayoutGroup& g) { Forget(groups_, &g); }
  void Add(ContentSizeFitter& f) { fitters_.emplace_back(&f); }
  void Remove(ContentSizeFitter& f) { Forget(fitters_, &f); }
  void Add(ScrollRect& s);
  void Remove(ScrollRect& s);
  void Step();

 private:
  template <class T>
  static void Forget(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == item; });
  }
  std::vector<Ref<LayoutGroup>> groups_;
  std::vector<Ref<ContentSizeFitter>> fitters_;
  std::vector<Ref<ScrollRect>> scrollRects_;
  // Kept between frames so the pass makes no lists of its own.
  struct Item {
    int depth;
    int kind;  // a fitter sizes its object before that object's group places the children
    size_t order;
    Component* c;
  };
  std::vector<Item> items_;
  std::vector<Ref<Component>> refs_;
  std::vector<Ref<ScrollRect>> scrolls_;
};

}  // namespace engine
