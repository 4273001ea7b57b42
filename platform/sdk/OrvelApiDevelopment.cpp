/*
 * Logs a device in to the user API and sends JSON POSTs that carry the token it returned. OrvelApi
 * holds the stateless parts: the base address, the headers and the login exchange.
 * OrvelApiDevelopment keeps the setting, the user and the HTTP client in one shared State, which
 * its callbacks hold by shared pointer so that a late answer still has somewhere to go. Post sends
 * at once when a user is known; otherwise it logs in and sends from the success callback.
 */
#include "platform/sdk/OrvelApiDevelopment.hpp"

#include <fmt/format.h>

#include "engine/log.hpp"
#include "platform/sdk/BaseSdk.hpp"
#include "platform/sdk/OrvelChannels.hpp"

namespace Korvane {

using engine::json::Json;

std::string OrvelApi::UserApiBase(const OrvelAddress& address) {
  return address.UserApiBaseAddress.empty() ? address.ServiceBaseAddress + OrvelSetting::kUserApiPath
                                            : address.UserApiBaseAddress;
}

Headers OrvelApi::HeadersFor(const Orvel::Model::User* user) {
  Headers headers{{"Content-Type", "application/json"}};
  // The token header is left out altogether for a missing user or an empty token, as in the login
  // request itself.
  if (user && !user->token.empty()) headers["token"] = user->token;
  return headers;
}

void OrvelApi::Login(XHttpClient& client, const OrvelAddress& address, Callback<const Orvel::Model::User&> success,
                     Callback<std::string> fail) {
  const Json body{{"device_id", engine::World::Current().device().uniqueIdentifier},
                  {"channel_id", OrvelChannels::GetChannelID()}};
  // The replace handler keeps a string with invalid UTF-8 from making dump throw before the
  // request is sent.
  client.Post(
      UserApiBase(address) + kLoginRoute, body.dump(-1, ' ', false, Json::error_handler_t::replace),
      [success, fail](HttpPostSuccessResult r) {
        std::optional<XRsp<Orvel::Model::User>> answer;
        try {
          answer = engine::json::FromJson<XRsp<Orvel::Model::User>>(r.Data);
        } catch (const engine::json::JsonError& e) {
          if (fail) fail(fmt::format("the login answer is unreadable: {}", e.what()));
          return;
        }
        // A user without a token counts as a refusal, since later requests are identified by that
        // token. The server's own error text is passed on when it gives one; an empty one becomes
        // "the login was refused".
        if (!answer || !answer->IsOK() || answer->result.token.empty()) {
          if (fail) fail(answer && !answer->error.empty() ? answer->error : "the login was refused");
          return;
        }
        if (success) success(answer->result);
      },
      fail, HeadersFor(nullptr));
}

// Makes the client on first use and again if the reference has become empty.
XHttpClient& OrvelApiDevelopment::State::Client() {
  if (!client) client = XHttpClient::CreateInstance();
  return *client.get();
}

OrvelApiDevelopment::OrvelApiDevelopment(OrvelSetting setting) : state_(std::make_shared<State>()) {
  state_->setting = std::move(setting);
}

namespace {
// Rich-text colours of the development console.
void Coloured(const char* colour, const std::string& text) {
  engine::log::Info("<color={}>[OrvelApiDevelopment] {}</color>", colour, text);
}
constexpr const char* kRequestColour = "#00FFFF";
constexpr const char* kAnswerColour = "#00FF00";
constexpr const char* kFailureColour = "#FF0000";
}  // namespace

void OrvelApiDevelopment::Login(Callback<const Orvel::Model::User&> success, Callback<std::string> fail) {
  std::shared_ptr<State> state = state_;
  Coloured(kRequestColour, "Login");
  OrvelApi::Login(
      state->Client(), state->setting.DevelopmentAddress,
      [state, success](const Orvel::Model::User& user) {
        // The user is stored before success is called, because the callback made by Post goes
        // straight to Send, which reads the token from the state.
        state->user = user;
        Coloured(kAnswerColour, fmt::format("Login user_id:{}", user.user_id));
        if (success) success(user);
      },
      [fail](std::string error) {
        Coloured(kFailureColour, "Login failed: " + error);
        if (fail) fail(error);
      });
}

void OrvelApiDevelopment::Post(const std::string& route, const Json& body, Callback<const OrvelApiResponse<>&> response,
                               Callback<std::string> fail) {
  // The body is turned into text now, so the send that follows a login does not depend on the
  // caller's Json still existing.
  const std::string text = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::shared_ptr<State> state = state_;
  if (state->user) return Send(state, route, text, std::move(response), std::move(fail));
  // If the login fails, nothing is sent and the caller's fail receives the login error.
  Login([state, route, text, response, fail](const Orvel::Model::User&) { Send(state, route, text, response, fail); },
        fail);
}

void OrvelApiDevelopment::Send(const std::shared_ptr<State>& state, const std::string& route, const std::string& body,
                               Callback<const OrvelApiResponse<>&> response, Callback<std::string> fail) {
  // The body is the player's; the line gives its size only.
  Coloured(kRequestColour, fmt::format("POST {} body:{}", route, Hidden(body)));
  // A pointer into the optional is enough here: HeadersFor copies the token before this call
  // returns.
  const Orvel::Model::User* user = state->user ? &*state->user : nullptr;
  state->Client().Post(
      OrvelApi::UserApiBase(state->setting.DevelopmentAddress) + route, body,
      [route, response](HttpPostSuccessResult r) {
        Coloured(kAnswerColour, fmt::format("POST {} code:{}", route, r.StateCode));
        if (response) response(OrvelApiResponse<>(std::move(r)));
      },
      [route, fail](std::string error) {
        Coloured(kFailureColour, fmt::format("POST {} failed: {}", route, error));
        if (fail) fail(error);
      },
      OrvelApi::HeadersFor(user));
}

}  // namespace Korvane
