/*
 * Defines the data passed between the SDK layer, its hosts and its servers, with defaults for
 * members that no one has filled. A record's Visit hands the visitor each JSON key together with a
 * reference to the member, so one function serves both writing and reading. The quoted keys are
 * therefore the wire format: changing one changes what is sent and understood, even if the member
 * keeps its name. Records nest by visiting members that are records themselves. OrvelApiResponse
 * stands apart: it wraps a finished POST and turns its body into such a record.
 */
#pragma once
// The plain records of the platform SDK layer: what it passes through its callbacks and reads
// from or writes to servers as JSON, member by member under the field names.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json.hpp"
#include "engine/log.hpp"

// Any JSON value, for the layer's "object" members.
using XObject = engine::json::Json;

// A server answer's frame: "ok" in ret, or an error text.
template <class T = void>
struct XRsp;

// The frame without a payload. It is also the base of the versions with one, so it has to be
// defined before them.
template <>
struct XRsp<void> {
  std::string ret;
  std::string error;
  // The comparison is exact: "OK" does not count, and neither does the empty ret of a newly made
  // answer.
  bool IsOK() const { return ret == "ok"; }
  template <class V>
  void Visit(V& v) {
    v("ret", ret);
    v("error", error);
  }
};

// Adds a payload to the frame. Code that needs only the outcome can take any of these as an
// XRsp<void>.
template <class T>
struct XRsp : XRsp<void> {
  // The braces give plain types a value as well: an int result starts at 0 and a bool at false.
  T result{};
  template <class V>
  void Visit(V& v) {
    // This Visit hides the inherited one, so the base is called by name; without the call, ret and
    // error would be missing from the JSON. They end up beside "result", not in an object of their
    // own.
    XRsp<void>::Visit(v);
    v("result", result);
  }
};

// The answer to the layer's initialisation; it carries nothing beyond the frame.
struct InitSdkRsp : XRsp<void> {};

// The answer of a GET that succeeded.
struct HttpGetSuccessResult {
  std::string Data;
  std::map<std::string, std::string> Header;
  int64_t StatusCode = 0;
  template <class V>
  void Visit(V& v) {
    v("Data", Data);
    v("Header", Header);
    v("StatusCode", StatusCode);
  }
};

// The answer of a POST that succeeded.
struct HttpPostSuccessResult {
  std::string Data;
  std::map<std::string, std::string> Header;
  // Spelt StateCode here but StatusCode in the GET record, in the member and in the key alike, so
  // the two answers cannot be read through each other's record.
  int64_t StateCode = 0;
  template <class V>
  void Visit(V& v) {
    v("Data", Data);
    v("Header", Header);
    v("StateCode", StateCode);
  }
};

// A host's HTTP answer frames: GET and POST share their members.
struct HttpRspSuccessData {
  // These keys begin in lower case, unlike those of the two records above. The GET and POST names
  // below are aliases of this one type, so overloads cannot tell them apart.
  std::string data;
  std::map<std::string, std::string> header;
  int64_t statusCode = 0;
  template <class V>
  void Visit(V& v) {
    v("data", data);
    v("header", header);
    v("statusCode", statusCode);
  }
};
using HttpGetRspSuccessResult = HttpRspSuccessData;
using HttpPostRspSuccessData = HttpRspSuccessData;

struct HttpRspErrData {
  std::string errMsg;
  int64_t errno_ = 0;  // "errno" on the wire; the bare name is taken by the C library
  template <class V>
  void Visit(V& v) {
    v("errMsg", errMsg);
    v("errno", errno_);
  }
};
using HttpGetRspErrResult = HttpRspErrData;
using HttpPostRspErrData = HttpRspErrData;

// A host's answer to a GET made for the game.
struct HttpGetRsp {
  // Both results are plain members and exist whatever the outcome; success is what tells a reader
  // which of them to use.
  bool success = false;
  HttpGetRspSuccessResult successResult;
  HttpGetRspErrResult errResult;
  template <class V>
  void Visit(V& v) {
    v("success", success);
    v("successResult", successResult);
    v("errResult", errResult);
  }
};


