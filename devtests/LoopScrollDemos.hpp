#pragma once
// The recycling list's demo entries and cells: a list of numbers and a list of clickable texts.
#include <functional>
#include <string>
#include <vector>

#include "devtests/LoopScrollView.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"

class MyLoopItemData : public LoopScroolView::LoopItemData {
 public:
  MyLoopItemData(int i) : LoopItemData(i), num(i) {}
  std::string icon;
  int num = 0;
};

class MyLoopItem : public LoopScroolView::LoopItem {
 public:
  engine::Ref<engine::Text> text;
  void UpdateInfor(const LoopScroolView::LoopItemDataPtr& d) override;
};

class LoopItemDataExample : public LoopScroolView::LoopItemData {
 public:
  using LoopItemData::LoopItemData;
  std::function<void()> clickAction;
  std::string showText;
};

class LoopItemExample : public LoopScroolView::LoopItem {
 public:
  engine::Ref<engine::Text> showText;
  std::shared_ptr<LoopItemDataExample> data1;
  engine::Ref<engine::Button> button;

  void OnCreate() override;
  void UpdateInfor(const LoopScroolView::LoopItemDataPtr& d) override;
};

// The numbers demo: fills its list with `count` numbers when it starts.
class LoopScrollNumbersDemo : public engine::Component {
 public:
  engine::Ref<LoopScroolView::LoopScrollView> list;
  int count = 10000;
  void OnStart() override;
};

// The button demo: texts whose buttons log their entry when clicked.
class LoopScrollButtonsDemo : public engine::Component {
 public:
  engine::Ref<LoopScroolView::LoopScrollView> list;
  int count = 50;
  // Entries clicked, oldest first.
  std::vector<int> clicked;
  void OnStart() override;
};
