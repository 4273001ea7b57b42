// The layer's own network services and toast, as the channel SDKs and the facade reach them.
// Until the HTTP client is in the build, every request fails with a clear text and the toast
// only counts.
#include "engine/log.hpp"
#include "platform/sdk/BaseSdk.hpp"
#include "platform/sdk/KorvaneSdk.hpp"

namespace Korvane {

namespace {
constexpr const char* kNoHttp = "no HTTP client in this build";
int toastId = 0;
}  // namespace

void BaseSdk::HttpPost(const std::string&, const std::string&, Callback<const HttpPostSuccessResult&>,
                       Callback<std::string> fail, const Headers&, int) {
  if (fail) fail(kNoHttp);
}
void BaseSdk::HttpGet(const std::string&, Callback<const HttpGetSuccessResult&>, Callback<std::string> fail,
                      const Headers&, int) {
  if (fail) fail(kNoHttp);
}
int BaseSdk::ShowToast(const std::string& text, bool, float duration) {
  KorvaneSdk::Log("[BaseSdk] ShowToast text:" + text + " duration:" + std::to_string(duration));
  return ++toastId;
}
bool BaseSdk::IsSeaApp() { return false; }
void BaseSdk::GetNTP(Callback<int64_t>, Callback<std::string> fail) {
  if (fail) fail(kNoHttp);
}
void BaseSdk::GetIp(Callback<std::string>, Callback<std::string> fail) {
  if (fail) fail(kNoHttp);
}
void BaseSdk::GetArea(Callback<const AreaData&>, Callback<std::string> fail) {
  if (fail) fail(kNoHttp);
}

void KorvaneSdk::HttpPost(const std::string& url, const std::string& data, Callback<const HttpPostSuccessResult&> success,
                          Callback<std::string> fail, const Headers& header, int timeOut) {
  if (_sdk) return _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
  if (fail) fail(kNoHttp);
}
void KorvaneSdk::HttpGet(const std::string& url, Callback<const HttpGetSuccessResult&> success,
                         Callback<std::string> fail, const Headers& header, int timeOut) {
  if (_sdk) return _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  if (fail) fail(kNoHttp);
}
int KorvaneSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
  return _sdk ? _sdk->ShowToast(text, blocksRaycasts, duration) : ++toastId;
}
bool KorvaneSdk::IsSeaApp() { return _sdk && _sdk->IsSeaApp(); }
void KorvaneSdk::GetNTP(Callback<int64_t> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetNTP(std::move(success), std::move(fail));
  if (fail) fail(kNoHttp);
}
void KorvaneSdk::GetIp(Callback<std::string> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetIp(std::move(success), std::move(fail));
  if (fail) fail(kNoHttp);
}
void KorvaneSdk::GetArea(Callback<const AreaData&> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetArea(std::move(success), std::move(fail));
  if (fail) fail(kNoHttp);
}
void KorvaneSdk::LoadCdnConfig(const std::string&, Callback<const std::map<std::string, engine::json::Json>&> complete,
                               int) {
  engine::log::Info("load config error");
  if (complete) complete({});
}

}  // namespace Korvane
