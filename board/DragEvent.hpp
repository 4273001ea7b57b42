#pragma once
// The drag input of everything draggable in the build phase: pointer and drag events become six
// plain callbacks, accepted only while the build phase runs and for one dragged thing at a time.
#include <functional>

#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/ui_input.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

class DragEvent : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IPointerClickHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
 public:
  std::function<void()> DragBeginCallback;
  std::function<void()> DragCallback;
  std::function<void()> DragEndCallback;
  std::function<void()> PointClick;
  std::function<void()> PointDownClick;
  std::function<void()> PointUpClick;

  // Set in the editor.
  engine::Ref<engine::Transform> DragParent;
  bool isStayGap = false;
  // Object minus pointer at the start of the drag; x and y are used.
  engine::Vec3 GapPos;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // The one being dragged, or none.
  static inline engine::Ref<DragEvent> selectTrans;

  void OnStart() override;
  void OnDestroy() override;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

  // On false, cancels a drag that was left hanging.
  void DargMaskCallbak(bool obj);

  static void ResetStatics() { selectTrans.reset(); }

 private:
  engine::Routine CancelDrag();
  bool Free() const;
  void SetRaycasts(bool on);
};
