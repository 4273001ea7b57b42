/*
 * Raises DargMask with false when the mask is touched or, with the developer switch on, when L is
 * pressed; DargModelPanel listens and hides the mask.
 */
#include "board/DargMaskMono.hpp"

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "framework/DeveloperSwitch.hpp"
#include "framework/GameAction.hpp"

void DargMaskMono::OnPointerDown(engine::PointerEventData&) { GameAction::DargMask.Raise(false); }

void DargMaskMono::OnBeginDrag(engine::PointerEventData&) { engine::log::Error("OnBeginDrag"); }

void DargMaskMono::OnUpdate() {
  // Developer key: cancel a hanging drag without touching the screen.
  if (DeveloperSwitch::on && engine::input::GetKeyDown(engine::KeyCode::L)) GameAction::DargMask.Raise(false);
}
