/*
 * Fills two recycling lists with sample entries and shows each entry in a cell. OnStart builds the
 * entries and hands them to the list, which calls UpdateInfor when it puts a cell on an entry. A
 * click runs the action of the entry its cell holds at that moment.
 */
#include "devtests/LoopScrollDemos.hpp"

#include <algorithm>
#include <string>

void MyLoopItem::UpdateInfor(const LoopScroolView::LoopItemDataPtr& d) {
  auto* entry = dynamic_cast<MyLoopItemData*>(d.get());
  if (!entry || entry->isEmpty) return;
  engine::Text* label = text ? text.get() : GetComponent<engine::Text>();
  if (label) label->text = std::to_string(entry->num);
}

void LoopItemExample::OnCreate() {
  if (button)
    button->onClick.AddListener([this] {
      if (data1 && data1->clickAction) data1->clickAction();
    });
}

void LoopItemExample::UpdateInfor(const LoopScroolView::LoopItemDataPtr& d) {
  auto entry = std::dynamic_pointer_cast<LoopItemDataExample>(d);
  engine::Image* look = button ? button->GetComponent<engine::Image>() : nullptr;
  if (entry && !entry->isEmpty) {
    if (look) look->color = {1, 1, 1, 1};
    if (showText) showText->text = entry->showText;
    data1 = entry;
  } else {
    // A reused cell still shows its former entry, so a blank one is greyed, its text cleared and
    // data1 dropped, which leaves a click nothing to run.
    if (look) look->color = {0.5f, 0.5f, 0.5f, 1};
    if (showText) showText->text.clear();
    data1.reset();
  }
}

void LoopScrollNumbersDemo::OnStart() {
  if (!list) return;
  std::vector<LoopScroolView::LoopItemDataPtr> entries;
  entries.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) entries.push_back(std::make_shared<MyLoopItemData>(i));
  list->InitInfor(std::move(entries));
}

void LoopScrollButtonsDemo::OnStart() {
  if (!list) return;
  std::vector<LoopScroolView::LoopItemDataPtr> entries;
  for (int i = 0; i < count; ++i) {
    auto entry = std::make_shared<LoopItemDataExample>(i);
    entry->showText = "按钮 " + std::to_string(i);
    // The action checks this Ref on each click, as the shared entry may outlive the demo.
    engine::Ref<LoopScrollButtonsDemo> self(this);
    entry->clickAction = [self, i] {
      if (LoopScrollButtonsDemo* demo = self.get()) demo->clicked.push_back(i);
    };
    entries.push_back(std::move(entry));
  }
  list->InitInfor(std::move(entries));
}