// A host's answer to a POST made for the game; the member is spelt "succesResult".
struct HttpPostRsp {
  bool success = false;
  HttpPostRspSuccessData succesResult;
  HttpPostRspErrData errResult;
  template <class V>
  void Visit(V& v) {
    v("success", success);
    v("succesResult", succesResult);
    v("errResult", errResult);
  }
};

struct ArchiveKeyInfo {
  std::string key;
  int64_t version = 0;
  // The constructor below would otherwise remove the default one, which is needed to make an empty
  // object first and fill it through Visit.
  ArchiveKeyInfo() = default;
  // In key(std::move(key)) the outer name is the member and the inner one the parameter, so the
  // text is moved in, not copied onto itself.
  ArchiveKeyInfo(std::string key, int64_t version) : key(std::move(key)), version(version) {}
  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("version", version);
  }
};

// One key of a cloud archive as read back.
struct CloudArchiveGetDateResult {
  // The keys are capitalised here, while GetCloudArchiveDataRspData holds the same three values
  // under lower-case keys. Passing from one to the other means copying member by member.
  std::string Key;
  int64_t Version = 0;
  std::string Content;
  CloudArchiveGetDateResult() = default;
  CloudArchiveGetDateResult(std::string key, int64_t version, std::string content)
      : Key(std::move(key)), Version(version), Content(std::move(content)) {}
  template <class V>
  void Visit(V& v) {
    v("Key", Key);
    v("Version", Version);
    v("Content", Content);
  }
};

struct CloudArchiveGetKeysResult {
  // Holds keys with their versions but no contents, so versions can be compared before any content
  // is fetched.
  std::vector<ArchiveKeyInfo> KeyVersion;
  template <class V>
  void Visit(V& v) {
    v("KeyVersion", KeyVersion);
  }
};

struct GetCloudArchiveDataRspData {
  std::string key;
  int64_t version = 0;
  std::string content;
  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("version", version);
    v("content", content);
  }
};

struct GetCloudArchiveDataRsp {
  bool success = false;
  std::string err;
  // A plain member, not an optional: when no data came, it reads as an empty key, version 0 and
  // empty content. Check success before using it.
  GetCloudArchiveDataRspData data;
  template <class V>
  void Visit(V& v) {
    v("success", success);
    v("err", err);
    v("data", data);
  }
};

struct GetCloudArchiveKeysRsp {
  bool success = false;
  std::string err;
  std::vector<ArchiveKeyInfo> keys;
  template <class V>
  void Visit(V& v) {
    v("success", success);
    v("err", err);
    v("keys", keys);
  }
};

struct OrvelArchiveKeyData {
  std::string key;
  int64_t version = 0;
  std::string content;
  OrvelArchiveKeyData() = default;
  OrvelArchiveKeyData(std::string key, int64_t version, std::string content)
      : key(std::move(key)), version(version), content(std::move(content)) {}
  // Replaces version and content together so that they stay a pair; the key is left alone. The new
  // version is not compared with the old one, so a lower number is accepted too.
  void Set(int64_t newVersion, std::string newContent) {
    version = newVersion;
    content = std::move(newContent);
  }
  // The copy has its own strings, so a later Set on either object does not show in the other.
  OrvelArchiveKeyData Clone() const { return *this; }
  template <class V>
  void Visit(V& v) {
    v("key", key);
    v("version", version);
    v("content", content);
  }
};

// Resembles XRsp but is no relation: the payload lies under "data" instead of "result", there is
// no error text, and ret has to be compared by the caller.
template <class T>
struct OrvelArchiveModel {
  std::string ret;
  T data{};
  template <class V>
  void Visit(V& v) {
    v("ret", ret);
    v("data", data);
  }
};

// One piece of an archive upload.
struct OrvelArchiveReq64KData {
  int64_t version = 0;
  std::string key;
  std::string content;
  template <class V>
  void Visit(V& v) {
    v("version", version);
    v("key", key);
    v("content", content);
  }
};

struct OrvelArchiveReqAllKeyData {
  std::vector<ArchiveKeyInfo> keys;
  // Stored as given and not worked out from keys, so whoever changes the list must set the count
  // as well.
  int count = 0;
  template <class V>
  void Visit(V& v) {
    v("keys", keys);
    v("count", count);
  }
};

