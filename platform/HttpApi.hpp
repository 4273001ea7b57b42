#pragma once
// The platform SDK layer's server lookups: the network time and the device's public address
// from a queue of endpoints tried in turn, and the area of that address.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/SdkRecords.hpp"
#include "platform/XHttpClient.hpp"

// Where the lookups go. Every address is a setting and empty by default: an empty one is left
// out of the queue, so nothing is contacted until a build or a test configures it.
struct SdkEndpoints {
  std::vector<std::string> seaSites;  // overseas builds: web sites read for their "Date" header
  std::string miniGameServer;         // base of "/api/game_content/server_info"
  std::string appServer;              // base of "/inner/user/server_info"
  std::string platformApi;            // base of "/info"
  std::string ipInfoService;          // base of "/json?ip="
  template <class V>
  void Visit(V& v) {
    v("seaSites", seaSites);
    v("miniGameServer", miniGameServer);
    v("appServer", appServer);
    v("platformApi", platformApi);
    v("ipInfoService", ipInfoService);
  }
};

class HttpApi {
 public:
  using Fail = std::function<void(std::string)>;
  using HttpGet = std::function<void(std::string url, XHttpClient::GetSuccess, XHttpClient::Fail,
                                     XHttpClient::Header, int timeOut)>;

  static void GetNTP(std::function<void(int64_t)> success, Fail fail);
  static void GetIp(std::function<void(std::string)> success, Fail fail);
  static void GetServerInfo(std::function<void(ServerInfo)> success, Fail fail);
  // The area of the public address at the IP-information service; the fixed overseas record
  // for an overseas build.
  static void GetArea(std::function<void(AreaData)> success, Fail fail);
  // The same with the asker's own overseas test, address lookup and GET, so a channel SDK's
  // overrides of them are the ones used.
  using IpLookup = std::function<void(std::function<void(std::string)> success, Fail fail)>;
  static void GetArea(bool isSea, const IpLookup& getIp, HttpGet get, std::function<void(AreaData)> success,
                      Fail fail);
  static AreaData SeaArea();

  static void TryGetServerInfo(bool isSea, std::function<void(ServerInfo)> success, Fail fail,
                               std::deque<std::string> queue, std::string lastError);

  static inline bool hasCacheIp = false;
  static inline std::string ip;
  static inline SdkEndpoints endpoints;
  // The GET that the lookups make: the facade's, once it has started; until then the layer's
  // own client.
  static inline HttpGet httpGet;
  static void ResetStatics();

  static constexpr int kLookupTimeOutSeconds = 60;
  static constexpr const char* kMiniGamePath = "/api/game_content/server_info";
  static constexpr const char* kAppServerPath = "/inner/user/server_info";
  static constexpr const char* kPlatformPath = "/info";

 private:
  static void Get(std::string url, XHttpClient::GetSuccess success, XHttpClient::Fail fail);
};
