/*
 * Plays the publisher's side of login, adverts and gift codes, answering within the call itself.
 * Outcomes come from the world's NextAdOutcome: Take uses one up, Peek leaves it in place, and
 * where none is set the call succeeds. Login and account results go to the registered
 * IVeyCallback, advert events to the callbacks passed with each call.
 */
#include "platform/sdk/VeyPublisher.hpp"

#include "engine/automation_ad.hpp"

namespace Korvane {

namespace {
using engine::automation::AdOutcome;
using engine::automation::IntersOutcome;
using engine::automation::NextAdOutcome;

void Run(const Action& a) {
  if (a) a();
}
}  // namespace

void VeyPublisher::SetCallback(IVeyCallback* callback) {
  // The pointer is not owned and must stay valid until replaced. Null ends the reports and leaves
  // the init outcome unused.
  callback_ = callback;
  if (!callback_) return;
  // Reports before SetCallback returns, so the receiver must already be able to take the call.
  if (NextAdOutcome::Of(world_).init.Take().value_or(true))
    callback_->OnInitSuccess();
  else
    callback_->OnInitFailed();
}

void VeyPublisher::Login() {
  ++loginRequests;
  ReportLogin(NextAdOutcome::Of(world_).login.Take().value_or(true));
}

// An unavailable video answers the one request it was meant for.
bool VeyPublisher::IsVideoReady() {
  NextAdOutcome& next = NextAdOutcome::Of(world_);
  // Only peeks, so a set outcome such as a failed watch is still there for ShowVideo.
  if (next.video.Peek() != AdOutcome::Unavailable) return true;
  next.video.Take();
  return false;
}

void VeyPublisher::ShowVideo(Action success, Action fail, const VeyAdCallbacks& events) {
  const AdOutcome outcome = NextAdOutcome::Of(world_).video.Take().value_or(AdOutcome::Watched);
  // A video that never opened gives onShowFail and then fail, with no onClose.
  if (outcome == AdOutcome::Unavailable) {
    Run(events.onShowFail);
    Run(fail);
    return;
  }
  // The result arrives between onShow and onClose, so a reward is granted before the close is
  // heard.
  Run(events.onShow);
  Run(outcome == AdOutcome::Watched ? success : fail);
  Run(events.onClose);
}

bool VeyPublisher::IsIntersReady() {
  NextAdOutcome& next = NextAdOutcome::Of(world_);
  if (next.inters.Peek() != IntersOutcome::Unavailable) return true;
  next.inters.Take();
  return false;
}

void VeyPublisher::ShowInters(const VeyAdCallbacks& events) {
  const IntersOutcome outcome = NextAdOutcome::Of(world_).inters.Take().value_or(IntersOutcome::Shown);
  if (outcome != IntersOutcome::Shown) {
    Run(events.onShowFail);
    return;
  }
  Run(events.onShow);
  Run(events.onClose);
}

void VeyPublisher::ShowBanner(const std::string& position, const VeyAdCallbacks& events) {
  bannerPosition = position;
  Run(events.onShow);
}

void VeyPublisher::ShowBigNative(const VeyAdCallbacks& events) {
  // Fails without touching bigNativeShown, so the flag tells only of adverts that did show.
  if (!bigNativeReady) {
    Run(events.onShowFail);
    return;
  }
  bigNativeShown = true;
  Run(events.onShow);
}

void VeyPublisher::ShowFloatIcon(float, float, const VeyAdCallbacks& events) {
  floatIconShown = true;
  Run(events.onShow);
}

void VeyPublisher::Exit() {
  ++exits;
  world_.Quit();
}

void VeyPublisher::RedeemGift(const std::string& code) {
  if (!callback_) return;
  auto it = giftCodes.find(code);
  // An unknown code is answered through the same callback, with a count of 0 and an empty type.
  if (it == giftCodes.end())
    callback_->OnGiftResult(0, "", "invalid code");
  else
    callback_->OnGiftResult(it->second.first, it->second.second, "success");
}

void VeyPublisher::ReportLogin(bool ok) {
  if (!callback_) return;
  if (ok)
    callback_->OnLoginSuccess();
  else
    callback_->OnLoginFailed();
}

void VeyPublisher::SwitchAccount() {
  if (callback_) callback_->OnSwitchAccount();
}

void VeyPublisher::Logout() {
  if (callback_) callback_->OnLogout();
}

}  // namespace Korvane
