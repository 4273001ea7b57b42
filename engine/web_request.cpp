/*
 * Runs HTTP requests on libcurl without blocking a frame. Send turns a request's settings into a
 * curl easy handle and adds it to the world's one WebTransfers set. A system in the Input phase
 * then calls Step each frame, which moves the data through OnBody and OnHeader and ends completed
 * requests with Finish. The set shares ownership of its active requests, so one the caller has
 * dropped still runs to its end, while a request refers back to the set only weakly. Settings
 * count only if made before Send.
 */
#include "engine/web_request.hpp"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <mutex>
#include <stdexcept>

#include "engine/world.hpp"

namespace engine {

namespace {

// If the start-up throws, the once_flag stays unset and the next call tries again.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("the HTTP library does not start");
  });
}

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// Made with the world on first use; it advances the transfers at the start of each frame.
struct WebTransfersService {
  // The system captures this, so the service must keep its address for as long as the world runs
  // its systems.
  explicit WebTransfersService(World& world) : transfers(std::make_shared<WebTransfers>()) {
    world.AddSystem(World::Phase::Input, [this](World&) { transfers->Step(); });
  }
  std::shared_ptr<WebTransfers> transfers;
};

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), ""));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body) {
  return std::shared_ptr<WebRequest>(new WebRequest("POST", std::move(url), std::move(body)));
}

WebRequest::WebRequest(std::string method, std::string url, std::string body)
    : method_(std::move(method)), url_(std::move(url)), requestBody_(std::move(body)) {}

// By now the easy handle must be out of the multi set; Step, Remove and the set's destructor take
// it out before they let go of the request. Both pointers are null for a request that was never
// sent.
WebRequest::~WebRequest() {
  if (easy_) curl_easy_cleanup(static_cast<CURL*>(easy_));
  if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

// Names and values are checked in Send, not here. Setting the same name twice sends two header
// lines.
void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  requestHeaders_.emplace_back(std::string(name), std::string(value));
}

void WebRequest::Finish(std::string error) {
  done_ = true;
  error_ = std::move(error);
}

// Returning fewer bytes than were offered makes curl end the transfer with a write error, and
// tooLarge_ lets Step report the real cause. With a limit of 10 and 8 bytes held, a chunk of 2 is
// kept and a chunk of 3 stops the transfer.
size_t WebRequest::OnBody(char* data, size_t size, size_t n, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  const size_t bytes = size * n;
  if (r->body_.size() + bytes > r->maxBodyBytes) {
    r->tooLarge_ = true;
    return 0;  // stops the transfer
  }
  r->body_.append(data, bytes);
  return bytes;
}

// Curl calls this once per header line, and the blank line that ends the headers has no colon and
// is passed over. The split is at the first colon, so "Time: 10:30" gives "Time" and "10:30". A
// repeated name keeps its last value.
size_t WebRequest::OnHeader(char* data, size_t size, size_t n, void* self) {
  auto* r = static_cast<WebRequest*>(self);
  const size_t bytes = size * n;
  std::string_view line(data, bytes);
  if (line.rfind("HTTP/", 0) == 0) {
    // A new response begins (after a redirect or an interim answer): only the last one counts.
    r->headers_.clear();
    r->statusLine_ = Trim(line);
  } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
    r->headers_[Trim(line.substr(0, colon))] = Trim(line.substr(colon + 1));
  }
  return bytes;
}

