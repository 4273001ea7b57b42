// The layer's built-in toast, the host channel ids, the script bridge's sessions and a ranked
// video's navigation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_rect.hpp"
#include "platform/SdkRecords.hpp"
#include "platform/sdk/AppConfig.hpp"
#include "platform/sdk/KorvaneSdk.hpp"
#include "platform/sdk/OrvelChannels.hpp"
#include "platform/sdk/SessionRegistry.hpp"
#include "platform/sdk/ToastGUI.hpp"
#include "support/GameFixture.hpp"

using namespace Korvane;
using testing_support::GameWorld;

namespace {

// Numbers are compared with the first toast's, so the test does not depend on where the numbering
// starts.
TEST(SdkToastGui, EachToastReplacesTheLastWithTheNextNumberAndEndsOnUnscaledTime) {
  GameWorld g;
  g.Boot();
  const int first = SdkToast::Toast("已领取", false, 1.0f);
  ToastGUI& toast = ToastGUI::Instance();
  EXPECT_EQ(toast.gameObject().name(), "KORVANE_TOAST_GUI");
  EXPECT_TRUE(toast.IsPlaying);
  const int second = SdkToast::Toast("金币不足", true, 2.0f);
  EXPECT_EQ(second, first + 1);
  EXPECT_EQ(toast.PopUpID, second);
  EXPECT_EQ(toast.TxtContent, "金币不足");
  g.world.time().timeScale = 0;  // a paused game still lets the toast run out
  // At 1.9 of 2.0 seconds the toast still plays, although the first one's 1.0 second would be
  // over, so the new duration has replaced the old. Another 0.2 brings it to 2.1, past the end.
  g.player.Seconds(1.9);
  EXPECT_TRUE(toast.IsPlaying);
  g.player.Seconds(0.2);
  EXPECT_FALSE(toast.IsPlaying);
}

TEST(SdkToastGui, TheBackgroundFollowsTheScreenWithinItsBoundsAndLongTextsGetSmallerFonts) {
  struct Case {
    int screenWidth;
    std::string text;
    float bgWidth;
    int fontSize;
  };
  // At 72 these letters need 30 x 72 = 2160, far more than the 1032 background; at 24 they need
  // 720. The 30-letter text needs 15 x 72 = 1080, still too wide, and 720 at 48.
  const std::string longText(60, 'x');  // 60 ASCII letters: half a font size each
  // The width is 0.8 of the screen, held between 600 and 1920: 1290 gives 1032, 500 would give 400
  // and is raised to 600, 3000 would give 2400 and is cut to 1920.
  for (const Case& c : {Case{1290, "ok", 1032, 72}, Case{500, "ok", 600, 72}, Case{3000, "ok", 1920, 72},
                        Case{1290, longText, 1032, 24}, Case{1290, std::string(30, 'x'), 1032, 48}}) {
    GameWorld g;
    g.Boot();
    engine::Screen::Of(g.world).SetSize(c.screenWidth, 2000);
    ToastGUI& toast = ToastGUI::Instance();
    // No frame runs before the checks, so the layout must be complete when ShowToast returns, and
    // the screen size has to be set before it.
    toast.ShowToast(c.text, 1.0f);
    EXPECT_FLOAT_EQ(toast.RectBg.width, c.bgWidth) << c.screenWidth << " " << c.text;
    EXPECT_EQ(toast.labelFontSize, c.fontSize) << c.text;
    // The height follows the chosen font and not the screen: a smaller font also makes a lower
    // background.
    EXPECT_FLOAT_EQ(toast.RectBg.height, float(c.fontSize) + 2 * ToastGUI::kLabelInset + 44);
    EXPECT_FLOAT_EQ(toast.RectBg.center().x, c.screenWidth / 2.0f);
    EXPECT_FLOAT_EQ(toast.RectBg.center().y, 1000.0f);
    EXPECT_FLOAT_EQ(toast.RectLabel.center().x, c.screenWidth / 2.0f);
  }
}

TEST(OrvelChannelsIds, EachHostChannelReadsItsOwnIdAndEveryOtherGetsMinusOne) {
  OrvelChannels ids;
  // Four different numbers, so a channel that reads another channel's field gives a wrong id
  // instead of passing by chance.
  ids.ByteDanceChannelID = 11;
  ids.WechatChannelID = 12;
  ids.OppoUlsdkChannelID = 13;
  ids.DouyinUlsdkChannelID = 14;
  struct Case {
    AppChannel channel;
    int id;
  };
  // The two Douyin channels share one field and both read 14. Channels without a field of their
  // own fall to -1.
  for (const Case& c : {Case{AppChannel::ByteDanceMiniGameIOS, 11}, Case{AppChannel::WeChat, 12},
                        Case{AppChannel::Oppo_Ulsdk, 13}, Case{AppChannel::Douyin_Ulsdk_IOS, 14},
                        Case{AppChannel::Douyin_Ulsdk_Android, 14}, Case{AppChannel::Vey, -1},
                        Case{AppChannel::VivoMini, -1}})
    EXPECT_EQ(ids.IdOf(c.channel), c.id) << int(c.channel);
}

TEST(OrvelChannelsIds, TheShippedAssetGivesTheVeyBuildMinusOneAndAMissingAssetToo) {
  GameWorld g;
  // The asset is there, so the -1 on the next line comes from the build's channel and not from a
  // missing asset.
  EXPECT_TRUE(OrvelChannels::Asset().has_value());
  EXPECT_EQ(OrvelChannels::GetChannelID(), -1);
  AppConfigAsset wechat;
  wechat.CHANNEL = AppChannel::WeChat;
  AppConfig::UseForTests(wechat);
  OrvelChannels ids;
  ids.WechatChannelID = 5;
  OrvelChannels::UseForTests(ids);
  EXPECT_EQ(OrvelChannels::GetChannelID(), 5);
  // The channel is still WeChat here; taking away the asset alone turns 5 into -1.
  OrvelChannels::UseForTests(std::nullopt);
  EXPECT_EQ(OrvelChannels::GetChannelID(), -1);
  // Both overrides live in statics and are undone here, so later tests in the same process do not
  // see them.
  AppConfig::ResetStatics();
  OrvelChannels::ResetStatics();
}

TEST(SdkSessions, AnAnswerReachesItsWaitingRequestOnceAndKilledOnesHearNothing) {
  GameWorld g;
  std::vector<std::string> heard;
  SessionItem& a = SessionItem::Create("GET_CACHE_SIZE", "{}", [&](const std::string& m) { heard.push_back("a:" + m); });
  SessionItem& b = SessionItem::Create("PLAY", "{}", [&](const std::string& m) { heard.push_back("b:" + m); });
  // The numbers are copied before the requests are settled or killed, so the later lines need not
  // touch a or b again.
  const int64_t sa = a.session, sb = b.session;
  EXPECT_EQ(sb, sa + 1);
  std::vector<int64_t> sizes;
  SessionInvoker invoker;
  // ReceiveSession picks the request, Bind attaches the typed result, and Invoke then delivers the
  // text to both: the result gets the parsed size, the request's own callback the raw text.
  invoker.ReceiveSession(sa);
  invoker.Bind(std::make_shared<SessionCallBackResult<GetCacheSizeResultData>>(
      sa, [&](const GetCacheSizeResultData& r) { sizes.push_back(r.Size); }));
  invoker.Invoke(R"({"Size":2048})");
  invoker.Invoke(R"({"Size":4096})");  // the request was settled: a second answer runs nothing
  EXPECT_EQ(sizes, (std::vector<int64_t>{2048}));
  EXPECT_EQ(heard, (std::vector<std::string>{R"(a:{"Size":2048})"}));
  // Killing b drops it without calling back. A later Answer finds no request and returns false,
  // and since a was settled earlier, nothing is left waiting.
  SessionItem::Kill(sb);
  EXPECT_FALSE(SessionItem::Answer(sb, "late"));
  EXPECT_EQ(SessionItem::Waiting(), 0u);
  EXPECT_EQ(heard.size(), 1u);
}

TEST(SdkSessions, AnUnreadableAnswerSettlesTheRequestWithoutRunningTheResult) {
  GameWorld g;
  int results = 0, answers = 0;
  SessionItem& item = SessionItem::Create("INIT", "", [&](const std::string&) { ++answers; });
  SessionInvoker invoker;
  invoker.ReceiveSession(item.session);
  auto result = std::make_shared<SessionCallBackResult<GetCacheSizeResultData>>(
      item.session, [&](const GetCacheSizeResultData&) { ++results; });
  invoker.Bind(result);
  // The text breaks off after the colon, so it cannot be parsed: Rsp stays empty and the typed
  // callback is skipped, but the request's own callback still runs and the request leaves the
  // waiting list.
  invoker.Invoke("{\"Size\":");
  EXPECT_FALSE(result->Rsp);
  EXPECT_EQ(results, 0);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(SessionItem::Waiting(), 0u);
}

TEST(VideoRankItems, NavigatingToARankedVideoFailsThenCompletesThroughTheFacade) {
  GameWorld g;
  g.Boot();
  VideoRankItem item;
  item.videoId = "v1";
  std::vector<std::string> order;
  item.NavigateToVideoView([&] { order.push_back("success"); }, [&] { order.push_back("fail"); },
                           [&] { order.push_back("complete"); });
  // No frame is stepped, so both callbacks must run inside NavigateToVideoView itself, with
  // complete coming last even after a failure.
  EXPECT_EQ(order, (std::vector<std::string>{"fail", "complete"}));
}

}  // namespace
