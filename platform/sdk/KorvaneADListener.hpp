#pragma once
// What carries results between the channel SDKs and their callers: the named relays of an
// advertisement's four events, one-shot callback holders, the result receivers the facade hands
// to the bound channel, the numbered callbacks of script bridges and the analytics items' form.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/json.hpp"
#include "framework/GameAction.hpp"
#include "platform/sdk/ClassRegistry.hpp"
#include "platform/sdk/SdkTypes.hpp"

namespace Korvane {

class IADResultHandler {
 public:
  virtual ~IADResultHandler() = default;
  virtual HandlerToken AddOnShowSuccess(Action a) = 0;
  virtual void RemoveOnShowSuccess(HandlerToken t) = 0;
  virtual HandlerToken AddOnShowFail(Action a) = 0;
  virtual void RemoveOnShowFail(HandlerToken t) = 0;
  virtual HandlerToken AddOnAdClicked(Action a) = 0;
  virtual void RemoveOnAdClicked(HandlerToken t) = 0;
  virtual HandlerToken AddOnAdClosed(Action a) = 0;
  virtual void RemoveOnAdClosed(HandlerToken t) = 0;
};

class IADResultHandlerInvoker {
 public:
  virtual ~IADResultHandlerInvoker() = default;
  virtual void InvokeOnShowSuccess() = 0;
  virtual void InvokeOnShowFail() = 0;
  virtual void InvokeOnAdClicked() = 0;
  virtual void InvokeOnAdClosed() = 0;
};

class ADResultHandler : public IADResultHandler, public IADResultHandlerInvoker {
 public:
  explicit ADResultHandler(std::string handlerName) : _handlerName(std::move(handlerName)) {}
  const std::string& Name() const { return _handlerName; }

  HandlerToken AddOnShowSuccess(Action a) override { return OnShowSuccess.Add(std::move(a)); }
  void RemoveOnShowSuccess(HandlerToken t) override { OnShowSuccess.Remove(t); }
  HandlerToken AddOnShowFail(Action a) override { return OnShowFail.Add(std::move(a)); }
  void RemoveOnShowFail(HandlerToken t) override { OnShowFail.Remove(t); }
  HandlerToken AddOnAdClicked(Action a) override { return OnAdClicked.Add(std::move(a)); }
  void RemoveOnAdClicked(HandlerToken t) override { OnAdClicked.Remove(t); }
  HandlerToken AddOnAdClosed(Action a) override { return OnAdClosed.Add(std::move(a)); }
  void RemoveOnAdClosed(HandlerToken t) override { OnAdClosed.Remove(t); }

  // Each writes the handler's name and the event to the layer's log, then raises the event.
  void InvokeOnShowSuccess() override;
  void InvokeOnShowFail() override;
  void InvokeOnAdClicked() override;
  void InvokeOnAdClosed() override;

  EventSlot<> OnShowSuccess;
  EventSlot<> OnShowFail;
  EventSlot<> OnAdClicked;
  EventSlot<> OnAdClosed;

 private:
  std::string _handlerName = "unknown";
};

// The five relays, made once when first used.
struct KorvaneADListener {
  static ADResultHandler& BannerHandler();
  static ADResultHandler& VideoHandler();
  static ADResultHandler& InterHandler();
  static ADResultHandler& BigNativeHandler();
  static ADResultHandler& FloatIconHandler();
  // Drops every subscriber (test fixtures, with every fresh world).
  static void ResetStatics();
};

// A callback held until it is used; Invoke(true) runs it at most once.
class ActionHandler {
 public:
  ActionHandler() = default;
  explicit ActionHandler(Action complete) : Complete(std::move(complete)) {}
  void Invoke(bool clear) {
    Action run = Complete;
    if (clear) Complete = nullptr;
    if (run) run();
  }
  void Clear() { Complete = nullptr; }
  Action Complete;
};

template <class T>
class ActionHandlerOf {
 public:
  ActionHandlerOf() = default;
  explicit ActionHandlerOf(Callback<T> complete) : Complete(std::move(complete)) {}
  void Invoke(T t, bool clear) {
    Callback<T> run = Complete;
    if (clear) Complete = nullptr;
    if (run) run(std::move(t));
  }
  void Clear() { Complete = nullptr; }
  Callback<T> Complete;
};

class IOnGiftResult {
 public:
  virtual ~IOnGiftResult() = default;
  virtual void OnGiftResult(bool success, int count, const std::string& productName) = 0;
};

// Writes the result of a gift code to the engine log; nothing else.
class KorvaneSdkGiftResult : public IOnGiftResult, public ReflectedClass {
 public:
  void OnGiftResult(bool success, int count, const std::string& productName) override;
};

// The result receivers the facade hands to the bound channel SDK.
class BaskSdkListener {
 public:
  BaskSdkListener() = default;
  explicit BaskSdkListener(std::unique_ptr<IOnGiftResult> giftResult) : _giftResult(std::move(giftResult)) {}
  void InvokeOnGiftResult(bool success, int count, const std::string& productName) {
    if (_giftResult) _giftResult->OnGiftResult(success, count, productName);
  }