// Failures here call Finish directly, so isDone() can already be true on return. sent_ is set
// first, so a request that failed cannot be sent again.
void WebRequest::Send(World& world) {
  if (sent_) return;
  sent_ = true;
  for (const auto& [name, value] : requestHeaders_)
    if (name.empty() || HasLineBreak(name) || HasLineBreak(value) || name.find(':') != std::string::npos) {
      // A header that would end the line early could smuggle its own headers into the request.
      Finish(fmt::format("invalid request header \"{}\"", Trim(name)));
      return;
    }
  GlobalInit();
  CURL* easy = curl_easy_init();
  if (!easy) {
    Finish("the HTTP library could not make a request");
    return;
  }
  easy_ = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Without a time-out a silent server would keep the request open for ever.
  curl_easy_setopt(easy, CURLOPT_TIMEOUT, long(timeoutSeconds >= 1 ? timeoutSeconds : kDefaultTimeoutSeconds));
  // Curl writes to this buffer during the transfer, so it is a member that lives as long as the
  // handle.
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer_);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  // This pointer is how Step gets from a finished easy handle back to its request.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  if (method_ == "POST") {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size lets the body contain zero bytes; otherwise curl would measure it as a C
    // string.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requestBody_.size()));
    // Curl does not copy this body but reads it in place, so requestBody_ must stay unchanged
    // until the transfer ends.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, requestBody_.c_str());
  }
  // An empty value is written as "Name;" because curl takes "Name:" as an order to leave that
  // header out. The append copies each string, so the temporaries may go.
  curl_slist* list = nullptr;
  for (const auto& [name, value] : requestHeaders_)
    list = curl_slist_append(list, value.empty() ? (name + ";").c_str() : (name + ": " + value).c_str());
  // Waiting for "100 Continue" before a POST body only adds a round trip.
  list = curl_slist_append(list, "Expect:");
  // Curl uses the list throughout the transfer without owning it, so it is kept for the destructor
  // to free.
  headerList_ = list;
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

  std::shared_ptr<WebTransfers> transfers = WebTransfers::Of(world);
  transfers_ = transfers;
  transfers->Add(shared_from_this());
}

void WebRequest::Abort() {
  if (done_) return;
  if (auto transfers = transfers_.lock()) transfers->Remove(*this);
  Finish("aborted");
}

std::shared_ptr<WebTransfers> WebTransfers::Of(World& world) { return world.Service<WebTransfersService>().transfers; }

WebTransfers::WebTransfers() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("the HTTP library could not make its transfer set");
}

WebTransfers::~WebTransfers() {
  auto* multi = static_cast<CURLM*>(multi_);
  for (const auto& r : active_) {
    curl_multi_remove_handle(multi, static_cast<CURL*>(r->easy_));
    r->Finish("aborted");
  }
  active_.clear();
  curl_multi_cleanup(multi);
}

// Success makes active_ a co-owner of the request. A refused handle is not listed, and the request
// ends at once with curl's reason.
void WebTransfers::Add(const std::shared_ptr<WebRequest>& request) {
  const CURLMcode rc = curl_multi_add_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request->easy_));
  if (rc != CURLM_OK) {
    request->Finish(fmt::format("the request could not start: {}", curl_multi_strerror(rc)));
    return;
  }
  active_.push_back(request);
}

void WebTransfers::Remove(WebRequest& request) {
  curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(request.easy_));
  // The last owner may be this list; keep the request alive until the caller is done with it.
  auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& r) { return r.get() == &request; });
  if (it != active_.end()) {
    std::shared_ptr<WebRequest> keep = std::move(*it);
    active_.erase(it);
  }
}

// Performs whatever curl can do now, then drains its messages, since one call may complete several
// transfers.
void WebTransfers::Step() {
  if (active_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // The message is no longer valid once its handle leaves the multi set, so the handle and the
    // result are copied first.
    CURL* easy = msg->easy_handle;
    const CURLcode result = msg->data.result;
    WebRequest* r = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &r);
    curl_multi_remove_handle(multi, easy);
    auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& a) { return a.get() == r; });
    if (it == active_.end()) continue;
    // Taking over the list's ownership keeps the request, and with it the easy handle read below,
    // alive after the erase.
    std::shared_ptr<WebRequest> request = std::move(*it);
    active_.erase(it);
    // The code stays 0 when no response arrived, as after a failed connection.
    long code = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
    request->code_ = code;
    if (result != CURLE_OK) {
      std::string detail = request->errorBuffer_[0] ? request->errorBuffer_ : curl_easy_strerror(result);
      if (request->tooLarge_)
        detail = fmt::format("the response body is larger than {} bytes", request->maxBodyBytes);
      else if (result == CURLE_OPERATION_TIMEDOUT)
        detail = "timed out: " + detail;
      else if (result == CURLE_TOO_MANY_REDIRECTS)
        detail = fmt::format("more than {} redirects: {}", WebRequest::kMaxRedirects, detail);
      request->Finish(detail);
    } else if (code >= 400) {
      // An error status such as 404 is a completed transfer for curl, so it is turned into an
      // error here. The body and headers stay readable.
      request->Finish(request->statusLine_.empty() ? fmt::format("HTTP error {}", code) : request->statusLine_);
    } else {
      request->Finish("");
    }
  }
}

}  // namespace engine