// What a cloud-archive read hands its caller.
struct GetCloudArchiveDataResultData {
  // False until set, so a result that nobody filled in reads as a failure.
  bool IsSuccess = false;
  std::string Key;
  int64_t Version = 0;
  std::string Content;
  std::string Ret;
  template <class V>
  void Visit(V& v) {
    v("IsSuccess", IsSuccess);
    v("Key", Key);
    v("Version", Version);
    v("Content", Content);
    v("Ret", Ret);
  }
};

// What a cloud-archive key listing hands its caller.
struct GetCloudArchiveKeysResultData {
  bool IsSuccess = false;
  std::vector<ArchiveKeyInfo> Keys;
  std::string Ret;
  template <class V>
  void Visit(V& v) {
    v("IsSuccess", IsSuccess);
    v("Keys", Keys);
    v("Ret", Ret);
  }
};

// A request for a ranking.
struct RankData {
  std::string rankId;
  std::string rankCategory;
  std::string groupId;
  int maxRank = 0;
  template <class V>
  void Visit(V& v) {
    v("rankId", rankId);
    v("rankCategory", rankCategory);
    v("groupId", groupId);
    v("maxRank", maxRank);
  }
};

// Has the same members and keys as RankData but is a separate type, with no conversion between
// them. A member added to one does not appear in the other.
struct RankingInfo {
  std::string rankId;
  std::string rankCategory;
  std::string groupId;
  int maxRank = 0;
  template <class V>
  void Visit(V& v) {
    v("rankId", rankId);
    v("rankCategory", rankCategory);
    v("groupId", groupId);
    v("maxRank", maxRank);
  }
};

// A score sent to a ranking.
struct UpScore {
  std::string rankId;
  std::string rankCategory;
  std::string groupId;
  // A number on the way out, while RankResponseInfo holds the score as text; comparing the two
  // needs a conversion, since as text "9" sorts after "10".
  int score = 0;
  std::string extra;
  template <class V>
  void Visit(V& v) {
    v("rankId", rankId);
    v("rankCategory", rankCategory);
    v("groupId", groupId);
    v("score", score);
    v("extra", extra);
  }
};

struct RankResponseInfo {
  std::string userId;
  std::string score;
  std::string rankId;
  std::string extra;
  template <class V>
  void Visit(V& v) {
    v("userId", userId);
    v("score", score);
    v("rankId", rankId);
    v("extra", extra);
  }
};

struct ImRankData {
  int dataType = 0;
  // Text even though dataType and priority are numbers, so a numeric value has to be formatted
  // before it is stored here.
  std::string value;
  int priority = 0;
  std::string zoneId;
  std::string extra;
  template <class V>
  void Visit(V& v) {
    v("dataType", dataType);
    v("value", value);
    v("priority", priority);
    v("zoneId", zoneId);
    v("extra", extra);
  }
};

struct ImRankListInfo {
  std::string rankType;
  int dataType = 0;
  std::string relationType;
  std::string suffix;
  std::string rankTitle;
  std::string zoneId;
  template <class V>
  void Visit(V& v) {
    v("rankType", rankType);
    v("dataType", dataType);
    v("relationType", relationType);
    v("suffix", suffix);
    v("rankTitle", rankTitle);
    v("zoneId", zoneId);
  }
};

struct VideoRankItem {
  std::string videoId;
  // Kept as text, so it must be parsed before it is compared or added up, unlike rank, which is an
  // int.
  std::string diggCount;
  std::string coverUrl;
  std::string source;
  std::string userName;
  int rank = 0;
  std::string videoTag;
  // Opens this video through the facade.
  void NavigateToVideoView(std::function<void()> success, std::function<void()> fail,
                           std::function<void()> complete) const;
  template <class V>
  void Visit(V& v) {
    v("videoId", videoId);
    v("diggCount", diggCount);
    v("coverUrl", coverUrl);
    v("source", source);
    v("userName", userName);
    v("rank", rank);
    v("videoTag", videoTag);
  }
};

struct VideoRankRsp {
  int code = 0;
  std::string codeMsg;
  // The optional keeps "no list" apart from "an empty list". GetRankData drops that difference and
  // returns a copy, so changing its result leaves this member untouched.
  std::optional<std::vector<VideoRankItem>> data;  // absent in some answers
  // The ranking, or a new empty list when the answer had none.
  std::vector<VideoRankItem> GetRankData() const { return data.value_or(std::vector<VideoRankItem>{}); }
  template <class V>
  void Visit(V& v) {
    v("code", code);
    v("codeMsg", codeMsg);
    v("data", data);
  }
};

