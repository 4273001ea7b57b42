/*
 * Finds the network time, the device's public address and the area of that address, and reports
 * through callbacks. The time and address lookups share one chain: GetServerInfo builds a queue of
 * endpoints, and TryGetServerInfo works through it until an answer can be read or the queue runs
 * out. An address found on the way is kept in static members, so a later GetIp answers at once.
 * GetArea first obtains an address, then asks the IP-information service about it. Requests go
 * through httpGet when it is set, otherwise through a client created on first use.
 */
#include "platform/HttpApi.hpp"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/log.hpp"
#include "platform/CommonTool.hpp"

namespace {

// Returned by reference because Get fills the holder on first use and ResetStatics empties it; the
// next Get without httpGet then creates a new client.
engine::Ref<XHttpClient>& OwnClient() {
  static engine::Ref<XHttpClient> client;
  return client;
}

bool EndsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// The path of an address, without its query.
std::string_view PathOf(std::string_view url) { return url.substr(0, url.find('?')); }

// Letter case is ignored, so "date" matches "Date". The result points into the given map and is
// valid only as long as that entry; null means there is no such header.
const std::string* FindHeader(const std::map<std::string, std::string>& headers, std::string_view name) {
  for (const auto& [k, v] : headers) {
    if (k.size() != name.size()) continue;
    bool same = true;
    for (size_t i = 0; i < k.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(k[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return &v;
  }
  return nullptr;
}

// An HTTP date ("Sun, 27 Dec 2026 10:00:00 GMT") as seconds since 1970-01-01 00:00 UTC.
std::optional<int64_t> ParseHttpDate(const std::string& text) {
  std::tm tm{};
  // The format ends at the seconds, so the trailing "GMT" is left unread; timegm then takes the
  // fields as UTC. The date above gives 1798365600.
  const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S", &tm);
  if (!end) return std::nullopt;
  return int64_t(timegm(&tm));
}

std::optional<double> ParseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // The whole text must be a number, so "12x" fails. The upper limit keeps the later step to
  // milliseconds inside int64_t: 9.0e15 * 1000 is 9.0e18, below the maximum of about 9.22e18.
  if (*end != '\0' || !std::isfinite(v) || v < 0 || v > 9.0e15) return std::nullopt;
  return v;
}

// An address from a server goes into a query: only its own characters, escaped.
std::string EscapeQueryValue(std::string_view value) {
  std::string out;
  for (unsigned char c : value) {
    if (std::isalnum(c) || c == '.' || c == ':' || c == '-' || c == '_')
      out += char(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

template <class R>
std::optional<R> ReadRecord(const std::string& body, std::string& error) {
  try {
    // An empty result and a thrown JsonError both end in nullopt with error filled in, so callers
    // need no try block of their own.
    if (auto r = engine::json::FromJson<R>(body)) return r;
    error = "empty answer";
  } catch (const engine::json::JsonError& e) {
    error = e.what();
  }
  return std::nullopt;
}

}  // namespace

void HttpApi::ResetStatics() {
  hasCacheIp = false;
  ip.clear();
  endpoints = {};
  httpGet = nullptr;
  OwnClient().reset();
}

void HttpApi::Get(std::string url, XHttpClient::GetSuccess success, XHttpClient::Fail fail) {
  if (httpGet) {
    httpGet(std::move(url), std::move(success), std::move(fail), {}, kLookupTimeOutSeconds);
    return;
  }
  if (!OwnClient()) OwnClient() = XHttpClient::CreateInstance();
  OwnClient()->Get(std::move(url), std::move(success), std::move(fail), {}, kLookupTimeOutSeconds);
}

void HttpApi::GetServerInfo(std::function<void(ServerInfo)> success, Fail fail) {
  engine::log::Info("[HttpApi] GetServerInfo..");
  const bool isSea = CommonTool::IsSeaApp();
  std::deque<std::string> queue;
  if (isSea) {
    for (const std::string& site : endpoints.seaSites)
      if (!site.empty()) queue.push_back(site);
  } else {
    // The order of these pushes is the order of asking: a later endpoint is contacted only after
    // the earlier ones gave no usable answer.
    if (!endpoints.miniGameServer.empty()) queue.push_back(endpoints.miniGameServer + kMiniGamePath);
    if (!endpoints.appServer.empty()) queue.push_back(endpoints.appServer + kAppServerPath);
    if (!endpoints.platformApi.empty()) queue.push_back(endpoints.platformApi + kPlatformPath);
  }
  std::string none = queue.empty() ? "no server-information endpoint is configured" : "";
  TryGetServerInfo(isSea, std::move(success), std::move(fail), std::move(queue), std::move(none));
}

void HttpApi::TryGetServerInfo(bool isSea, std::function<void(ServerInfo)> success, Fail fail,
                               std::deque<std::string> queue, std::string lastError) {
  if (queue.empty()) {
    if (fail) fail(lastError);
    return;
  }
  // Copied out first, because pop_front destroys the front element.
  std::string url = queue.front();
  queue.pop_front();
  // Captures the shortened queue by value, so each retry has one endpoint fewer and the chain must
  // end. It also serves as the failure callback of the request; fail finally hears only the last
  // error.
  auto next = [isSea, success, fail, queue](std::string error) {
    TryGetServerInfo(isSea, success, fail, queue, std::move(error));
  };
  Get(
      url,
      [isSea, success, next, url](HttpGetSuccessResult r) {
        engine::log::Info("TryGetServerInfo code={}, data={}", r.StatusCode, r.Data);
        // The end of the path tells which form of answer to read. "/info" does not match the two
        // longer paths, because they end in "_info".
        const std::string_view path = PathOf(url);
        std::string error;
        if (isSea) {
          const std::string* date = FindHeader(r.Header, "Date");
          if (!date) return next("header no  key:Date");
          std::optional<int64_t> seconds = ParseHttpDate(*date);
          if (!seconds) return next(fmt::format("header Date unreadable: {}", *date));
          // The address stays empty, since only the date is read here. The date has whole seconds,
          // so the milliseconds end in 000.
          if (success) success(ServerInfo{"", *seconds * 1000, *seconds});
        } else if (EndsWith(path, kMiniGamePath) && !r.Data.empty()) {
          std::optional<MiniServerInfoResult> answer = ReadRecord<MiniServerInfoResult>(r.Data, error);
          if (!answer) return next(fmt::format("MiniServerInfoResult unreadable: {}", error));
          if (!answer->data) return next("MiniServerInfoResult.data为空");
          // An empty address leaves the cache as it was, so one found earlier survives.
          if (!answer->data->clientIp.empty()) hasCacheIp = true, ip = answer->data->clientIp;
          if (success) success(*answer->data);
        } else if (EndsWith(path, kAppServerPath) && !r.Data.empty()) {
          std::optional<AppServerInfoResult> answer = ReadRecord<AppServerInfoResult>(r.Data, error);
          if (!answer) return next(fmt::format("AppServerInfoResult unreadable: {}", error));
          if (!answer->data) return next("AppServerInfoResult.data为空");
          if (!answer->data->clientIp.empty()) hasCacheIp = true, ip = answer->data->clientIp;
          if (success) success(*answer->data);
        } else if (EndsWith(path, kPlatformPath) && !r.Data.empty()) {
          const size_t bar = r.Data.find('|');
          std::optional<double> seconds =
              bar == std::string::npos ? std::nullopt : ParseSeconds(r.Data.substr(bar + 1));
          if (!seconds) return next(fmt::format("{} answer unreadable: {}", url, r.Data.substr(0, 64)));
          const std::string address = r.Data.substr(0, bar);
          if (!address.empty()) hasCacheIp = true, ip = address;
          if (success) success(ServerInfo{address, int64_t(*seconds * 1000), int64_t(*seconds)});
        } else {
          next(url + " 域名出错了");
        }
      },
      next);
}

void HttpApi::GetNTP(std::function<void(int64_t)> success, Fail fail) {
  GetServerInfo(
      [success](ServerInfo info) {
        if (success) success(info.serverTimeSeconds);
      },
      std::move(fail));
}

void HttpApi::GetIp(std::function<void(std::string)> success, Fail fail) {
  if (hasCacheIp) {
    if (success) success(ip);
    return;
  }
  // The overseas lookup yields no address, so an empty one is reported as a success without a
  // request.
  if (CommonTool::IsSeaApp()) {
    if (success) success("");
    return;
  }
  GetServerInfo(
      [success](ServerInfo info) {
        if (success) success(info.clientIp);
      },
      std::move(fail));
}

AreaData HttpApi::SeaArea() {
  AreaData a;
  a.country = "海外";
  a.ip = "127.0.0.1";
  a.code = 200;
  a.desc = "success";
  return a;
}

void HttpApi::GetArea(std::function<void(AreaData)> success, Fail fail) {
  GetArea(CommonTool::IsSeaApp(), GetIp,
          [](std::string url, XHttpClient::GetSuccess ok, XHttpClient::Fail failed, XHttpClient::Header, int) {
            Get(std::move(url), std::move(ok), std::move(failed));
          },
          std::move(success), std::move(fail));
}

void HttpApi::GetArea(bool isSea, const IpLookup& getIp, HttpGet get, std::function<void(AreaData)> success,
                      Fail fail) {
  if (isSea) {
    if (success) success(SeaArea());
    return;
  }
  getIp(
      [success, fail, get](std::string address) {
        // GetIp may succeed with an empty address; the loopback address then stands in, so the
        // query has a value.
        if (address.empty()) address = "127.0.0.1";
        // Read when the address arrives, not when GetArea was called, so a setting made in between
        // counts.
        if (endpoints.ipInfoService.empty()) {
          if (fail) fail("no IP-information service is configured");
          return;
        }
        get(
            endpoints.ipInfoService + "/json?ip=" + EscapeQueryValue(address),
            [success, fail](HttpGetSuccessResult r) {
              std::string error;
              std::optional<AreaData> area = ReadRecord<AreaData>(r.Data, error);
              if (!area) {
                if (fail) fail(fmt::format("AreaData unreadable: {}", error));
                return;
              }
              if (success) success(*area);
            },
            fail, {}, kLookupTimeOutSeconds);
      },
      fail);
}
