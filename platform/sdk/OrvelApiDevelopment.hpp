#pragma once
// The makers' server platform: the login on its user API, which later requests carry as a token,
// and a development client that logs in and then POSTs to the user API with a coloured log.
#include <memory>
#include <optional>
#include <string>

#include "engine/json.hpp"
#include "platform/SdkRecords.hpp"
#include "platform/XHttpClient.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

struct OrvelApi {
  // The user API's login route; the rest of the address is a build setting.
  static constexpr const char* kLoginRoute = "/login";
  // The address's user API base, else the service base's "/orvel_user".
  static std::string UserApiBase(const OrvelAddress& address);
  // Logs the device in with the channel's platform id; the answer is an XRsp of the user.
  static void Login(XHttpClient& client, const OrvelAddress& address, Callback<const Orvel::Model::User&> success,
                    Callback<std::string> fail);
  // JSON bodies, and the user's token when there is one.
  static Headers HeadersFor(const Orvel::Model::User* user);
};

class OrvelApiDevelopment {
 public:
  explicit OrvelApiDevelopment(OrvelSetting setting);

  void Login(Callback<const Orvel::Model::User&> success, Callback<std::string> fail);
  // POSTs the body to the route of the development user API, logging in first when needed.
  void Post(const std::string& route, const engine::json::Json& body, Callback<const OrvelApiResponse<>&> response,
            Callback<std::string> fail);
  const std::optional<Orvel::Model::User>& User() const { return state_->user; }

 private:
  struct State {
    OrvelSetting setting;
    std::optional<Orvel::Model::User> user;
    engine::Ref<XHttpClient> client;
    XHttpClient& Client();
  };
  static void Send(const std::shared_ptr<State>& state, const std::string& route, const std::string& body,
                   Callback<const OrvelApiResponse<>&> response, Callback<std::string> fail);
  // Answers may come after the client is gone: they hold the state, not the client.
  std::shared_ptr<State> state_;
};

}  // namespace Korvane
