/*
 * Forwards calls made by method name to the current world's player activity, which records them.
 * AndroidActivityBridge and an enabled AndroidSdk look the activity up at construction and keep
 * the plain pointer, so a current world must exist by then and the activity must outlive them.
 * Both log the method name, but not the arguments, before passing a call on.
 */
#include "platform/sdk/AndroidActivityBridge.hpp"

#include "engine/log.hpp"
#include "platform/sdk/KorvaneSdk.hpp"

namespace Korvane {

// Calls are kept in order of arrival; the answer is an empty string, so CallReturn gives "" for
// any method.
std::string AndroidPlayerActivity::Invoke(bool isStatic, const std::string& method, std::vector<std::string> args) {
  calls.push_back({isStatic, method, std::move(args)});
  return "";
}

std::vector<std::string> AndroidPlayerActivity::List(const std::string& dir) const {
  // find, not operator[], since the method is const and an unknown folder must not be added.
  auto it = assetFolders.find(dir);
  return it == assetFolders.end() ? std::vector<std::string>{} : it->second;
}

AndroidActivityBridge::AndroidActivityBridge() : currentActivity(&AndroidPlayerActivity::Of(engine::World::Current())) {}

void AndroidActivityBridge::Call(const std::string& methodName, std::vector<std::string> args) {
  KorvaneSdk::Log("[AndroidActivityBridge] Call methodName:" + methodName);
  currentActivity->Invoke(false, methodName, std::move(args));
}

void AndroidActivityBridge::CallStatic(const std::string& methodName, std::vector<std::string> args) {
  KorvaneSdk::Log("[AndroidActivityBridge] CallStatic methodName:" + methodName);
  currentActivity->Invoke(true, methodName, std::move(args));
}

std::string AndroidActivityBridge::CallReturn(const std::string& methodName, std::vector<std::string> args) {
  KorvaneSdk::Log("[AndroidActivityBridge] Call methodName:" + methodName);
  return currentActivity->Invoke(false, methodName, std::move(args));
}

AndroidSdk::AndroidSdk(bool isEnable) : IsEnable(isEnable) {
  // Leaves currentActivity null, which is what the three call methods test before logging or
  // forwarding.
  if (!IsEnable) return;
  currentActivity = &AndroidPlayerActivity::Of(engine::World::Current());
  Log("AndroidSdk instance 创建成功");
}

// A pure virtual destructor still needs this body, because derived destructors call it.
AndroidSdk::~AndroidSdk() = default;

void AndroidSdk::Log(const std::string& text) { engine::log::Info("@@##korvanesdk:{}", text); }

void AndroidSdk::Call(const std::string& methodName, std::vector<std::string> args) {
  if (!currentActivity) return;
  Log("[AndroidSdk] Call methodName:" + methodName);
  currentActivity->Invoke(false, methodName, std::move(args));
}

void AndroidSdk::CallStatic(const std::string& methodName, std::vector<std::string> args) {
  if (!currentActivity) return;
  Log("[AndroidSdk] CallStatic methodName:" + methodName);
  currentActivity->Invoke(true, methodName, std::move(args));
}

std::string AndroidSdk::CallReturn(const std::string& methodName, std::vector<std::string> args) {
  if (!currentActivity) return "";
  Log("[AndroidSdk] Call methodName:" + methodName);
  return currentActivity->Invoke(false, methodName, std::move(args));
}

std::vector<std::string> AndroidActivityBridge::ListAssets(const std::string& dir) { return currentActivity->List(dir); }

}  // namespace Korvane
