#pragma once
// A horizontal paging scroll view that moves its content node by one cell per page, whatever the
// swipe's length, from its buttons or a drag. It expects a ScrollRect on its own object whose
// content carries a grid layout, and reads the grid when it starts.
#include <string_view>

#include "engine/tween.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

// Takes the page-change messages a SliderScrollView sends up its object tree.
class IPageMessageReceiver {
 public:
  virtual ~IPageMessageReceiver() = default;
  // "ToNextLevel" or "ToLastLevel".
  virtual void ReceiveMessage(std::string_view message) = 0;
};

class SliderScrollView : public engine::Component, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::RectTransform> contentTrans;
  float cellLength = 0;
  float spacing = 0;
  float leftOffset = 0;
  float moveOneItemLength = 0;
  engine::Vec3 currentContentLocalPos;
  engine::Vec3 contentInitPos;
  engine::Vec2 contentTransSize;
  int totalItemNum = 0;
  int currentIndex = 1;
  float beginMousePositionX = 0;
  float endMousePositionX = 0;
  engine::Ref<engine::Text> pageText;
  bool needSendMessage = false;

  void OnStart() override;
  void Init();
  void ToNextPage();
  void ToLastPage();
  void UpdatePanel(bool toNext);
  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void SetContentLength(int itemNum);
  void InitScrollLength();

 private:
  void ShowPage();
  // Moves the content by one page, backwards for a negative step.
  void MoveContent(float step);
  engine::Tween move_;
};