 private:
  std::unique_ptr<IOnGiftResult> _giftResult;
};

// Numbered callbacks of a script bridge. Numbering follows the newest handler, so one request
// can be outstanding at a time.
class ICallBackHandler {
 public:
  virtual ~ICallBackHandler() = default;
  virtual void Execute(const std::string& data) = 0;
};
class IGetCallBackID {
 public:
  virtual ~IGetCallBackID() = default;
  virtual int64_t GetCallBackID() = 0;
};

class CallBackHandler : public ICallBackHandler, public IGetCallBackID {
 public:
  ~CallBackHandler() override;
  int64_t GetCallBackID() override { return _callBackId; }
  void Execute(const std::string& data) override;
  // Executes the handler entered under the number, if there is one.
  static void Run(int64_t callbackId, const std::string& data);
  static void ResetStatics();
  // Whether its answer has come and been handed on; its owner may let it go then.
  bool Executed() const { return executed_; }

 protected:
  CallBackHandler();
  virtual void OnExecute(const std::string& data) = 0;

 private:
  static inline std::map<int64_t, ICallBackHandler*> _handlers;
  static inline int64_t _callBackId = 0;
  bool executed_ = false;
};

class GetCacheSizeResultHandler : public CallBackHandler {
 public:
  using ResultData = ::GetCacheSizeResultData;
  explicit GetCacheSizeResultHandler(Callback<int64_t> complete) : Complete(std::move(complete)) {}
  Callback<int64_t> Complete;

 protected:
  void OnExecute(const std::string& data) override;
};

class GetCloudArchiveDataHandler : public CallBackHandler {
 public:
  using ResultData = ::GetCloudArchiveDataResultData;
  explicit GetCloudArchiveDataHandler(Callback<const ResultData&> complete) : Complete(std::move(complete)) {}
  Callback<const ResultData&> Complete;

 protected:
  void OnExecute(const std::string& data) override;
};

class GetCloudArchiveKeysHandler : public CallBackHandler {
 public:
  using ResultData = ::GetCloudArchiveKeysResultData;
  explicit GetCloudArchiveKeysHandler(Callback<const ResultData&> complete) : Complete(std::move(complete)) {}
  Callback<const ResultData&> Complete;

 protected:
  void OnExecute(const std::string& data) override;
};

class PreDownloadAudioFilesResultHandler : public CallBackHandler {
 public:
  using ResultData = ::PreDownloadAudioFilesResultData;
  explicit PreDownloadAudioFilesResultHandler(Callback<const ResultData&> complete) : Complete(std::move(complete)) {}
  Callback<const ResultData&> Complete;

 protected:
  void OnExecute(const std::string& data) override;
};

struct KVItemsExtension {
  // The items as report data: text keys; numbers stay numbers, bools become "true"/"false",
  // an empty value becomes 1, anything else its text.
  static engine::json::Json ToTrackDictionaryData(const KVItems& items);
};
// The items as JSON text for a diagnostic line.
std::string ToJsonText(const KVItems& items);

}  // namespace Korvane
