#pragma once
// The platform SDK layer's HTTP client: GET and POST with headers and a time-out, each on a
// routine of its own object, so that several requests can be under way while frames go on.
// Results and failures come back on the main thread, in a later frame.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/routine.hpp"
#include "engine/web_request.hpp"
#include "engine/world.hpp"
#include "platform/SdkRecords.hpp"

class XHttpClient : public engine::Component {
 public:
  using Header = std::map<std::string, std::string>;
  using GetSuccess = std::function<void(HttpGetSuccessResult)>;
  using PostSuccess = std::function<void(HttpPostSuccessResult)>;
  using Fail = std::function<void(std::string)>;

  // A new object "XHttpClient" kept across scene loads, with the client on it.
  static XHttpClient* CreateInstance();

  // timeOut below 1 keeps the request's default time-out.
  void Post(std::string url, std::string postData, PostSuccess success, Fail fail, Header header = {},
            int timeOut = 0);
  void Get(std::string url, GetSuccess success, Fail fail, Header header = {}, int timeOut = 0);

 private:
  static std::shared_ptr<engine::WebRequest> Prepare(std::shared_ptr<engine::WebRequest> request,
                                                     const Header& header, int timeOut);
  engine::Routine PostRoutine(std::shared_ptr<engine::WebRequest> request, PostSuccess success, Fail fail);
  engine::Routine GetRoutine(std::shared_ptr<engine::WebRequest> request, GetSuccess success, Fail fail);
};
