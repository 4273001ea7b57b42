/*
 * Delivers results that arrive after a request was made. Advertisement events are logged and
 * raised on one of five static handlers. Script bridge answers are found by number in a shared
 * map, parsed into a record and passed to the handler's callback. Analytics items are turned into
 * JSON here, both for reports and for log lines.
 */
#include "platform/sdk/KorvaneADListener.hpp"

#include "engine/log.hpp"
#include "platform/sdk/KorvaneSdk.hpp"

namespace Korvane {

void ADResultHandler::InvokeOnShowSuccess() {
  KorvaneSdk::Log(_handlerName + " OnShowSuccess");
  OnShowSuccess.Raise();
}
void ADResultHandler::InvokeOnShowFail() {
  KorvaneSdk::Log(_handlerName + " OnShowFail");
  OnShowFail.Raise();
}
void ADResultHandler::InvokeOnAdClicked() {
  KorvaneSdk::Log(_handlerName + " OnAdClicked");
  OnAdClicked.Raise();
}
void ADResultHandler::InvokeOnAdClosed() {
  KorvaneSdk::Log(_handlerName + " OnAdClosed");
  OnAdClosed.Raise();
}

namespace {
struct Handlers {
  ADResultHandler banner{"BannerHandler"};
  ADResultHandler video{"VideoHandler"};
  ADResultHandler inter{"InterHandler"};
  ADResultHandler bigNative{"BigNativeHandler"};
  ADResultHandler floatIcon{"FloatIconHandler"};
};
// Callers keep references to these handlers, so they are never rebuilt, only cleared.
Handlers& All() {
  static Handlers handlers;
  return handlers;
}
void ClearHandler(ADResultHandler& h) {
  h.OnShowSuccess.Clear();
  h.OnShowFail.Clear();
  h.OnAdClicked.Clear();
  h.OnAdClosed.Clear();
}
}  // namespace

ADResultHandler& KorvaneADListener::BannerHandler() { return All().banner; }
ADResultHandler& KorvaneADListener::VideoHandler() { return All().video; }
ADResultHandler& KorvaneADListener::InterHandler() { return All().inter; }
ADResultHandler& KorvaneADListener::BigNativeHandler() { return All().bigNative; }
ADResultHandler& KorvaneADListener::FloatIconHandler() { return All().floatIcon; }
void KorvaneADListener::ResetStatics() {
  Handlers& h = All();
  // Empties the event slots but keeps the handler objects, so relays already given to a publisher
  // still point to valid handlers.
  for (ADResultHandler* each : {&h.banner, &h.video, &h.inter, &h.bigNative, &h.floatIcon}) ClearHandler(*each);
}

void KorvaneSdkGiftResult::OnGiftResult(bool success, int count, const std::string& productName) {
  if (success)
    engine::log::Info("兑换成功,count={0}，productName={1}", count, productName);
  else
    engine::log::Info("兑换失败,count={0}，productName={1}", count, productName);
}

CallBackHandler::CallBackHandler() {
  // Numbers start at 1 after a reset. Being entered here means a handler can be found as soon as
  // it is constructed.
  _callBackId += 1;
  _handlers[_callBackId] = this;
}

CallBackHandler::~CallBackHandler() {
  // A handler that goes unanswered must not be run after it is gone.
  for (auto it = _handlers.begin(); it != _handlers.end();) it = it->second == this ? _handlers.erase(it) : std::next(it);
}

void CallBackHandler::Execute(const std::string& data) {
  // Erased before OnExecute, so a new handler made inside the callback gets the next number and
  // keeps its entry.
  _handlers.erase(_callBackId);
  OnExecute(data);
  // Written after the callback returns, so the callback must not destroy this handler; the owner
  // waits for Executed() instead.
  executed_ = true;
}

void CallBackHandler::Run(int64_t callbackId, const std::string& data) {
  auto it = _handlers.find(callbackId);
  // An answer with an unknown number, such as one already handled, is ignored.
  if (it != _handlers.end()) it->second->Execute(data);
}

void CallBackHandler::ResetStatics() {
  _handlers.clear();
  _callBackId = 0;
}

namespace {
// The answer of a script bridge as a record; an unreadable one is logged and read as empty.
template <class R>
R ReadAnswer(const std::string& data, const char* what) {
  try {
    // An empty result without an exception also falls through to the default record, but without a
    // log line.
    if (auto r = engine::json::FromJson<R>(data)) return *r;
  } catch (const engine::json::JsonError& e) {
    engine::log::Error("[CallBackHandler] {} answer unreadable: {}", what, e.what());
  }
  return R{};
}
}  // namespace

void GetCacheSizeResultHandler::OnExecute(const std::string& data) {
  const ResultData r = ReadAnswer<ResultData>(data, "GetCacheSize");
  // The callback is moved out and cleared before it runs, so it runs at most once. An unreadable
  // answer still runs it, with the default Size.
  Callback<int64_t> run = std::move(Complete);
  Complete = nullptr;
  if (run) run(r.Size);
}

void GetCloudArchiveDataHandler::OnExecute(const std::string& data) {
  const ResultData r = ReadAnswer<ResultData>(data, "GetCloudArchiveData");
  // Complete stays set here, unlike in GetCacheSizeResultHandler.
  if (Complete) Complete(r);
}

void GetCloudArchiveKeysHandler::OnExecute(const std::string& data) {
  const ResultData r = ReadAnswer<ResultData>(data, "GetCloudArchiveKeys");
  if (Complete) Complete(r);
}

void PreDownloadAudioFilesResultHandler::OnExecute(const std::string& data) {
  const ResultData r = ReadAnswer<ResultData>(data, "PreDownloadAudioFiles");
  if (Complete) Complete(r);
}

engine::json::Json KVItemsExtension::ToTrackDictionaryData(const KVItems& items) {
  engine::json::Json out = engine::json::Json::object();
  for (const auto& [key, value] : items.Items()) {
    const std::string k = TextOf(key);
    struct Visitor {
      engine::json::Json operator()(std::monostate) const { return 1; }
      engine::json::Json operator()(bool b) const { return b ? "true" : "false"; }
      engine::json::Json operator()(int i) const { return i; }
      engine::json::Json operator()(int64_t i) const { return i; }
      engine::json::Json operator()(float f) const { return f; }
      // Narrowed to float, so a double 0.1 is reported as about 0.100000001.
      engine::json::Json operator()(double d) const { return float(d); }
      engine::json::Json operator()(const std::string& s) const { return s; }
    };
    // If two keys have the same text, the later item overwrites the earlier one.
    out[k] = std::visit(Visitor{}, value);
  }
  return out;
}

// Invalid UTF-8 is replaced rather than thrown on, so a bad item cannot break the logging call.
std::string ToJsonText(const KVItems& items) { return KVItemsExtension::ToTrackDictionaryData(items).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

}  // namespace Korvane
