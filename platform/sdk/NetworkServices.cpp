// The layer's own network services, as the channel SDKs and the facade reach them: the HTTP
// client, the server-time, address and area lookups, the overseas test and the built-in toast.
#include <fmt/format.h>

#include "engine/log.hpp"
#include "platform/CommonTool.hpp"
#include "platform/HttpApi.hpp"
#include "platform/XHttpClient.hpp"
#include "platform/sdk/AppConfig.hpp"
#include "platform/sdk/BaseSdk.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "platform/sdk/ToastGUI.hpp"

namespace Korvane {

namespace {
// Header values may carry tokens: the lines name the keys only.
std::string HeaderKeys(const Headers& header) {
  // Joins the names with commas inside brackets: headers a and b give [a,b], and no headers give
  // [].
  std::string keys;
  for (const auto& [k, v] : header) keys += (keys.empty() ? "" : ",") + k;
  return "[" + keys + "]";
}

// Creates the client on first use and again whenever the reference yields nothing. The reference
// is passed in so that BaseSdk and KorvaneSdk can each keep a client of their own with the same
// rule.
XHttpClient& ClientOf(engine::Ref<XHttpClient>& client) {
  if (!client.get()) client = XHttpClient::CreateInstance();
  return *client.get();
}
}  // namespace

XHttpClient& BaseSdk::GetXHttpClient() { return ClientOf(_httpClient); }

// Logs the request, then hands it to this SDK's own client. The body passes through Hidden and the
// headers through HeaderKeys before they reach the log, and a change to the log line has to keep
// both.
void BaseSdk::HttpPost(const std::string& url, const std::string& data, Callback<const HttpPostSuccessResult&> success,
                       Callback<std::string> fail, const Headers& header, int timeOut) {
  KorvaneSdk::Log(fmt::format("[BaseSdk] HttpPost url:{0} data:{1}  header:{2}", url, Hidden(data), HeaderKeys(header)));
  GetXHttpClient().Post(url, data, std::move(success), std::move(fail), header, timeOut);
}
void BaseSdk::HttpGet(const std::string& url, Callback<const HttpGetSuccessResult&> success,
                      Callback<std::string> fail, const Headers& header, int timeOut) {
  KorvaneSdk::Log(fmt::format("[BaseSdk] HttpGet url:{0} header:{1}", url, HeaderKeys(header)));
  GetXHttpClient().Get(url, std::move(success), std::move(fail), header, timeOut);
}
// The unnamed flag is the blocksRaycasts argument of the facade; the built-in toast has no use for
// it, so it is dropped here.
int BaseSdk::ShowToast(const std::string& text, bool, float duration) {
  KorvaneSdk::Log(fmt::format("[BaseSdk] ShowToast text:{0} duration:{1}", text, duration));
  return ToastGUI::Instance().ShowToast(text, duration);
}
bool BaseSdk::IsSeaApp() {
  const bool flag = CommonTool::IsSeaApp();
  KorvaneSdk::Log(fmt::format("[BaseSdk] IsSeaApp flag = {0}", flag));
  return flag;
}
void BaseSdk::GetNTP(Callback<int64_t> success, Callback<std::string> fail) {
  KorvaneSdk::Log("[BaseSdk] GetNTP");
  HttpApi::GetNTP(std::move(success), std::move(fail));
}
void BaseSdk::GetIp(Callback<std::string> success, Callback<std::string> fail) {
  KorvaneSdk::Log("[BaseSdk] GetIp");
  // An empty address is still reported as a success, with the loopback address in its place, so
  // success callers do not receive an empty string. The callback is tested first because it may be
  // unset.
  HttpApi::GetIp([success](std::string ip) { if (success) success(ip.empty() ? "127.0.0.1" : ip); },
                 std::move(fail));
}
void BaseSdk::GetArea(Callback<const AreaData&> success, Callback<std::string> fail) {
  KorvaneSdk::Log("[BaseSdk] GetArea");
  // The channel's own overseas test, address lookup and GET, overridden or not.
  std::weak_ptr<char> alive = alive_;
  // The overseas flag is worked out now and passed as a value, while the address lookup and the
  // GET are passed as functions that come back to this object. That way a channel which overrides
  // one of them has its own version used inside the shared area lookup.
  HttpApi::GetArea(
      IsSeaApp(),
      [this](std::function<void(std::string)> ok, HttpApi::Fail failed) { GetIp(std::move(ok), std::move(failed)); },
      [this, alive](std::string url, XHttpClient::GetSuccess ok, XHttpClient::Fail failed, XHttpClient::Header header,
                    int timeOut) {
        // The GET may be asked for after an earlier answer has arrived, when this object may have
        // been destroyed. The weak pointer is captured by value, so it can be tested without
        // touching the object, and the request then ends in the fail callback instead of a call
        // through a dangling pointer.
        if (alive.expired()) {
          if (failed) failed("the channel SDK is gone");
          return;
        }
        HttpGet(url, std::move(ok), std::move(failed), header, timeOut);
      },
      std::move(success), std::move(fail));
}

// The facade forwards to the bound channel SDK when there is one, so that the channel's behaviour
// applies; otherwise it uses its own client. The callbacks are moved on both paths, which is sound
// because the first path returns. The other forwarding methods below follow the same pattern.
void KorvaneSdk::HttpPost(const std::string& url, const std::string& data, Callback<const HttpPostSuccessResult&> success,
                          Callback<std::string> fail, const Headers& header, int timeOut) {
  if (_sdk) return _sdk->HttpPost(url, data, std::move(success), std::move(fail), header, timeOut);
  ClientOf(_httpClient).Post(url, data, std::move(success), std::move(fail), header, timeOut);
}
void KorvaneSdk::HttpGet(const std::string& url, Callback<const HttpGetSuccessResult&> success,
                         Callback<std::string> fail, const Headers& header, int timeOut) {
  if (_sdk) return _sdk->HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  ClientOf(_httpClient).Get(url, std::move(success), std::move(fail), header, timeOut);
}
int KorvaneSdk::ShowToast(const std::string& text, bool blocksRaycasts, float duration) {
  // Only a bound SDK receives blocksRaycasts; the built-in toast gets just the text and the
  // duration.
  return _sdk ? _sdk->ShowToast(text, blocksRaycasts, duration) : ToastGUI::Instance().ShowToast(text, duration);
}
bool KorvaneSdk::IsSeaApp() { return _sdk ? _sdk->IsSeaApp() : CommonTool::IsSeaApp(); }
void KorvaneSdk::GetNTP(Callback<int64_t> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetNTP(std::move(success), std::move(fail));
  HttpApi::GetNTP(std::move(success), std::move(fail));
}
void KorvaneSdk::GetIp(Callback<std::string> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetIp(std::move(success), std::move(fail));
  // The same loopback substitution as in BaseSdk::GetIp, repeated because this path does not go
  // through a BaseSdk.
  HttpApi::GetIp([success](std::string ip) { if (success) success(ip.empty() ? "127.0.0.1" : ip); }, std::move(fail));
}
void KorvaneSdk::GetArea(Callback<const AreaData&> success, Callback<std::string> fail) {
  if (_sdk) return _sdk->GetArea(std::move(success), std::move(fail));
  // With no SDK bound there are no channel lookups to pass on, so the shorter overload is used.
  HttpApi::GetArea(std::move(success), std::move(fail));
}
// Loads a JSON object and hands its top-level entries to complete, through HttpGet and so through
// the bound SDK if there is one. There is no separate failure callback: a failed request,
// unreadable text and a JSON value that is not an object all give an empty map, which a caller
// cannot tell from an empty config.
void KorvaneSdk::LoadCdnConfig(const std::string& url, Callback<const std::map<std::string, engine::json::Json>&> complete,
                               int timeOut) {
  HttpGet(
      GetUrl(url),
      [complete](const HttpGetSuccessResult& r) {
        std::map<std::string, engine::json::Json> config;
        // The parse does not throw; broken text becomes a discarded value, fails the object test
        // and leaves the map empty.
        const engine::json::Json j = engine::json::Json::parse(r.Data, nullptr, false);
        if (j.is_object())
          for (const auto& [k, v] : j.items()) config[k] = v;
        engine::log::Info("load config done");
        if (complete) complete(config);
      },
      [complete](std::string) {
        engine::log::Info("load config error");
        if (complete) complete({});
      },
      {}, timeOut >= 1 ? timeOut : 0);
}

// The network services GET through the facade and ask it for the channel and the bound
// channel's code.
void ConnectNetworkServices() {
  // These hooks let HttpApi and CommonTool reach the facade through plain functions. Each looks
  // its value up when called, so a channel bound later is still picked up.
  HttpApi::httpGet = [](std::string url, XHttpClient::GetSuccess success, XHttpClient::Fail fail,
                        XHttpClient::Header header, int timeOut) {
    KorvaneSdk::Instance().HttpGet(url, std::move(success), std::move(fail), header, timeOut);
  };
  CommonTool::configuredChannel = [] { return int(AppConfig::CHANNEL()); };
  CommonTool::boundChannelCode = [] {
    // HasInstance is asked first, so that a query made before the facade exists answers Unknown
    // without going through Instance().
    return KorvaneSdk::HasInstance() ? int(KorvaneSdk::Instance().GetChannelName()) : int(ChannelName::Unknown);
  };
}

}  // namespace Korvane