struct ShareAppSuccessResult {
  std::map<std::string, XObject> Data;
  // The text under "videoId", or "" when there is none.
  std::string GetVideoId() const {
    // Uses find because this method is const, and the map's [] would insert a missing key.
    auto it = Data.find("videoId");
    if (it == Data.end() || it->second.is_null()) return "";
    // A string is taken without its quotes, which dump would add. Other values go through dump, so
    // the number 12345 becomes "12345".
    return it->second.is_string() ? it->second.get<std::string>() : it->second.dump();
  }
  template <class V>
  void Visit(V& v) {
    v("Data", Data);
  }
};

struct ShareTaskDetailInfo {
  std::string uid;
  std::string ext;
  template <class V>
  void Visit(V& v) {
    v("uid", uid);
    v("ext", ext);
  }
};

struct GameClubDataByType {
  int64_t dataType = 0;
  int64_t value = 0;
  template <class V>
  void Visit(V& v) {
    v("dataType", dataType);
    v("value", value);
  }
};

// One pushed item.
struct MPushContent {
  std::string name;
  std::string icon;
  int64_t content_id = 0;
  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("icon", icon);
    v("content_id", content_id);
  }
};

struct MPushReqItemsData {
  std::vector<MPushContent> contents;
  template <class V>
  void Visit(V& v) {
    v("contents", contents);
  }
};

struct MPushReqItemsRsp {
  bool success = false;
  // The list lies one level down: {"success":true,"result":{"contents":[...]},"err":""}.
  MPushReqItemsData result;
  std::string err;
  template <class V>
  void Visit(V& v) {
    v("success", success);
    v("result", result);
    v("err", err);
  }
};

struct MPushClickItemRsp {
  bool success = false;
  std::string err;
  template <class V>
  void Visit(V& v) {
    v("success", success);
    v("err", err);
  }
};

struct SubsidyInfoResult {
  struct SubsidyLevelItem {
    int buyQuantity = 0;
    int money = 0;
    int subsidyMoney = 0;
    // Carried as received; nothing here works it out from money and subsidyMoney or checks that
    // the three agree.
    int subsidyAfterMoney = 0;
    template <class V>
    void Visit(V& v) {
      v("buyQuantity", buyQuantity);
      v("money", money);
      v("subsidyMoney", subsidyMoney);
      v("subsidyAfterMoney", subsidyAfterMoney);
    }
  };
  // Independent of the list below: neither is derived from the other, so code that fills this
  // record sets both.
  bool hasSubsidy = false;
  std::vector<SubsidyLevelItem> subsidyItems;
  template <class V>
  void Visit(V& v) {
    v("hasSubsidy", hasSubsidy);
    v("subsidyItems", subsidyItems);
  }
};

namespace Orvel::Model {
// The makers' platform user; the token is a credential: it is stored, never written to a log.
struct User {
  int64_t last_login_time = 0;
  int64_t user_id = 0;
  std::string name;
  std::string token;
  template <class V>
  void Visit(V& v) {
    v("last_login_time", last_login_time);
    v("user_id", user_id);
    v("name", name);
    // The token goes through Visit like the other members, so JSON made from a whole User contains
    // it. Log single members instead of the serialised record.
    v("token", token);
  }
};
// Has no members, but its empty Visit lets it be used wherever a record type is required.
struct Account {
  template <class V>
  void Visit(V&) {}
};
}  // namespace Orvel::Model

struct DeviceInfo {
  std::string GAID;
  template <class V>
  void Visit(V& v) {
    v("GAID", GAID);
  }
};

struct H5AudioPrepareData {
  std::string url;
  bool isLong = false;
  template <class V>
  void Visit(V& v) {
    v("url", url);
    v("isLong", isLong);
  }
};

struct GetCacheSizeResultData {
  int64_t Size = 0;
  template <class V>
  void Visit(V& v) {
    v("Size", Size);
  }
};

