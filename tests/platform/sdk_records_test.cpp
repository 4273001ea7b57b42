/*
 * Pins down the JSON text of the SDK's records and the small rules their methods add on top. The
 * first test reads a sample and writes it back, so a renamed, reordered or lost member shows up as
 * a changed text. The others cover partial and malformed input, the success checks that decide
 * whether a body is read, and the values handed out when data is missing. Apart from the
 * development switch, which is static and has to be put back, the tests share no state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "platform/SdkRecords.hpp"

using engine::json::FromJson;
using engine::json::ToJson;

namespace {

// Reads the text as the record and writes it again: the wire form survives unchanged
// (dictionaries are written in the order of their keys).
template <class R>
std::string RoundTrip(const std::string& text) {
  auto r = FromJson<R>(text);
  // An empty result becomes a visible text, so the comparison fails with a message instead of
  // dereferencing nothing.
  if (!r) return "(nothing)";
  return ToJson(*r);
}

TEST(SdkRecords, TheWireFormsKeepTheirMemberNamesAndOrder) {
  struct Case {
    const char* record;
    // RoundTrip is a separate function for each record type; std::function gives them one type, so
    // they fit in the same table.
    std::function<std::string(const std::string&)> roundTrip;
    std::string text;
  };
  // Names are compared letter by letter, odd ones included: the get result writes StatusCode but
  // the post result StateCode, and HttpPostRsp writes succesResult with a single s. Tidying such a
  // name would change the wire form.
  const Case cases[] = {
      {"XRsp<ArchiveKeyInfo>", RoundTrip<XRsp<ArchiveKeyInfo>>, R"({"ret":"ok","error":"","result":{"key":"k","version":3}})"},
      {"InitSdkRsp", RoundTrip<InitSdkRsp>, R"({"ret":"fail","error":"渠道未初始化"})"},
      {"HttpGetSuccessResult", RoundTrip<HttpGetSuccessResult>, R"({"Data":"x","Header":{"Content-Type":"text/plain","Date":"d"},"StatusCode":200})"},
      {"HttpPostSuccessResult", RoundTrip<HttpPostSuccessResult>, R"({"Data":"","Header":{},"StateCode":201})"},
      {"HttpGetRsp", RoundTrip<HttpGetRsp>, R"({"success":false,"successResult":{"data":"","header":{},"statusCode":0},"errResult":{"errMsg":"timeout","errno":1001}})"},
      {"HttpPostRsp", RoundTrip<HttpPostRsp>, R"({"success":true,"succesResult":{"data":"ok","header":{"a":"b"},"statusCode":200},"errResult":{"errMsg":"","errno":0}})"},
      {"GetCloudArchiveKeysRsp", RoundTrip<GetCloudArchiveKeysRsp>, R"({"success":true,"err":"","keys":[{"key":"a","version":1},{"key":"b","version":9007199254740993}]})"},
      {"OrvelArchiveModel<OrvelArchiveReqAllKeyData>", RoundTrip<OrvelArchiveModel<OrvelArchiveReqAllKeyData>>, R"({"ret":"ok","data":{"keys":[{"key":"a","version":2}],"count":1}})"},
      {"UpScore", RoundTrip<UpScore>, R"({"rankId":"r","rankCategory":"c","groupId":"g","score":-5,"extra":"{}"})"},
      {"VideoRankRsp", RoundTrip<VideoRankRsp>, R"({"code":0,"codeMsg":"","data":[{"videoId":"v","diggCount":"12","coverUrl":"","source":"","userName":"u","rank":1,"videoTag":"t"}]})"},
      {"ShareAppSuccessResult", RoundTrip<ShareAppSuccessResult>, R"({"Data":{"n":2,"nested":{"x":[1,2]},"videoId":"abc"}})"},
      {"MPushReqItemsRsp", RoundTrip<MPushReqItemsRsp>, R"({"success":true,"result":{"contents":[{"name":"n","icon":"i","content_id":77}]},"err":""})"},
      {"SubsidyInfoResult", RoundTrip<SubsidyInfoResult>, R"({"hasSubsidy":true,"subsidyItems":[{"buyQuantity":1,"money":600,"subsidyMoney":100,"subsidyAfterMoney":500}]})"},
      {"Orvel::Model::User", RoundTrip<Orvel::Model::User>, R"({"last_login_time":1766829600,"user_id":42,"name":"玩家","token":"t"})"},
      {"H5AudioActionData", RoundTrip<H5AudioActionData>, R"({"ActionType":4,"Param":{"position":1.5}})"},
      {"MiniServerInfoResult", RoundTrip<MiniServerInfoResult>, R"({"succeed":true,"code":0,"codeMsg":"","data":{"clientIp":"1.2.3.4","serverTimeMillis":1000,"serverTimeSeconds":1}})"},
      {"AppServerInfoResult", RoundTrip<AppServerInfoResult>, R"({"code":1,"msg":"m","detail":"d","data":null})"},
  };
  // The version 9007199254740993 is 2^53 + 1, which a double cannot hold, so it survives only if
  // it is read and written as a 64-bit integer.
  for (const Case& c : cases) EXPECT_EQ(c.roundTrip(c.text), c.text) << c.record;
}

TEST(SdkRecords, ReadingFillsWhatIsThereAndKeepsDefaultsForTheRest) {
  // The unknown member is skipped without an error, and members the text lacks keep their
  // defaults.
  auto area = FromJson<AreaData>(R"({"Country":"中国","code":200,"unknown":true})");
  ASSERT_TRUE(area);
  EXPECT_EQ(area->country, "中国") << "a member matches its field ignoring case";
  EXPECT_EQ(area->code, 200);
  EXPECT_EQ(area->city, "");
  // Text is not converted to a number even when it holds digits: a wrong type throws, just as
  // cut-off JSON does below.
  EXPECT_THROW(FromJson<AreaData>(R"({"code":"200"})"), engine::json::JsonError);
  EXPECT_THROW(FromJson<AreaData>("{"), engine::json::JsonError);
  auto audio = FromJson<H5AudioActionData>(R"({"ActionType":5})");
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->ActionType, H5AudioActionType::SetVolume);
  // A missing Param reads as JSON null, so code that uses it has to check for that first.
  EXPECT_TRUE(audio->Param.is_null());
}

TEST(SdkRecords, AnAnswerIsOkOnlyWithTheExactWord) {
  // A record that has not been filled has an empty ret and so does not count as a success.
  XRsp<> fresh;
  EXPECT_EQ(ToJson(fresh), R"({"ret":"","error":""})");
  EXPECT_FALSE(fresh.IsOK());
  // The comparison is exact, so other letter case or a trailing space means failure.
  for (const auto& [ret, ok] : std::vector<std::pair<std::string, bool>>{{"ok", true}, {"OK", false}, {"ok ", false}}) {
    XRsp<int> r;
    r.ret = ret;
    EXPECT_EQ(r.IsOK(), ok) << ret;
  }
}

TEST(SdkRecords, APlatformApiBodyIsReadOnlyFromASuccessfulAnswer) {
  const std::string body = R"({"key":"k","version":7})";
  OrvelApiResponse<ArchiveKeyInfo> ok(HttpPostSuccessResult{body, {}, 200});
  EXPECT_TRUE(ok.IsSuccess());
  EXPECT_EQ(ok.Body.key, "k");
  EXPECT_EQ(ok.Body.version, 7);
  EXPECT_EQ(ok.BodyString(), body);

  // The body is as readable as before, but with code 500 it is not read into Body. Its key and
  // version are then mere defaults, so callers have to check IsSuccess before using them.
  OrvelApiResponse<ArchiveKeyInfo> failed(HttpPostSuccessResult{body, {}, 500});
  EXPECT_FALSE(failed.IsSuccess());
  EXPECT_EQ(failed.StateCode(), 500);
  EXPECT_EQ(failed.Body.key, "");
  EXPECT_EQ(failed.Body.version, 0);

  engine::log::Capture log;
  OrvelApiResponse<> plain(HttpPostSuccessResult{"{broken", {}, 200});
  // The untyped response keeps the raw text, and this reads it as a record. Text that cannot be
  // read gives a default Body and an error line rather than an exception.
  OrvelApiResponse<ArchiveKeyInfo> unreadable = plain.ToResponse<ArchiveKeyInfo>();
  EXPECT_EQ(unreadable.Body.key, "");
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "[OrvelApiResponse] unreadable body"));
}

TEST(SdkRecords, AMissingRankingIsANewEmptyListEachTime) {
  auto rsp = FromJson<VideoRankRsp>(R"({"code":0,"codeMsg":"none"})");
  ASSERT_TRUE(rsp);
  std::vector<VideoRankItem> first = rsp->GetRankData();
  EXPECT_TRUE(first.empty());
  first.push_back({});
  EXPECT_TRUE(rsp->GetRankData().empty());
  // Asking for the list must not store one in the record: data is still absent and is written as
  // null, not as [].
  EXPECT_EQ(ToJson(*rsp), R"({"code":0,"codeMsg":"none","data":null})");
}

TEST(SdkRecords, TheSharedVideoIdIsTheTextUnderItsKey) {
  struct Case {
    const char* json;
    const char* id;
  };
  // A number is turned into its text, so 123 gives "123", while a null id, a missing id and a
  // missing Data all give an empty text.
  for (const Case& c : {Case{R"({"Data":{"videoId":"v1"}})", "v1"}, Case{R"({"Data":{}})", ""},
                        Case{R"({"Data":{"videoId":null}})", ""}, Case{R"({"Data":{"videoId":123}})", "123"},
                        Case{R"({})", ""}})
    EXPECT_EQ(FromJson<ShareAppSuccessResult>(c.json)->GetVideoId(), c.id) << c.json;
}

TEST(SdkRecords, ArchiveKeysCopyAndChange) {
  OrvelArchiveKeyData a("save", 1, "v1");
  // The copy is taken before the change, so it must keep version 1 and content v1 while the source
  // moves on to 2 and v2.
  OrvelArchiveKeyData b = a.Clone();
  a.Set(2, "v2");
  EXPECT_EQ(ToJson(a), R"({"key":"save","version":2,"content":"v2"})");
  EXPECT_EQ(ToJson(b), R"({"key":"save","version":1,"content":"v1"})");
  // This record writes its members with capital letters, unlike the archive records around it.
  EXPECT_EQ(ToJson(CloudArchiveGetDateResult("k", 3, "c")), R"({"Key":"k","Version":3,"Content":"c"})");
  EXPECT_EQ(ToJson(OrvelArchiveReq64KData{4, "k", "c"}), R"({"version":4,"key":"k","content":"c"})");
}

TEST(SdkRecords, ThePlatformAddressFollowsTheDevelopmentSwitch) {
  OrvelSetting s;
  s.DevelopmentAddress.ServiceBaseAddress = "http://dev";
  s.ReleaseAddress.ServiceBaseAddress = "http://release";
  EXPECT_EQ(s.Address().ServiceBaseAddress, "http://release");
  // The switch is static and is read when Address is called, so the same settings object changes
  // its answer without being rebuilt.
  OrvelSetting::Development = true;
  EXPECT_EQ(s.Address().ServiceBaseAddress, "http://dev");
  // Put back because the static outlives this test; the EXPECT checks above do not return early,
  // so this line is reached even when they fail.
  OrvelSetting::Development = false;
  EXPECT_EQ(OrvelAddress{}.ToolsApiBaseAddress, "");
}

}  // namespace
