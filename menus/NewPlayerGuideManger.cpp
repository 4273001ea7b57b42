/*
 * Runs the tutorial overlay from a table in which each row sets the text box, finger, mask, hole
 * and continue button. Init has to come first: it fills the table, makes the overlay, works out
 * the screen ratios and leaves the overlay hidden. ShowGuideWithID then picks a row and ShowGuide
 * applies it, while other methods move the hole and finger to places chosen by the caller. The
 * finger slides in endless routines, so a new slide first stops the earlier one. The current step
 * lives in guiteIndex; SavePlayerGuiteIndex stores its argument in the player data and leaves
 * guiteIndex alone.
 */
#include "menus/NewPlayerGuideManger.hpp"

#include <algorithm>

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/ui_camera.hpp"
#include "framework/GameManager.hpp"
#include "framework/GameTrace.hpp"
#include "framework/UIManager.hpp"
#include "menus/MaskItem.hpp"
#include "menus/MaskShaderSet.hpp"
#include "platform/TDAnalyticsManager.hpp"

// Null until a manager is created and again once that manager is destroyed, so users have to test
// it.
NewPlayerGuideManger* NewPlayerGuideManger::instance = nullptr;

namespace {

using engine::Vec2;

// Progress of a finger slide per second: one slide takes 1.25 s.
constexpr float kFingerSpeed = 0.8f;
// Used for the round holes of the step table; holes placed through SetCirPos take the smaller
// kPlacedHoleRadius.
constexpr float kCircleRadius = 200;
constexpr float kPlacedHoleRadius = 100;

// Null in gives null out, so the result for an absent child can be stored without a separate test.
engine::RectTransform* RectAt(engine::GameObject* go) {
  return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// Pieces of a step-table row; unused fields are 0.
struct FingerPart {
  FingerType type;
  float x1, y1, x2, y2;
};
FingerPart Idle(float x, float y) { return {FingerType::IDLE, x, y, 0, 0}; }
FingerPart Slide(float x1, float y1, float x2, float y2) { return {FingerType::MOVE, x1, y1, x2, y2}; }

// Type 0 is a circle around (x1, y1); type 1 is a rectangle with corners (x1, y1) and (x2, y2).
// centerY matters only for the rectangle.
struct HolePart {
  bool show;
  int type;
  float x1, y1, x2, y2;
  float centerY;
};
constexpr HolePart kNoHole{false, 0, 0, 0, 0, 0, 0};
HolePart Circle(float x, float y) { return {true, 0, x, y, 0, 0, 0}; }
// A rectangular hole between two corners; its hole object stands at (0, centerY).
HolePart Corners(float x1, float y1, float x2, float y2, float centerY = 0) {
  return {true, 1, x1, y1, x2, y2, centerY};
}

struct NextPart {
  bool show;
  const char* label;
};
constexpr NextPart kNoNext{false, ""};
// The empty label has an effect: ShowGuide writes it, which clears the words left by an earlier
// step.
constexpr NextPart kNext{true, ""};

constexpr bool kMaskOn = true;
constexpr bool kMaskOff = false;

// Flattens the parts into GuiteItem's positional arguments. Many neighbours are plain numbers, so
// a swapped pair would still compile; keep the order in step with that constructor.
GuiteItem Step(int id, const char* text, Vec2 box, FingerPart f, bool showMask, HolePart h, NextPart next) {
  return GuiteItem(id, box.x, box.y, text, f.type, f.x1, f.y1, f.x2, f.y2, showMask, 0, 0, h.centerY, h.show, h.x1,
                   h.y1, 0, h.type, h.x2, h.y2, next.show, next.label);
}

}  // namespace

void NewPlayerGuideManger::Init() {
  WriteConfige();
  // Without a DataManager the index keeps its default of 0.
  if (DataManager* dm = DataManager::Instance()) guiteIndex = dm->playerData.guiteIndex;

  engine::World& world = gameObject().world();
  GameManager* gm = GameManager::Instance;
  engine::Transform* canvas = nullptr;
  if (gm && gm->uiManager && gm->uiManager->mUIFacade) canvas = gm->uiManager->mUIFacade->canvasTransform.get();
  if (!canvas) engine::log::Error("the guide overlay has no UI canvas to go under");
  engine::GameObject* overlay =
      gm ? gm->GetGameObjectResource(FactoryType::GameFactory, "UIPrefabs/NewPlayGuide", canvas) : nullptr;
  // If this fails, guidePlane stays empty and ShowGuide logs an error and returns for each step.
  if (overlay) {
    overlay->transform().SetLocalPosition({0, 0, 0});
    FindOverlayParts(*overlay);
  } else {
    engine::log::Error("the guide overlay \"UIPrefabs/NewPlayGuide\" could not be made; guide steps show nothing");
  }

  // Start-up runs before the main scene's camera exists; its pixel size is the screen's.
  engine::Screen& screen = engine::Screen::Of(world);
  engine::Camera* camera = engine::Camera::main(world);
  length = float(camera ? camera->pixelHeight() : screen.height());
  width = float(camera ? camera->pixelWidth() : screen.width());
  // The ratios compare the real screen with the 1290 x 2796 layout: a 1080 x 2340 screen gives
  // about 0.84 for both. FigMove multiplies its target by them.
  lengthRatio = length / rawLength;
  widthRation = width / rawWidth;
  // Comes after the sizes and ratios are set, so the shader part receives a manager with its final
  // values.
  if (MaskShaderSet* shader = maskShaderSet.get()) shader->Init(this);
  HidePlayerGuite();
  GameTrace::Note("NewPlayerGuideManger initialised");
}

// A step is addressed by its position here, not by its number: position 0 holds number 1. Position
// 4 and positions 15 to 20 all carry number 5, so the number cannot serve as a key. Inserting a
// row shifts the later positions, which would change the meaning of a stored guiteIndex. The
// assignment replaces the whole list, so a second call adds no duplicates.
void NewPlayerGuideManger::WriteConfige() {
  const char* const kDrag = "将刷新出的装备拖放到背包中";
  guites = {
      Step(1, "怪物大军即将到来，赶紧布置食物勇士，准备迎战吧！", {0, 339}, Idle(-1000, 100), kMaskOn, kNoHole,
           {true, "点击任意位置进入下一步"}),
      Step(2, kDrag, {0, 1027}, Slide(-386, -1042, 89, -70), kMaskOff, kNoHole, kNoNext),
      Step(3, kDrag, {0, 1027}, Slide(0, -602, 62, 535), kMaskOff, kNoHole, kNoNext),
      Step(4, kDrag, {0, 1027}, Slide(236, -602, 62, 535), kMaskOff, kNoHole, kNoNext),
      Step(5, "包租婆可以提升周围美食属性，尽量挨着摆放,点击可以查看详细信息", {0, 599}, Idle(236, -602), kMaskOn,
           Circle(236, -602), kNext),
      Step(6, "刷新可获得更多美食", {0, -689}, Idle(-1000, -602), kMaskOn, Corners(-190, -1172, 193.3f, -999), kNoNext),
      Step(7, "相同的装备可以合成升级", {0, 1027}, Slide(97, -1042, 89, -70), kMaskOff, kNoHole, kNoNext),
      Step(8, "元宝水饺会在每波结束之后，额外产出银币", {0, 599}, Idle(236, -602), kMaskOn, Circle(236, -602), kNext),
      Step(9, "已筹备齐全，快让美食们参战吧", {0, -689}, Idle(-1000, -602), kMaskOn,
           Corners(221.2f, -1157, 607.8f, -1013), kNoNext),
      Step(10, "点击加速体验更佳", {0, 600}, Idle(-118, 994), kMaskOn, Corners(-262.2f, 936, 16.5f, 1059.6f), kNoNext),
      Step(11, "升级后可以获得属性提升，选择这个增加中毒时间特性吧", {0, 1050}, Idle(0, 540), kMaskOn,
           Corners(-555.13f, 397.9f, 550.8f, 663.1f, 540), kNoNext),
      Step(12, "出现拓展格子，赶紧将其拖放至相邻的空地处获得更大的空间吧！", {0, 1027}, Slide(-318, -948, 89, -70),
           kMaskOff, kNoHole, kNoNext),
      Step(13, "获取了美食碎片，去给美食升级提升战力吧", {0, -440}, Idle(-160, -1228), kMaskOn,
           Corners(-318.78f, -1403, 2.7f, -1057.5f), kNoNext),
      Step(14, "", {0, -4440}, Idle(-414, 729), kMaskOn, Corners(-570.4f, 589.6f, -296.8f, 961.3f), kNoNext),
      Step(15, "美食升级会增加基础属性，达到特定等级会解锁新的技能", {0, -440}, Idle(-205, -971), kMaskOn,
           Corners(-419.8f, -1052.2f, -33.9f, -912.3f), kNoNext),
      Step(5, "成功解锁扫荡功能", {0, 599}, Idle(236, -602), kMaskOn, Corners(340.2f, -884.3f, 577, -592.9f), kNext),
      Step(5, "点击领取奖励，通过关卡等级越高，获的的奖励越高哦！", {0, 599}, Idle(236, -602), kMaskOn,
           Corners(-490, -845.5f, 12.9f, -691.34f), kNext),
      Step(5, "点击任意地方关闭", {0, 599}, Idle(236, -602), kMaskOn, Corners(-645, -1398, 645, 1398), kNext),
      Step(5, "恭喜解锁新装备", {0, 599}, Idle(236, -602), kMaskOn, Corners(-318.78f, -1403, 2.7f, -1057.5f), kNext),
      Step(5, "恭喜解锁新的上阵位", {0, 599}, Idle(236, -602), kMaskOn, Corners(-318.78f, -1403, 2.7f, -1057.5f),
           kNext),
      Step(5, "恭喜解锁活动", {0, 599}, Idle(236, -602), kMaskOn, Corners(318.5f, -1403.7f, 643.4f, -1059.1f), kNext),
  };
}

void NewPlayerGuideManger::FindOverlayParts(engine::GameObject& overlay) {
  guidePlane = &overlay;
  // Logs an absent child and returns null, so one gap in the overlay does not stop the search for
  // the other parts.
  auto part = [&](const char* path) -> engine::GameObject* {
    engine::Transform* t = overlay.transform().Find(path);
    if (!t) engine::log::Error("the guide overlay has no child \"{}\"", path);
    return t ? &t->gameObject() : nullptr;
  };
  if (engine::GameObject* text = part("TaskPlane/Text (Legacy)")) {
    desText = text->GetComponent<engine::Text>();
    // A step's box position moves the parent of the text, so background and words travel together.
    if (engine::Transform* box = text->transform().parent()) desTransform = RectAt(&box->gameObject());
  }
  circle = RectAt(part("circle"));
  finger = RectAt(part("Finger"));
  if (engine::GameObject* button = part("Button (Legacy)")) {
    anyNext = button->GetComponent<engine::Button>();
    // This default lasts until SetButtonAction or ClearButtonAction removes it; neither puts it
    // back.
    if (engine::Button* b = anyNext.get()) b->onClick.AddListener(this, &NewPlayerGuideManger::HidePlayerGuite);
  }
  if (engine::GameObject* label = part("Button (Legacy)/Text (Legacy) (1)"))
    maskText = label->GetComponent<engine::Text>();
  mask = part("Mask");
  if (engine::GameObject* m = mask.get()) {
    MaskItem& filter = m->AddComponent<MaskItem>();
    // circle has to be looked up before this point, because the filter is handed the hole object
    // here.
    filter.Init(circle.get());
    maskItem = &filter;
    maskShaderSet = m->GetComponent<MaskShaderSet>();
  }
  if (!desText || !desTransform || !circle || !finger || !anyNext || !maskText || !maskShaderSet)
    engine::log::Error("the guide overlay lacks a text, rectangle, button or mask shader; those parts stay unchanged");
}

void NewPlayerGuideManger::ShowGuideWithID(int id) {
  // With 21 rows, 20 is accepted and 21 is refused. A refused id leaves guiteIndex as it was.
  if (id < 0 || size_t(id) >= guites.size()) {
    engine::log::Error("guide step {} does not exist (0 to {}); nothing is shown", id, int(guites.size()) - 1);
    return;
  }
  // CanShowGuie compares with this value: after step 6 it is true for 6 and above and false for 5.
  guiteIndex = id;
  ShowGuide(guites[size_t(id)]);
  // Steps are reported counting from 1, so position 0 is sent as 1.
  TDAnalyticsManager::instance().Guide_Step(id + 1);
}

void NewPlayerGuideManger::ShowGuide(const GuiteItem& step) {
  engine::GameObject* plane = guidePlane.get();
  if (!plane) {
    engine::log::Error("guide step with id {} has no overlay to show on", step.id);
    return;
  }
  plane->SetActive(true);
  plane->transform().SetAsLastSibling();

  if (engine::Text* text = desText.get()) text->text = step.desText;
  if (engine::RectTransform* box = desTransform.get()) box->SetAnchoredPosition({step.dexPosX, step.dexPosY});

  const Vec2 pos1{step.fingerPos1X, step.fingerPos1Y};
  // The finger is switched on for each step. Rows that need none place it at x = -1000, well
  // beyond the layout's left edge at -645, half of 1290.
  if (engine::RectTransform* f = finger.get()) f->gameObject().SetActive(true);
  if (step.fingerType == FingerType::MOVE) {
    // One slide at a time: a second one would fight the first over the finger.
    StopAllRoutines();
    StartRoutine(Move(pos1, {step.fingerPos2X, step.fingerPos2Y}));
  } else {
    if (engine::RectTransform* f = finger.get()) f->SetAnchoredPosition(pos1);
    // A slide left over from the previous step would pull the finger away from pos1 again.
    StopAllRoutines();
  }

  if (engine::GameObject* m = mask.get()) m->SetActive(step.showMask);

  engine::RectTransform* hole = circle.get();
  MaskShaderSet* shader = maskShaderSet.get();
  if (step.showCircle) {
    if (hole) {
      hole->gameObject().SetActive(true);
      // This place is final for a circle only; a rectangle moves the object again below.
      hole->SetAnchoredPosition({step.circlePos1X, step.circlePos1Y});
    }
    if (step.circleType == 0) {
      if (shader) shader->SetMaskPos(step.circlePos1X, step.circlePos1Y, kCircleRadius);
    } else {
      if (shader) shader->SetMaskPosJu(step.circlePos1X, step.circlePos1Y, step.quaX2, step.quaY2);
      // The object's place is separate from the drawn rectangle: step 11 draws between y 397.9 and
      // 663.1 and puts the object at (0, 540), while rows without a centerY put it at (0, 0).
      if (hole) hole->SetAnchoredPosition({step.centerPosX, step.centerPosY});
    }
  } else {
    if (hole) hole->gameObject().SetActive(false);
    // Hiding the hole object does not change what the shader draws, so the origin set by an
    // earlier step is overwritten too.
    if (engine::Graphic* g = shader ? shader->material.get() : nullptr) g->material.SetVector("_Origin", {0, 0, 0, 20});
  }

  if (engine::Button* button = anyNext.get()) {
    // The button covers the whole screen. It is off for steps in which the player must drag or
    // press something, since it would take those touches itself.
    button->gameObject().SetActive(step.showAnyNest);
    if (step.showAnyNest)
      if (engine::Text* label = maskText.get()) label->text = step.showAnyNestText;
  }
}

// A running slide is not stopped here; it goes on until ShowGuide or FigMove stops it.
void NewPlayerGuideManger::HidePlayerGuite() {
  if (engine::GameObject* plane = guidePlane.get()) plane->SetActive(false);
}

// Replaces the current action, including the default that hides the overlay, so an action meant to
// close the guide has to call HidePlayerGuite itself.
void NewPlayerGuideManger::SetButtonAction(std::function<void()> action) {
  engine::Button* button = anyNext.get();
  if (!button) {
    engine::log::Error("the guide has no continue button to hook");
    return;
  }
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(action));
}

