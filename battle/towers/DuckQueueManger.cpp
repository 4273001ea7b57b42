/*
 * Releases queued ducks one at a time: AddBullect appends, OnUpdate shows the front one and closes
 * the isCreat gate, and SetCreat opens it again after the interval.
 */
#include "battle/towers/DuckQueueManger.hpp"

#include "battle/projectiles/RoastDuckBullect.hpp"
#include "framework/GameController.hpp"
#include "framework/GameTrace.hpp"

DuckQueueManger* DuckQueueManger::instance = nullptr;

void DuckQueueManger::OnCreate() {
  instance = this;
  bullects.clear();
  isCreat = true;
  GameTrace::Note("DuckQueueManger added");
}

void DuckQueueManger::AddBullect(RoastDuckBullect* roastDuckBullect) {
  if (roastDuckBullect) bullects.emplace_back(roastDuckBullect);
}

void DuckQueueManger::OnUpdate() {
  if (!isCreat) return;
  // A duck whose object is gone (its screen closed) takes no turn.
  while (!bullects.empty() && !bullects.front()) bullects.pop_front();
  if (bullects.empty()) return;
  RoastDuckBullect* duck = bullects.front().get();
  bullects.pop_front();
  duck->Show();
  // Closed before the wait starts, so that only the routine's end, or a disable, lets the next
  // duck out.
  isCreat = false;
  StartRoutine(SetCreat());
}

engine::Routine DuckQueueManger::SetCreat() {
  GameController* gc = GameController::Instance;
  // A zero or negative speed counts as 1, which keeps the division valid; at speed 2 the wait is
  // 0.2 s.
  const float speed = gc && gc->gameSpeed > 0 ? gc->gameSpeed : 1.0f;
  co_await engine::WaitForSeconds{kInterval / speed};
  isCreat = true;
}
