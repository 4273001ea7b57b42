#pragma once
// The new-player guide; added to the root at start-up. It owns the fixed table of steps and the
// overlay (mask with one hole, text box, finger, continue button); other panels show steps by
// index and move the hole onto their own markers.
#include <functional>
#include <vector>

#include "engine/datetime.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"
#include "menus/GuiteItem.hpp"

class MaskItem;
class MaskShaderSet;

class NewPlayerGuideManger : public engine::Component {
 public:
  engine::Ref<engine::GameObject> guidePlane;
  engine::Ref<engine::Text> desText;
  engine::Ref<engine::RectTransform> finger;
  engine::Ref<engine::RectTransform> circle;
  engine::Ref<engine::RectTransform> desTransform;
  engine::Ref<engine::Button> anyNext;
  engine::Ref<engine::Text> maskText;
  std::vector<GuiteItem> guites;
  engine::Ref<engine::GameObject> mask;
  int guiteIndex = 0;
  engine::Ref<MaskItem> maskItem;
  static NewPlayerGuideManger* instance;
  engine::Ref<MaskShaderSet> maskShaderSet;
  float length = 0;
  float width = 0;
  float rawLength = 2796;
  float rawWidth = 1290;
  float lengthRatio = 0;
  float widthRation = 0;
  engine::DateTime starNewGuiteTime;

  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
  void Init();
  // id is a list position, 0 to 20.
  void ShowGuideWithID(int id);
  void ShowGuide(const GuiteItem& step);
  void HidePlayerGuite();
  void SetButtonAction(std::function<void()> action);
  void ClearButtonAction();
  void SavePlayerGuiteIndex(int v);
  bool CanShowGuie(int v) const { return v >= guiteIndex; }
  // Moves the hole object and the finger to a reference-layout marker, corrected for tall
  // screens; the drawn hole stays as it is.
  void SetCirPosWioutMask(float x, float y);
  void SetCirPos(const engine::Vec3& p);
  // target is in reference pixels and is scaled to the real screen.
  void FigMove(const engine::Vec3& p, const engine::Vec2& target);
  void HideOtherAction();
  void AddOtherAction() {}
  void ReadConfige() {}
  void WriteConfige();
  // Finger routines, looping until the manager's routines are stopped: Move slides the
  // finger's anchored position, MoveTwo its world position.
  engine::Routine Move(engine::Vec2 pos1, engine::Vec2 pos2);
  engine::Routine MoveTwo(engine::Vec2 pos1, engine::Vec2 pos2);

  static void ResetStatics() { instance = nullptr; }

 private:
  void FindOverlayParts(engine::GameObject& overlay);
};

void RegisterNewPlayGuideTemplate(engine::Resources& resources);
