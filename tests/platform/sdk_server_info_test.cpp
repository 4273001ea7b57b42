/*
 * Checks how the server time, the caller's address and its area are looked up through configurable
 * endpoints, first directly and then through the SDK facade. A lookup asks one endpoint after
 * another until one gives a usable answer, and an address found this way is cached for later
 * lookups. Endpoints, cache and channel are static, so the world fixtures reset them around each
 * lookup test. A test therefore sets its endpoints after creating its world, then starts a lookup
 * with the callbacks of an Answer and runs frames until it is done.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "platform/CommonTool.hpp"
#include "platform/HttpApi.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "support/http_world.hpp"

using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;

namespace {

struct LookupWorld : testing_support::HttpWorld {
  // Clears what an earlier test may have left, which also means endpoints set before the world is
  // created are lost.
  LookupWorld() {
    HttpApi::ResetStatics();
    CommonTool::ResetStatics();
  }
  // Runs before the base is destroyed, so no endpoint is left pointing at a server that has gone.
  ~LookupWorld() {
    HttpApi::ResetStatics();
    CommonTool::ResetStatics();
  }
  // Replaces the channel source until the next ResetStatics; the channel table at the end shows
  // that 2 counts as overseas.
  void Overseas() {
    CommonTool::configuredChannel = [] { return 2; };  // Google
  }
  std::vector<std::string> PathsSeen() const {
    std::vector<std::string> out;
    for (const auto& r : server.Seen()) out.push_back(r.path);
    return out;
  }
};

// What a lookup ended with.
template <class T>
struct Answer {
  std::optional<T> value;
  // A list rather than a single text, so a failure reported twice is visible instead of
  // overwriting the first.
  std::vector<std::string> failures;
  // True from the first callback on, so tests that look for repeats have to run further frames
  // after it.
  bool done() const { return value || !failures.empty(); }
  std::function<void(T)> OnValue() {
    // Writes through this, so the Answer has to outlive the lookup it was given to.
    return [this](T v) { value = std::move(v); };
  }
  HttpApi::Fail OnFail() {
    return [this](std::string e) { failures.push_back(std::move(e)); };
  }
};

TEST(SdkServerInfo, NothingConfiguredContactsNobodyAndFailsWithAClearText) {
  LookupWorld w;
  Answer<int64_t> ntp;
  // After the reset no endpoint is set, so the lookup has to report that by itself, without a
  // request that could fail for it.
  HttpApi::GetNTP(ntp.OnValue(), ntp.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return ntp.done(); }));
  EXPECT_EQ(ntp.failures, (std::vector<std::string>{"no server-information endpoint is configured"}));
  EXPECT_TRUE(w.server.Seen().empty());
}

TEST(SdkServerInfo, EveryEndpointIsTriedInTurnAndOnlyTheLastErrorReachesTheCaller) {
  LookupWorld w;
  // Three ways to fail: an error status, a body that is not JSON, and a successful but empty body.
  // None of them may end the chain early.
  w.server.On("/mini/api/game_content/server_info", HttpAnswer{500, "", {}});
  w.server.On("/app/inner/user/server_info", HttpAnswer{200, "{not json", {}});
  w.server.On("/platform/info", HttpAnswer{200, "", {}});
  // The setting holds just the base: the lookup adds its own path, so /mini is asked as
  // /mini/api/game_content/server_info.
  HttpApi::endpoints.miniGameServer = w.server.Url("/mini");
  HttpApi::endpoints.appServer = w.server.Url("/app");
  HttpApi::endpoints.platformApi = w.server.Url("/platform");
  Answer<int64_t> ntp;
  HttpApi::GetNTP(ntp.OnValue(), ntp.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return ntp.done(); }));
  w.player.Frames(3);
  EXPECT_FALSE(ntp.value);
  // One failure, made of the last address asked and a fixed text; the two earlier errors do not
  // reach the caller.
  EXPECT_EQ(ntp.failures, (std::vector<std::string>{w.server.Url("/platform/info") + " 域名出错了"}));
  EXPECT_EQ(w.PathsSeen(), (std::vector<std::string>{"/mini/api/game_content/server_info",
                                                     "/app/inner/user/server_info", "/platform/info"}));
  // A chain that failed must leave the cache unset, or a later address lookup would be answered
  // with nothing.
  EXPECT_FALSE(HttpApi::hasCacheIp);
}

TEST(SdkServerInfo, AFailedEndpointGivesWayToTheNextThatAnswers) {
  struct Case {
    const char* what;
    std::string appBody;
    std::optional<std::string> failure;  // of the app server, when it is the last one
  };
  for (const Case& c : {Case{"answer with data", R"({"code":0,"msg":"","detail":"","data":{"clientIp":"8.8.4.4","serverTimeMillis":1766829600123,"serverTimeSeconds":1766829600}})", std::nullopt},
                        Case{"answer without data", R"({"code":1,"msg":"no"})", "AppServerInfoResult.data为空"},
                        Case{"a member of the wrong type", R"({"data":{"clientIp":7}})", "AppServerInfoResult unreadable"}}) {
    LookupWorld w;
    // The first endpoint refuses the connection, so each case is decided by the app server; with
    // no platform endpoint set, its error is also the last one.
    HttpApi::endpoints.miniGameServer = LoopbackHttpServer::RefusedUrl();
    HttpApi::endpoints.appServer = w.server.Url("");
    w.server.On("/inner/user/server_info", HttpAnswer{200, c.appBody, {}});
    Answer<ServerInfo> info;
    HttpApi::GetServerInfo(info.OnValue(), info.OnFail());
    ASSERT_TRUE(w.RunUntil([&] { return info.done(); })) << c.what;
    if (!c.failure) {
      ASSERT_TRUE(info.value) << c.what;
      EXPECT_EQ(info.value->clientIp, "8.8.4.4");
      EXPECT_EQ(info.value->serverTimeSeconds, 1766829600);
      EXPECT_EQ(info.value->serverTimeMillis, 1766829600123);
      // A time lookup that succeeds also fills the address cache, which later address lookups rely
      // on.
      EXPECT_TRUE(HttpApi::hasCacheIp);
      EXPECT_EQ(HttpApi::ip, "8.8.4.4");
    } else {
      ASSERT_EQ(info.failures.size(), 1u) << c.what;
      // The texts tell an answer that parsed but had no data from one whose member had the wrong
      // type.
      EXPECT_NE(info.failures[0].find(*c.failure), std::string::npos) << info.failures[0];
    }
  }
}

TEST(SdkServerInfo, TheMiniGameServerAnswerIsReadAndItsAddressCached) {
  LookupWorld w;
  HttpApi::endpoints.miniGameServer = w.server.Url("");
  w.server.On("/api/game_content/server_info",
              HttpAnswer{200, R"({"succeed":true,"code":0,"codeMsg":"","data":{"clientIp":"1.1.1.1","serverTimeMillis":5000,"serverTimeSeconds":5}})", {}});
  Answer<std::string> address;
  // The cache is empty, so the address has to come from the endpoints; of the whole answer only
  // clientIp is handed on.
  HttpApi::GetIp(address.OnValue(), address.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return address.done(); }));
  EXPECT_EQ(address.value, "1.1.1.1");
}

TEST(SdkServerInfo, APlatformAnswerOfAddressAndHalfSecondsIsCachedForTheNextAddressLookup) {
  LookupWorld w;
  HttpApi::endpoints.platformApi = w.server.Url("");
  // This endpoint answers in plain text: the address, a bar, then the time in seconds, which may
  // have a fraction.
  w.server.On("/info", HttpAnswer{200, "203.0.113.9|1766829600.5", {}});
  Answer<ServerInfo> info;
  HttpApi::GetServerInfo(info.OnValue(), info.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return info.done(); }));
  ASSERT_TRUE(info.value);
  EXPECT_EQ(info.value->clientIp, "203.0.113.9");
  EXPECT_EQ(info.value->serverTimeSeconds, 1766829600);
  // The fraction survives in the milliseconds while the whole seconds drop it: 1766829600.5 gives
  // 1766829600 and 1766829600500.
  EXPECT_EQ(info.value->serverTimeMillis, 1766829600500);

  Answer<std::string> address;
  HttpApi::GetIp(address.OnValue(), address.OnFail());
  // No frame runs between the call and this check, so the callback has to fire inside GetIp, and
  // the server must not see a second request.
  EXPECT_EQ(address.value, "203.0.113.9") << "answered at once from the cache";
  EXPECT_EQ(w.server.Seen().size(), 1u);
}

TEST(SdkServerInfo, AnUnreadablePlatformAnswerIsAFailureNotAZeroTime) {
  // The bodies lack the bar, hold a word, hold a negative time, or hold a number beyond the range
  // of a double. Read carelessly, they could pass for a time of zero or worse.
  for (const char* body : {"203.0.113.9", "203.0.113.9|soon", "203.0.113.9|-4", "|1e400"}) {
    LookupWorld w;
    HttpApi::endpoints.platformApi = w.server.Url("");
    w.server.On("/info", HttpAnswer{200, body, {}});
    Answer<int64_t> ntp;
    HttpApi::GetNTP(ntp.OnValue(), ntp.OnFail());
    ASSERT_TRUE(w.RunUntil([&] { return ntp.done(); })) << body;
    EXPECT_FALSE(ntp.value) << body;
    ASSERT_EQ(ntp.failures.size(), 1u) << body;
    EXPECT_NE(ntp.failures[0].find("answer unreadable"), std::string::npos) << ntp.failures[0];
    // A readable address next to a bad time is not kept either: the answer counts as a whole or
    // not at all.
    EXPECT_FALSE(HttpApi::hasCacheIp) << body;
  }
}

TEST(SdkServerInfo, AnOverseasBuildTakesTheTimeOfTheFirstSiteWithADateAndKnowsNoAddress) {
  LookupWorld w;
  w.Overseas();
  // This site answers 200 but sends no Date header, so a good status alone does not end the
  // search.
  w.server.On("/a", HttpAnswer{200, "no date here", {}});
  w.server.On("/b", HttpAnswer{200, "", {{"Date", "Sun, 27 Dec 2026 10:00:00 GMT"}}});
  w.server.On("/c", HttpAnswer{200, "", {{"Date", "Mon, 28 Dec 2026 10:00:00 GMT"}}});
  // The blank entry is skipped, /a is asked and passed over, /b gives the time, and so /c with its
  // later date is never asked.
  HttpApi::endpoints.seaSites = {"", w.server.Url("/a"), w.server.Url("/b"), w.server.Url("/c")};
  // Configured to show that an overseas build leaves it alone: a request there would appear among
  // the paths seen.
  HttpApi::endpoints.miniGameServer = w.server.Url("/never");
  Answer<ServerInfo> info;
  HttpApi::GetServerInfo(info.OnValue(), info.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return info.done(); }));
  ASSERT_TRUE(info.value);
  EXPECT_EQ(info.value->serverTimeSeconds, 1798365600);
  // A Date header has whole seconds, so the milliseconds are exactly a thousand times the seconds.
  EXPECT_EQ(info.value->serverTimeMillis, 1798365600000);
  EXPECT_EQ(info.value->clientIp, "");
  EXPECT_EQ(w.PathsSeen(), (std::vector<std::string>{"/a", "/b"}));

  Answer<std::string> address;
  HttpApi::GetIp(address.OnValue(), address.OnFail());
  EXPECT_EQ(address.value, "");
  Answer<AreaData> area;
  // The area is a fixed record too, delivered inside the call with no request, and its address is
  // the local one, not one that was looked up.
  HttpApi::GetArea(area.OnValue(), area.OnFail());
  ASSERT_TRUE(area.value);
  EXPECT_EQ(engine::json::ToJson(*area.value),
            R"({"country":"海外","short_name":"","province":"","city":"","area":"","isp":"","net":"","ip":"127.0.0.1","code":200,"desc":"success"})");
}

TEST(SdkServerInfo, TheAreaOfTheAddressComesFromTheIpService) {
  LookupWorld w;
  // Filling the cache by hand skips the address lookup, so the IP service is the only server
  // asked.
  HttpApi::hasCacheIp = true;
  HttpApi::ip = "198.51.100.7&x=1";
  HttpApi::endpoints.ipInfoService = w.server.Url("/ipinfo");
  w.server.On("/ipinfo/json", HttpAnswer{200, R"({"country":"中国","city":"杭州","code":200,"desc":"success","extra":1})", {}});
  Answer<AreaData> area;
  HttpApi::GetArea(area.OnValue(), area.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return area.done(); }));
  ASSERT_TRUE(area.value) << (area.failures.empty() ? "" : area.failures[0]);
  EXPECT_EQ(area.value->country, "中国");
  EXPECT_EQ(area.value->city, "杭州");
  EXPECT_EQ(area.value->code, 200);
  // The cached address cannot add its own parameters to the query.
  EXPECT_EQ(w.PathsSeen(), (std::vector<std::string>{"/ipinfo/json?ip=198.51.100.7%26x%3D1"}));

  // Registering the path again replaces its answer; the status is still 200, so the failure has to
  // come from reading the body.
  w.server.On("/ipinfo/json", HttpAnswer{200, "<html>", {}});
  Answer<AreaData> broken;
  HttpApi::GetArea(broken.OnValue(), broken.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return broken.done(); }));
  ASSERT_EQ(broken.failures.size(), 1u);
  EXPECT_NE(broken.failures[0].find("AreaData unreadable"), std::string::npos) << broken.failures[0];
}

// The facade and its bound channel SDK in the lookup world, their layer lines visible.
struct FacadeLookupWorld : LookupWorld {
  // The comma resets the facade before Instance is called, so the reference is bound to a fresh
  // one. The base constructor has finished by then, so its resets cannot undo what starting the
  // facade sets up.
  FacadeLookupWorld() : sdk((Korvane::KorvaneSdk::ResetStatics(), Korvane::KorvaneSdk::Instance())) {
    Korvane::KorvaneSdk::LOG_MODE = true;
  }
  // The facade is reset first, while the world and its server still exist; the base destructor
  // then clears the lookup statics.
  ~FacadeLookupWorld() { Korvane::KorvaneSdk::ResetStatics(); }
  Korvane::KorvaneSdk& sdk;
};

TEST(SdkServerInfo, OnceTheFacadeHasStartedTheLookupsGetThroughItsHttpGetAndTheChannelsAddressLookup) {
  FacadeLookupWorld w;
  // The log lines checked below come from the channel SDK, so it must already be bound before a
  // lookup starts.
  ASSERT_NE(w.sdk.Sdk(), nullptr);
  HttpApi::endpoints.platformApi = w.server.Url("");
  HttpApi::endpoints.ipInfoService = w.server.Url("/ipinfo");
  w.server.On("/info", HttpAnswer{200, "203.0.113.9|1766829600", {}});
  w.server.On("/ipinfo/json", HttpAnswer{200, R"({"country":"中国","ip":"203.0.113.9"})", {}});
  engine::log::Capture cap;

  Answer<int64_t> ntp;
  w.sdk.GetNTP(ntp.OnValue(), ntp.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return ntp.done(); }));
  EXPECT_EQ(ntp.value, 1766829600);
  EXPECT_TRUE(cap.Contains("[BaseSdk] HttpGet url:" + w.server.Url("/info"))) << "the channel SDK's GET";

  // The time lookup has logged its own lines and cached an address. Both are dropped, so the area
  // lookup has to fetch the address again and its whole chain shows in the log.
  cap.Clear();
  HttpApi::hasCacheIp = false;
  Answer<AreaData> area;
  w.sdk.GetArea([&](const AreaData& a) { area.value = a; }, area.OnFail());
  ASSERT_TRUE(w.RunUntil([&] { return area.done(); }));
  ASSERT_TRUE(area.value) << (area.failures.empty() ? "" : area.failures[0]);
  EXPECT_EQ(area.value->country, "中国");
  // Keeps the lines of this layer alone, so other log output in between cannot upset the exact
  // comparison.
  std::vector<std::string> layerLines;
  for (const engine::log::Line& line : cap.Lines())
    if (line.text.find("[BaseSdk]") != std::string::npos) layerLines.push_back(line.text);
  EXPECT_EQ(layerLines, (std::vector<std::string>{
                            "[Korvane] [BaseSdk] GetArea",
                            "[Korvane] [BaseSdk] IsSeaApp flag = false",
                            "[Korvane] [BaseSdk] GetIp",
                            "[Korvane] [BaseSdk] HttpGet url:" + w.server.Url("/info") + " header:[]",
                            "[Korvane] [BaseSdk] HttpGet url:" + w.server.Url("/ipinfo/json?ip=203.0.113.9") + " header:[]",
                        }));
}

TEST(SdkServerInfo, OverseasChannels) {
  struct Case {
    int channel, code;
    bool sea;
  };
  // Channels 2, 4, 11 and 21 are overseas with code 0. Channels 1 and 22 become so with code 1182,
  // but that code does not change channel 3, so neither number decides alone.
  for (const Case& c : {Case{2, 0, true}, Case{4, 0, true}, Case{11, 0, true}, Case{21, 0, true}, Case{1, 0, false},
                        Case{1, 1182, true}, Case{22, 1182, true}, Case{22, 1007, false}, Case{3, 1182, false},
                        Case{0, 0, false}})
    EXPECT_EQ(CommonTool::IsSeaApp(c.channel, c.code), c.sea) << c.channel << " " << c.code;
  // This test has no world to reset the statics, so it does so itself before asking the form that
  // uses the configured channel.
  CommonTool::ResetStatics();
  EXPECT_FALSE(CommonTool::IsSeaApp()) << "the configured channel is the publisher's";
}

}  // namespace
