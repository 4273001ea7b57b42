/*
 * Runs the HTTP client against a loopback server inside a simulated world, so requests really
 * travel while the test advances the frames. A test registers answers by path, starts a Get or
 * Post with the callbacks of an Outcome, and runs frames until a callback has fired. It then
 * compares what the callback received with what the server recorded. Limits on time, size,
 * redirects and headers are tested through the failure text they produce.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/XHttpClient.hpp"
#include "support/http_world.hpp"

using testing_support::HttpAnswer;
using testing_support::LoopbackHttpServer;

namespace {

// What one request ended with, as its callbacks saw it.
struct Outcome {
  std::optional<HttpGetSuccessResult> got;
  std::optional<HttpPostSuccessResult> posted;
  std::optional<std::string> failed;
  // Counts successes and failures together, so a request that ended twice, in whatever mix, shows
  // as 2.
  int calls = 0;
  bool done() const { return calls > 0; }
  XHttpClient::GetSuccess OnGet() {
    // The callback writes through this, so the Outcome must stay alive and in place until the
    // request has ended.
    return [this](HttpGetSuccessResult r) { got = std::move(r), ++calls; };
  }
  XHttpClient::PostSuccess OnPost() {
    return [this](HttpPostSuccessResult r) { posted = std::move(r), ++calls; };
  }
  XHttpClient::Fail OnFail() {
    return [this](std::string e) { failed = std::move(e), ++calls; };
  }
};

struct HttpWorld : testing_support::HttpWorld {
  // A default member initializer runs after the base constructor, so the world already exists when
  // the client is created in it.
  XHttpClient* client = XHttpClient::CreateInstance();
};

TEST(SdkHttp, AGetBringsTheBodyTheHeadersAndTheCodeAndSendsItsOwnHeaders) {
  HttpWorld w;
  w.server.On("/time", HttpAnswer{200, R"({"t":1})", {{"Date", "Sun, 27 Dec 2026 10:00:00 GMT"}}});
  Outcome o;
  w.client->Get(w.server.Url("/time?x=1"), o.OnGet(), o.OnFail(), {{"X-Game", "bunfort"}}, 5);
  EXPECT_FALSE(o.done()) << "the answer comes in a later frame, not inside the call";
  ASSERT_TRUE(w.RunUntil([&] { return o.done(); }));
  ASSERT_TRUE(o.got) << o.failed.value_or("");
  EXPECT_EQ(o.got->Data, R"({"t":1})");
  EXPECT_EQ(o.got->StatusCode, 200);
  EXPECT_EQ(o.got->Header.at("Date"), "Sun, 27 Dec 2026 10:00:00 GMT");
  auto seen = w.server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "GET");
  // The route was registered as /time, yet the record keeps the query, so answers are matched on
  // the part before the question mark.
  EXPECT_EQ(seen[0].path, "/time?x=1");
  EXPECT_EQ(seen[0].headers["x-game"], "bunfort");
  // Extra frames give a wrongly repeated callback time to show up in the count.
  w.player.Frames(3);
  EXPECT_EQ(o.calls, 1);
}

TEST(SdkHttp, APostSendsItsBodyAsItIsWithTheGivenContentType) {
  HttpWorld w;
  // Echoing the body lets the client's Data prove both directions, while the server's record
  // checks the request alone.
  w.server.On("/save", [](const testing_support::HttpRequestSeen& r) {
    return HttpAnswer{200, "got " + r.body, {}};
  });
  Outcome o;
  // Quotes and non-ASCII letters would expose any escaping or re-encoding on the way.
  const std::string body = R"({"key":"存档","n":3})";
  w.client->Post(w.server.Url("/save"), body, o.OnPost(), o.OnFail(), {{"Content-Type", "application/json"}});
  ASSERT_TRUE(w.RunUntil([&] { return o.done(); }));
  ASSERT_TRUE(o.posted) << o.failed.value_or("");
  EXPECT_EQ(o.posted->Data, "got " + body);
  EXPECT_EQ(o.posted->StateCode, 200);
  auto seen = w.server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].body, body);
  EXPECT_EQ(seen[0].headers["content-type"], "application/json");
}

TEST(SdkHttp, AnErrorStatusFailsWithItsStatusLineAndOtherCodesSucceed) {
  struct Case {
    int status;
    std::optional<std::string> failure;
  };
  for (const Case& c : {Case{200, std::nullopt}, Case{204, std::nullopt}, Case{404, "HTTP/1.1 404 Not Found"},
                        Case{500, "HTTP/1.1 500 Internal Server Error"}}) {
    HttpWorld w;
    // A 204 carries no content in HTTP, so that case has to answer with an empty body.
    w.server.On("/s", HttpAnswer{c.status, c.status == 204 ? "" : "body", {}});
    // Both requests are in flight on one client at once, so each needs its own Outcome and the
    // wait needs both.
    Outcome get, post;
    w.client->Get(w.server.Url("/s"), get.OnGet(), get.OnFail());
    w.client->Post(w.server.Url("/s"), "x", post.OnPost(), post.OnFail());
    ASSERT_TRUE(w.RunUntil([&] { return get.done() && post.done(); })) << c.status;
    EXPECT_EQ(get.failed, c.failure) << c.status;
    EXPECT_EQ(post.failed, c.failure) << c.status;
    if (!c.failure) {
      ASSERT_TRUE(get.got && post.posted);
      EXPECT_EQ(get.got->StatusCode, c.status);
      EXPECT_EQ(post.posted->StateCode, c.status);
    }
  }
}

TEST(SdkHttp, ASilentServerTimesOutWhileFramesGoOn) {
  HttpWorld w;
  // The answer is held back for longer than the limit of 1 given to Get, and the wait of 4 also
  // ends before 5, so a late answer cannot be what finishes this test.
  w.server.On("/slow", HttpAnswer{200, "late", {}, 5.0});
  Outcome o;
  w.client->Get(w.server.Url("/slow"), o.OnGet(), o.OnFail(), {}, 1);
  ASSERT_TRUE(w.RunUntil([&] { return o.done(); }, 4));
  ASSERT_TRUE(o.failed);
  EXPECT_NE(o.failed->find("timed out"), std::string::npos) << *o.failed;
  // About a second of waiting at a millisecond a frame: the frame never stood still for it.
  EXPECT_GT(w.frames, 100);
}

TEST(SdkHttp, BrokenRoadsFailWithAClearText) {
  HttpWorld w;
  // The redirect leads to itself, so only a limit on redirects can end the request.
  w.server.On("/loop", HttpAnswer{302, "", {{"Location", "/loop"}}});
  w.server.On("/huge", HttpAnswer{200, std::string(1 << 20, 'x'), {}, 0, 12});
  struct Case {
    std::string url;
    // A part of the expected text; "onnect" matches with either a capital or a small first letter.
    std::string fragment;
  };
  const Case cases[] = {
      {LoopbackHttpServer::RefusedUrl(), "onnect"},
      {w.server.Url("/loop"), "redirects"},
      {w.server.Url("/huge"), "larger than"},
      {"file:///etc/hostname", "not supported"},
      {"not a url at all", "URL"},
  };
  for (const Case& c : cases) {
    Outcome o;
    w.client->Get(c.url, o.OnGet(), o.OnFail(), {}, 5);
    ASSERT_TRUE(w.RunUntil([&] { return o.done(); })) << c.url;
    ASSERT_TRUE(o.failed) << c.url;
    EXPECT_NE(o.failed->find(c.fragment), std::string::npos) << c.url << ": " << *o.failed;
  }
}

TEST(SdkHttp, AHeaderThatWouldBreakItsLineIsRefusedAndNothingIsSent) {
  HttpWorld w;
  w.server.On("/x", HttpAnswer{200, "ok", {}});
  Outcome o;
  // The line break inside the value would end this header early and make the rest a header of its
  // own.
  w.client->Get(w.server.Url("/x"), o.OnGet(), o.OnFail(), {{"X-A", "1\r\nX-Injected: yes"}});
  ASSERT_TRUE(w.RunUntil([&] { return o.done(); }));
  ASSERT_TRUE(o.failed);
  EXPECT_NE(o.failed->find("invalid request header"), std::string::npos);
  // The route exists and would have answered 200, so an empty record shows the refusal came before
  // sending.
  EXPECT_TRUE(w.server.Seen().empty());
}

TEST(SdkHttp, AClientDestroyedMidRequestNeverCallsBack) {
  HttpWorld w;
  w.server.On("/slow", HttpAnswer{200, "late", {}, 0.3});
  Outcome o;
  w.client->Get(w.server.Url("/slow"), o.OnGet(), o.OnFail());
  w.player.Frames(2);
  w.world.Destroy(&w.client->gameObject());
  w.player.Frames(1);
  // Waiting 0.8 outlasts the answer's delay of 0.3, so a callback that survived the destroyed
  // client would have fired by now.
  EXPECT_FALSE(w.RunUntil([&] { return o.done(); }, 0.8));
  // Silence alone is not enough: the transfer itself must have left the world's active count.
  EXPECT_EQ(engine::WebTransfers::Of(w.world)->active(), 0u);
}

}  // namespace