void NewPlayerGuideManger::ClearButtonAction() {
  if (engine::Button* button = anyNext.get()) button->onClick.RemoveAllListeners();
}

void NewPlayerGuideManger::SavePlayerGuiteIndex(int v) {
  DataManager* dm = DataManager::Instance();
  if (!dm) return;
  dm->playerData.guiteIndex = v;
  // Both fields are set before SaveData so that the same save carries them.
  dm->playerData.isSaveIndex = true;
  dm->SaveData(true);
}

void NewPlayerGuideManger::SetCirPosWioutMask(float x, float y) {
  MaskShaderSet* shader = maskShaderSet.get();
  // Without a shader part the point is used uncorrected.
  const Vec2 at = shader ? shader->GetPos(x, y) : Vec2{x, y};
  if (engine::RectTransform* hole = circle.get()) hole->SetAnchoredPosition(at);
  if (engine::RectTransform* f = finger.get()) f->SetAnchoredPosition(at);
}

void NewPlayerGuideManger::SetCirPos(const engine::Vec3& p) {
  engine::RectTransform* hole = circle.get();
  // The position is given in world space. Setting it first lets anchoredPosition below return the
  // same point in the overlay's coordinates, which the mask needs.
  if (hole) hole->transform().SetPosition(p);
  if (engine::RectTransform* f = finger.get()) f->transform().SetPosition(p);
  if (hole)
    if (MaskShaderSet* shader = maskShaderSet.get()) {
      const Vec2 at = hole->anchoredPosition();
      shader->SetMaskPos(at.x, at.y, kPlacedHoleRadius);
    }
}

