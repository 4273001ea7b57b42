#include "battle/towers/DuckQueueManger.hpp"

#include "framework/GameTrace.hpp"

DuckQueueManger* DuckQueueManger::instance = nullptr;

void DuckQueueManger::OnCreate() {
  instance = this;
  GameTrace::Note("DuckQueueManger added");
}
