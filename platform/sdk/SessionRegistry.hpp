#pragma once
// Numbered requests of a mini-game host's script bridge: each waits in a registry under its
// session number until the script side answers it or it is killed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/XJson.hpp"

namespace Korvane {

class IExecute {
 public:
  virtual ~IExecute() = default;
  virtual void Execute() = 0;
};

class IParser {
 public:
  virtual ~IParser() = default;
  virtual void Parser(const std::string& json) = 0;
};

class ISessionCallBackResult : public IExecute, public IParser {
 public:
  virtual int64_t Session() const = 0;
};

// A session's answer read as T and handed to the waiting callback.
template <class T>
class SessionCallBackResult : public ISessionCallBackResult {
 public:
  SessionCallBackResult(int64_t session, std::function<void(const T&)> onExecute)
      : session_(session), _onExecute(std::move(onExecute)) {}
  int64_t Session() const override { return session_; }
  void Parser(const std::string& json) override { Rsp = XJson::FromJson<T>(json); }
  void Execute() override {
    if (Rsp && _onExecute) _onExecute(*Rsp);
  }
  std::optional<T> Rsp;

 private:
  int64_t session_;
  std::function<void(const T&)> _onExecute;
};

class SessionItem {
 public:
  // A new request, numbered from the registry's counter and entered in it.
  static SessionItem& Create(std::string method, std::string data, std::function<void(const std::string&)> onResult);
  static SessionItem* Find(int64_t session);
  // Runs the item's callback with the answer and removes it; false when no item waits under it.
  static bool Answer(int64_t session, const std::string& msg);
  // Removes the item unanswered.
  static void Kill(int64_t session);
  static size_t Waiting() { return _items.size(); }
  static void ResetStatics();

  int64_t session = 0;
  std::string method;
  std::string data;
  std::function<void(const std::string&)> onResult;

 private:
  static inline std::map<int64_t, std::unique_ptr<SessionItem>> _items;
  static inline int64_t _counter = 0;
};

// Binds the script side's answer to the item that waits for it.
class SessionInvoker {
 public:
  void ReceiveSession(int64_t session) { session_ = session; }
  void Bind(std::shared_ptr<ISessionCallBackResult> execute) { execute_ = std::move(execute); }
  // Reads the answer into the bound result, runs it, and settles the waiting item; nothing when
  // no item waits under the session.
  void Invoke(const std::string& msg);

 private:
  std::optional<int64_t> session_;
  std::shared_ptr<ISessionCallBackResult> execute_;
};

}  // namespace Korvane
