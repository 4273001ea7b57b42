#pragma once
// A horizontal paging scroll view that pages through its normalised position: a swipe turns as
// many pages as its length covers, a short one snaps back. It expects a ScrollRect on its own
// object whose content carries a grid layout, and reads the grid when it starts.
#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class SlideCanCoverScrollView : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  float cellLength = 0;
  float spacing = 0;
  float leftOffset = 0;
  float firstItemLength = 0;
  float oneItemLength = 0;
  float contentLength = 0;
  float oneItemProportion = 0;
  float upperLimit = 0;
  float lowerLimit = 0;
  float lastProportion = 0;
  int totalItemNum = 0;
  int currentIndex = 1;
  float beginMousePositionX = 0;
  float endMousePositionX = 0;
  engine::Ref<engine::Text> pageText;

  // After the first layout, so the content's width is the laid-out one.
  void OnStart() override;
  void Init();
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  void ShowPage();
  engine::Tween snap_;
};