struct PreDownloadAudioFilesResultData {
  bool Success = false;
  std::string Error;
  template <class V>
  void Visit(V& v) {
    v("Success", Success);
    v("Error", Error);
  }
};

// The numbers are what travels in the JSON, so existing ones must not be changed or reordered.
// They begin at 1, which leaves 0 without a meaning.
enum class H5AudioActionType { Play = 1, Stop = 2, Pause = 3, Seek = 4, SetVolume = 5, SetLoop = 6 };

struct H5AudioActionData {
  H5AudioActionType ActionType = H5AudioActionType::Play;
  XObject Param;
  template <class V>
  void Visit(V& v) {
    // The enum goes through an int so that it travels as a number. When writing, Seek is handed
    // over as 4 and the assignment back changes nothing; when reading, the visitor replaces type
    // and that assignment is what stores the received action.
    int type = int(ActionType);
    v("ActionType", type);
    ActionType = H5AudioActionType(type);
    v("Param", Param);
  }
};

// The keys and commands of the audio bridge's messages to a mini-game host.
namespace H5AudioStrings {
// The constants up to SIZE have lower-case values. URLS and URL differ by one letter in both name
// and value, so they are easy to swap.
inline constexpr const char* URLS = "urls";
inline constexpr const char* CALL_BACK_ID = "call_back_id";
inline constexpr const char* SUCCESS = "success";
inline constexpr const char* ERROR = "error";
inline constexpr const char* OPTIONS = "options";
inline constexpr const char* URL = "url";
inline constexpr const char* POSITION = "position";
inline constexpr const char* LOOP = "loop";
inline constexpr const char* VOLUME = "volume";
inline constexpr const char* IGNORES = "ignores";
inline constexpr const char* SIZE = "size";
// From here on each value equals the name of its constant. PLAY and STOP are separate commands
// from PLAY_BGM and STOP_BGM.
inline constexpr const char* INIT = "INIT";
inline constexpr const char* PRE_DOWNLOAD_AUDIO_FILES = "PRE_DOWNLOAD_AUDIO_FILES";
inline constexpr const char* PREPARE_AUDIO_INSTANCE = "PREPARE_AUDIO_INSTANCE";
inline constexpr const char* SET_VOLUME = "SET_VOLUME";
inline constexpr const char* SET_LOOP = "SET_LOOP";
inline constexpr const char* PLAY = "PLAY";
inline constexpr const char* STOP = "STOP";
inline constexpr const char* PAUSE = "PAUSE";
inline constexpr const char* SEEK = "SEEK";
inline constexpr const char* DESTROY = "DESTROY";
inline constexpr const char* PLAY_BGM = "PLAY_BGM";
inline constexpr const char* STOP_BGM = "STOP_BGM";
inline constexpr const char* GET_CACHE_SIZE = "GET_CACHE_SIZE";
inline constexpr const char* CLEAR_CACHE_AUDIO = "CLEAR_CACHE_AUDIO";
}  // namespace H5AudioStrings

// The server information: the device's public address and the network time.
struct ServerInfo {
  // HttpApi builds this record with braces in the order address, milliseconds, seconds. The last
  // two have the same type, so swapping the members would still compile and mix up the units.
  std::string clientIp;
  int64_t serverTimeMillis = 0;
  // Held beside the milliseconds instead of being computed from them; code that changes one has to
  // change the other. 1700000000500 milliseconds belong with 1700000000 seconds.
  int64_t serverTimeSeconds = 0;
  template <class V>
  void Visit(V& v) {
    v("clientIp", clientIp);
    v("serverTimeMillis", serverTimeMillis);
    v("serverTimeSeconds", serverTimeSeconds);
  }
};

// The mini-game server's answer frame: the outcome, its code and message, then the data.
template <class T>
struct MiniServerResult {
  bool succeed = false;
  int code = 0;
  std::string codeMsg;
  // For the server information T is an optional, which lets HttpApi see that no data came and go
  // on to the next endpoint.
  T data{};
  template <class V>
  void Visit(V& v) {
    v("succeed", succeed);
    v("code", code);
    v("codeMsg", codeMsg);
    v("data", data);
  }
};

using MiniServerInfoResult = MiniServerResult<std::optional<ServerInfo>>;

