/*
 * Destroys its own object when HideBaoZiEffet is raised, and unsubscribes in OnDestroy so that the
 * event never calls a component that is gone.
 */
#include "battle/effects/HideCenter.hpp"

#include "framework/GameAction.hpp"

void HideCenter::Init() {
  if (subscribed_) return;
  GameAction::HideBaoZiEffet.Add(this, &HideCenter::Des);
  subscribed_ = true;
}

void HideCenter::Des() { gameObject().world().Destroy(&gameObject()); }

void HideCenter::OnDestroy() {
  if (subscribed_) GameAction::HideBaoZiEffet.Remove(this, &HideCenter::Des);
  subscribed_ = false;
}
