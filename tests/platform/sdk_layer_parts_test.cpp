// Smaller parts of the platform SDK layer that the game itself does not use: the touch override
// of a mini-game host, the host analytics reports, the asset-pack paths, the editor's simulated
// answers and the development client of the makers' user API.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/ui_input.hpp"
#include "platform/sdk/OrvelApiDevelopment.hpp"
#include "platform/sdk/PlayAssetDeliveryPaths.hpp"
#include "platform/sdk/ReportDataCreator.hpp"
#include "platform/sdk/SdkPreference.hpp"
#include "platform/sdk/WXTouchInputAdapter.hpp"
#include "support/http_world.hpp"

using namespace Korvane;
using testing_support::HttpAnswer;

namespace {

TEST(WXTouchInputAdapter, PutsTheOverrideOnTheEventSystemAndSaysWhetherItCould) {
  {
    // This world has no EventSystem, so the adapter finds nothing to carry the override and must
    // log the error without the success line.
    engine::World world;
    engine::log::Capture cap;
    world.CreateObject("WXTouchInputAdapter").AddComponent<WXTouchInputAdapter>();
    EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "#korvane sdk 创建：WXTouchInputOverride 失败"));
    EXPECT_FALSE(cap.Contains("成功"));
  }
  engine::World world;
  auto& events = world.CreateObject("EventSystem").AddComponent<engine::EventSystem>();
  // The capture has to exist before the adapter is added, because the line is logged during
  // AddComponent; no frame runs in this test.
  engine::log::Capture cap;
  world.CreateObject("WXTouchInputAdapter").AddComponent<WXTouchInputAdapter>();
  EXPECT_TRUE(cap.Contains(engine::log::Level::Info, "#korvane sdk 创建：WXTouchInputOverride 成功"));
  // The override is looked up on the EventSystem's object, not on the adapter's, which is where it
  // has to sit.
  auto* touch = events.GetComponent<WXTouchInputOverride>();
  ASSERT_NE(touch, nullptr);

  // The first finger is the pointer; another finger's touches change nothing.
  touch->OnTouchStart(7, {100, 200});
  EXPECT_TRUE(events.pointerHeld());
  touch->OnTouchStart(8, {300, 200});
  touch->OnTouchEnd(8, {300, 200});
  EXPECT_TRUE(events.pointerHeld());
  // A cancel releases the pointer just as an end would, also when the finger has moved since its
  // start, here from x 100 to 110.
  touch->OnTouchCancel(7, {110, 200});
  EXPECT_FALSE(events.pointerHeld());
}

TEST(ReportDataCreator, AReportHoldsTheFieldsAndTheirReportValuesSideBySideWithItsLevel) {
  // Entry i of the values belongs to entry i of the fields. The number key 2 becomes the text "2",
  // the number 3 stays a number, true becomes the text "true", and the empty value is reported as
  // 1.
  const ReportData report = ReportDataCreator::Create(
      "level_end", KVItems{{"level", 3}, {"win", true}, {2, std::string("two")}, {"none", KVValue{}}}, EventLevel::Level_4);
  EXPECT_EQ(report.ToJson(),
            R"({"eventName":"level_end","fields":["level","win","2","none"],"values":[3,"true","two",1],"level":4})");
  // The short form takes a single key and value without a list, and level 0 is still written out.
  EXPECT_EQ(ReportDataCreator::Create("tap", "x", 1.5f, EventLevel::Level_0).ToJson(),
            R"({"eventName":"tap","fields":["x"],"values":[1.5],"level":0})");
}

TEST(PlayAssetDeliveryPaths, PackAndBundleNamesCannotLeadOutOfTheirFolders) {
  EXPECT_EQ(PlayAssetDeliveryPaths::BuildPath("packs", "levels_2"), "packs/levels_2/src/main/assets/aa/Android");
  // An empty name, a leading digit, a parent folder, a slash and a space are each refused with no
  // path at all, rather than being turned into a usable name.
  for (const char* bad : {"", "2levels", "../levels", "levels/x", "lev els"})
    EXPECT_EQ(PlayAssetDeliveryPaths::BuildPath("packs", bad), std::nullopt) << bad;
  EXPECT_EQ(PlayAssetDeliveryPaths::RuntimePath("/data/packs/levels", "towers.bundle"),
            "/data/packs/levels/aa/Android/towers.bundle");
  // "..bundle" has no separator and the right ending, yet it is refused too; so are both kinds of
  // slash, another extension and an empty name.
  for (const char* bad : {"../towers.bundle", "a/towers.bundle", "a\\towers.bundle", "..bundle", "towers.json", ""})
    EXPECT_EQ(PlayAssetDeliveryPaths::RuntimePath("/data/packs/levels", bad), std::nullopt) << bad;
  // Joined as usual, an empty folder would give /aa/Android/towers.bundle at the root of the file
  // system, so it has to yield no path.
  EXPECT_EQ(PlayAssetDeliveryPaths::RuntimePath("", "towers.bundle"), std::nullopt) << "a pack not yet delivered";
}