void NewPlayerGuideManger::FigMove(const engine::Vec3& p, const engine::Vec2& target) {
  StopAllRoutines();
  // Only the target is scaled; p is taken as a world position. On a 645 x 1398 screen both ratios
  // are 0.5, so a target of (200, 400) becomes (100, 200).
  StartRoutine(MoveTwo({p.x, p.y}, {target.x * widthRation, target.y * lengthRatio}));
}

void NewPlayerGuideManger::HideOtherAction() {
  DataManager* dm = DataManager::Instance();
  engine::GameObject* plane = guidePlane.get();
  // Tests the stored index, not this object's guiteIndex; for a value other than 15 the overlay is
  // left untouched.
  if (!dm || dm->playerData.guiteIndex != 15 || !plane) return;
  // Back to the overlay's normal form, whatever a step moved or hid, before it hides.
  if (engine::RectTransform* hole = circle.get()) hole->transform().SetParent(&plane->transform());
  if (engine::RectTransform* f = finger.get()) f->transform().SetParent(&plane->transform());
  if (engine::GameObject* m = mask.get()) m->SetActive(true);
  if (engine::Button* button = anyNext.get()) button->gameObject().SetActive(true);
  if (engine::RectTransform* box = desTransform.get()) box->gameObject().SetActive(true);
  plane->SetActive(false);
}

engine::Routine NewPlayerGuideManger::Move(Vec2 pos1, Vec2 pos2) {
  float t = 0;
  for (;;) {
    t += kFingerSpeed * gameObject().world().time().deltaTime;
    // At 0.02 s a frame t grows by 0.016, so frame 63 reaches 1.008 and the finger jumps back to
    // pos1.
    if (t > 1) t = 0;
    if (engine::RectTransform* f = finger.get()) f->SetAnchoredPosition(pos1 + (pos2 - pos1) * std::max(t, 0.0f));
    // Gives control back once per pass; without it the endless loop would never let the frame
    // finish.
    co_await engine::WaitEndOfFrame{};
  }
}

// Keeps the timing of Move but works in world space, with z set to 0 on each pass.
engine::Routine NewPlayerGuideManger::MoveTwo(Vec2 pos1, Vec2 pos2) {
  float t = 0;
  for (;;) {
    t += kFingerSpeed * gameObject().world().time().deltaTime;
    if (t > 1) t = 0;
    if (engine::RectTransform* f = finger.get())
      f->transform().SetPosition((pos1 + (pos2 - pos1) * std::clamp(t, 0.0f, 1.0f)).ToVec3(0));
    co_await engine::WaitEndOfFrame{};
  }
}
