#include "platform/sdk/SessionRegistry.hpp"

#include "engine/log.hpp"

namespace Korvane {

SessionItem& SessionItem::Create(std::string method, std::string data, std::function<void(const std::string&)> onResult) {
  auto item = std::make_unique<SessionItem>();
  item->session = ++_counter;
  item->method = std::move(method);
  item->data = std::move(data);
  item->onResult = std::move(onResult);
  SessionItem& ref = *item;
  _items[ref.session] = std::move(item);
  return ref;
}

SessionItem* SessionItem::Find(int64_t session) {
  auto it = _items.find(session);
  return it == _items.end() ? nullptr : it->second.get();
}

bool SessionItem::Answer(int64_t session, const std::string& msg) {
  auto it = _items.find(session);
  if (it == _items.end()) return false;
  // Out of the registry first: a callback that asks again gets a new number, never this one.
  std::unique_ptr<SessionItem> item = std::move(it->second);
  _items.erase(it);
  if (item->onResult) item->onResult(msg);
  return true;
}

void SessionItem::Kill(int64_t session) { _items.erase(session); }

void SessionItem::ResetStatics() {
  _items.clear();
  _counter = 0;
}

void SessionInvoker::Invoke(const std::string& msg) {
  if (!session_) {
    engine::log::Error("[SessionInvoker] an answer came before its session number; dropped");
    return;
  }
  // One answer per request: a late or repeated one finds nothing waiting and runs nothing.
  if (!SessionItem::Find(*session_)) {
    engine::log::Info("[SessionInvoker] no request waits under session {}", *session_);
    return;
  }
  if (execute_) {
    execute_->Parser(msg);
    execute_->Execute();
  }
  SessionItem::Answer(*session_, msg);
}

}  // namespace Korvane