struct AppServerInfoResult {
  int code = 0;
  std::string msg;
  std::string detail;
  // Not wrapped in MiniServerResult because this frame has msg and detail and no succeed flag. An
  // absent value sends HttpApi to its next endpoint.
  std::optional<ServerInfo> data;
  template <class V>
  void Visit(V& v) {
    v("code", code);
    v("msg", msg);
    v("detail", detail);
    v("data", data);
  }
};

// The IP-information service's answer for an address.
struct AreaData {
  std::string country, short_name, province, city, area, isp, net, ip;
  // HttpApi::SeaArea fills in 200 here and "success" in desc for its fixed record; a newly made
  // one has 0.
  int64_t code = 0;
  std::string desc;
  template <class V>
  void Visit(V& v) {
    v("country", country);
    v("short_name", short_name);
    v("province", province);
    v("city", city);
    v("area", area);
    v("isp", isp);
    v("net", net);
    v("ip", ip);
    v("code", code);
    v("desc", desc);
  }
};

// The makers' server platform addresses: a development and a release set.
struct OrvelAddress {
  std::string ServiceBaseAddress;
  std::string UserApiBaseAddress;
  std::string ToolsApiBaseAddress;
  template <class V>
  void Visit(V& v) {
    v("ServiceBaseAddress", ServiceBaseAddress);
    v("UserApiBaseAddress", UserApiBaseAddress);
    v("ToolsApiBaseAddress", ToolsApiBaseAddress);
  }
};

struct OrvelSetting {
  OrvelAddress DevelopmentAddress;
  OrvelAddress ReleaseAddress;
  // Shared by all settings and left out of Visit, so loading a setting from JSON does not change
  // which address set is in use.
  static inline bool Development = false;
  // Chosen anew at each call, so a change of Development takes effect at once. The reference
  // points into this setting and must not outlive it.
  const OrvelAddress& Address() const { return Development ? DevelopmentAddress : ReleaseAddress; }
  // The user API lies under this path of the service base.
  static constexpr const char* kUserApiPath = "/orvel_user";
  template <class V>
  void Visit(V& v) {
    v("DevelopmentAddress", DevelopmentAddress);
    v("ReleaseAddress", ReleaseAddress);
  }
};

// An HTTP answer of the makers' platform API.
template <class T = void>
class OrvelApiResponse;

// Keeps the raw answer and leaves the body as text until a record type is asked for. The typed
// version derives from it, so status and text remain available there.
template <>
class OrvelApiResponse<void> {
 public:
  explicit OrvelApiResponse(HttpPostSuccessResult response) : HttpResponse(std::move(response)) {}
  HttpPostSuccessResult HttpResponse;
  const std::string& BodyString() const { return HttpResponse.Data; }
  int64_t StateCode() const { return HttpResponse.StateCode; }
  // Only 200 counts; another status of the 2xx group, such as 204, is treated as a failure.
  bool IsSuccess() const { return HttpResponse.StateCode == 200; }
  // The body read as a record; the record's defaults when the body is empty or unreadable.
  template <class T>
  T ReadBodyAs() const {
    try {
      // An empty result skips the return and ends at the defaults below without a log line, while
      // a JsonError is logged first. The caller gets the same T{} either way.
      if (auto r = engine::json::FromJson<T>(BodyString())) return *std::move(r);
    } catch (const engine::json::JsonError& e) {
      engine::log::Error("[OrvelApiResponse] unreadable body: {}", e.what());
    }
    return T{};
  }
  template <class T>
  OrvelApiResponse<T> ToResponse() const {
    // Passes a copy of the answer, so this object stays usable; the body is parsed in the
    // constructor of the new one.
    return OrvelApiResponse<T>(HttpResponse);
  }
};

template <class T>
class OrvelApiResponse : public OrvelApiResponse<void> {
 public:
  explicit OrvelApiResponse(HttpPostSuccessResult response) : OrvelApiResponse<void>(std::move(response)) {
    // With any other status the body is not parsed and Body keeps its defaults, so IsSuccess has
    // to be checked before Body is trusted. The text of a failed answer can still be read through
    // BodyString.
    if (IsSuccess()) Body = ReadBodyAs<T>();
  }
  // Member initialisers run before the constructor's own body, so these defaults are in place
  // first and do not overwrite what was parsed.
  T Body{};
};