TEST(SdkPreference, TheSimulatedAnswersAreReadAndAnUnreadableAssetGivesANewOnesWithoutItsText) {
  const SdkPreference p = SdkPreference::Parse(
      R"({"TestUsers":[{"user_id":1,"name":"tester","token":"t1"}],"Pushes":{"contents":[{"name":"game","content_id":9}]},"IsSeaApp":true})");
  ASSERT_EQ(p.TestUsers.size(), 1u);
  EXPECT_EQ(p.TestUsers[0].name, "tester");
  ASSERT_EQ(p.Pushes.contents.size(), 1u);
  EXPECT_EQ(p.Pushes.contents[0].content_id, 9);
  EXPECT_TRUE(p.IsSeaApp);
  EXPECT_EQ(p.GameJson, "");

  engine::log::Capture cap;
  // user_id is text here where a number is expected. That one member spoils the whole read, so the
  // user list comes back empty instead of holding a half-filled user.
  const SdkPreference broken = SdkPreference::Parse(R"({"TestUsers":[{"token":"secret-token","user_id":"x"}]})");
  EXPECT_TRUE(broken.TestUsers.empty());
  EXPECT_FALSE(broken.IsSeaApp);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "[SdkPreference]"));
  // The error may name its source but must not quote the asset, because its text can hold a token.
  EXPECT_FALSE(cap.Contains("secret-token"));
}

struct DevelopmentWorld : testing_support::HttpWorld {
  // Optional because the client needs settings with the server's address, and these are put
  // together only in the constructor body.
  std::optional<OrvelApiDevelopment> api;
  DevelopmentWorld() {
    OrvelSetting setting;
    setting.DevelopmentAddress.ServiceBaseAddress = server.Url("");
    // The development client never asks the release servers.
    setting.ReleaseAddress.ServiceBaseAddress = testing_support::LoopbackHttpServer::RefusedUrl();
    api.emplace(setting);
  }
};

TEST(OrvelApiDevelopment, APostLogsInFirstAndCarriesTheTokenWhichNoLineShows) {
  DevelopmentWorld w;
  w.server.On("/orvel_user/login", HttpAnswer{200, R"({"ret":"ok","result":{"user_id":42,"token":"secret-token"}})", {}});
  w.server.On("/orvel_user/mail/list", HttpAnswer{200, R"({"mails":[]})", {}});
  engine::log::Capture cap;
  std::optional<std::string> body;
  // No user is logged in yet, so this one call has to send the login, wait for its token and then
  // send the post itself.
  w.api->Post("/mail/list", engine::json::Json{{"page", 1}},
              [&](const OrvelApiResponse<>& r) { body = r.IsSuccess() ? r.BodyString() : "not 200"; }, nullptr);
  ASSERT_TRUE(w.RunUntil([&] { return body.has_value(); }));
  EXPECT_EQ(*body, R"({"mails":[]})");
  ASSERT_TRUE(w.api->User());
  EXPECT_EQ(w.api->User()->user_id, 42);
  const auto seen = w.server.Seen();
  // Exactly two requests, login first; a login sent twice or a post sent ahead of it would fail
  // here.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/orvel_user/login");
  EXPECT_EQ(seen[1].body, R"({"page":1})");
  EXPECT_EQ(seen[1].headers.at("token"), "secret-token");
  // The log gives the length of the body in place of its text: {"page":1} has 10 characters.
  EXPECT_TRUE(cap.Contains("<color=#00FFFF>[OrvelApiDevelopment] POST /mail/list body:<10 chars hidden></color>"));
  EXPECT_TRUE(cap.Contains("<color=#00FF00>[OrvelApiDevelopment] POST /mail/list code:200</color>"));
  // The capture began before the Post, so this covers the lines logged during the login as well.
  EXPECT_FALSE(cap.Contains("secret-token"));
}

TEST(OrvelApiDevelopment, ARefusedLoginFailsThePostWhichIsNotSent) {
  DevelopmentWorld w;
  // The HTTP status is 200, so the refusal is recognised by ret alone, and the error text reaches
  // the caller unchanged.
  w.server.On("/orvel_user/login", HttpAnswer{200, R"({"ret":"banned","error":"账号已封禁"})", {}});
  std::vector<std::string> failures;
  w.api->Post("/mail/list", engine::json::Json::object(), nullptr, [&](std::string e) { failures.push_back(e); });
  ASSERT_TRUE(w.RunUntil([&] { return !failures.empty(); }));
  // Further frames would reveal a second failure or a post sent late; the server must have seen
  // the login and nothing more.
  w.player.Frames(3);
  EXPECT_EQ(failures, (std::vector<std::string>{"账号已封禁"}));
  EXPECT_EQ(w.server.Seen().size(), 1u);
  EXPECT_FALSE(w.api->User());
}

}  // namespace
