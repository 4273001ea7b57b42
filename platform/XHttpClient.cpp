#include "platform/XHttpClient.hpp"

namespace {
// A request left behind by its routine (its object went away) is dropped, not left running.
struct AbortWhenLeft {
  std::shared_ptr<engine::WebRequest> request;
  ~AbortWhenLeft() {
    if (request && !request->isDone()) request->Abort();
  }
};

// Even a request refused at once answers in a later frame, as every other one does.
template <class Result>
engine::Routine Deliver(std::shared_ptr<engine::WebRequest> request, std::function<void(Result)> success,
                        std::function<void(std::string)> fail) {
  AbortWhenLeft guard{request};
  // A plain pointer in the condition: the frame holds the request, and g++ 12 destroys a
  // co_await temporary's non-trivial captures twice.
  engine::WebRequest* r = request.get();
  co_await engine::WaitUntil{[r] { return r->isDone(); }};
  if (!request->error().empty()) {
    if (fail) fail(request->error());
    co_return;
  }
  if (success) success(Result{request->text(), request->responseHeaders(), request->responseCode()});
}
}  // namespace

XHttpClient* XHttpClient::CreateInstance() {
  engine::World& world = engine::World::Current();
  engine::GameObject& go = world.CreateObject("XHttpClient");
  world.DontDestroyOnLoad(&go);
  return &go.AddComponent<XHttpClient>();
}

std::shared_ptr<engine::WebRequest> XHttpClient::Prepare(std::shared_ptr<engine::WebRequest> request,
                                                         const Header& header, int timeOut) {
  if (timeOut >= 1) request->timeoutSeconds = timeOut;
  for (const auto& [name, value] : header) request->SetRequestHeader(name, value);
  request->Send(engine::World::Current());
  return request;
}

void XHttpClient::Post(std::string url, std::string postData, PostSuccess success, Fail fail, Header header,
                       int timeOut) {
  auto request = Prepare(engine::WebRequest::Post(std::move(url), std::move(postData)), header, timeOut);
  StartRoutine(PostRoutine(std::move(request), std::move(success), std::move(fail)));
}

void XHttpClient::Get(std::string url, GetSuccess success, Fail fail, Header header, int timeOut) {
  auto request = Prepare(engine::WebRequest::Get(std::move(url)), header, timeOut);
  StartRoutine(GetRoutine(std::move(request), std::move(success), std::move(fail)));
}

engine::Routine XHttpClient::PostRoutine(std::shared_ptr<engine::WebRequest> request, PostSuccess success,
                                         Fail fail) {
  return Deliver<HttpPostSuccessResult>(std::move(request), std::move(success), std::move(fail));
}

engine::Routine XHttpClient::GetRoutine(std::shared_ptr<engine::WebRequest> request, GetSuccess success,
                                        Fail fail) {
  return Deliver<HttpGetSuccessResult>(std::move(request), std::move(success), std::move(fail));
}
