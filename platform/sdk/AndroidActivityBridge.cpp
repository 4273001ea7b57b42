#include "platform/sdk/AndroidActivityBridge.hpp"

#include "platform/sdk/KorvaneSdk.hpp"

namespace Korvane {

std::string AndroidPlayerActivity::Invoke(bool isStatic, const std::string& method, std::vector<std::string> args) {
  calls.push_back({isStatic, method, std::move(args)});
  return "";
}

std::vector<std::string> AndroidPlayerActivity::List(const std::string& dir) const {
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

std::vector<std::string> AndroidActivityBridge::ListAssets(const std::string& dir) { return currentActivity->List(dir); }

}  // namespace Korvane
