#pragma once
// The strip of picked buffs along the bottom of the battle screen: one icon per Special pick,
// one per General buff id with its count, and the tooltip a press on an icon shows.
#include <string>

#include "engine/ui_graphic.hpp"
#include "engine/ui_input.hpp"
#include "engine/world.hpp"

class Buff;
class BuffPoolItem;

// The tooltip: shown where an icon is pressed, hidden 3 s after the finger is lifted, or as soon
// as its icon is gone.
class buffTip : public engine::Component {
 public:
  static constexpr float kShowSeconds = 3;

  engine::Ref<engine::Text> text;
  float time1 = 0;
  bool isAddTime = false;
  engine::Ref<BuffPoolItem> buffPoolItem;

  void Init();
  // Shows the description for the icon and stops the hide timer.
  void SetDes(const std::string& des, BuffPoolItem* item);
  // The finger is lifted: the hide timer starts from 0.
  void StartHideTimer();
  void OnUpdate() override;
};

class BuffPoolItem : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> buffIcon;
  std::string buffDes;
  engine::Ref<buffTip> tip;
  int id = 0;
  int count = 1;

  void Init(const Buff& buff, buffTip* tip);
  // One more record of the same General buff: the count text shows "X{count}".
  void ShowAddNum();
  // The count text (child 1), or none.
  engine::Text* CountText() const;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};
