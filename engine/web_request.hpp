#pragma once
// Web requests (HTTP GET and POST) that never block the frame: Send starts the transfer, the
// world advances every transfer a little at the start of each frame, and isDone() turns true
// once the answer, an error or the time-out has come. Read the results on the main thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;
class WebTransfers;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  static std::shared_ptr<WebRequest> Get(std::string url);
  // The body goes out as it is; "Content-Type" is form data unless a header says otherwise.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Settings, read by Send.
  int timeoutSeconds = kDefaultTimeoutSeconds;
  size_t maxBodyBytes = kDefaultMaxBodyBytes;
  void SetRequestHeader(std::string_view name, std::string_view value);

  // Starts the transfer on the world's transfers; a request is sent once.
  void Send(World& world);
  // Drops a transfer still under way; it ends with the error "aborted".
  void Abort();

  bool isDone() const { return done_; }
  // Empty on success; a network error, a time-out or an HTTP error status otherwise.
  const std::string& error() const { return error_; }
  int64_t responseCode() const { return code_; }
  const std::string& text() const { return body_; }
  // The headers of the last response (after redirects), by name as the server wrote it.
  const std::map<std::string, std::string>& responseHeaders() const { return headers_; }
  const std::string& url() const { return url_; }

  static constexpr int kDefaultTimeoutSeconds = 60;
  static constexpr size_t kDefaultMaxBodyBytes = 8u << 20;
  static constexpr long kMaxRedirects = 5;

 private:
  friend class WebTransfers;
  WebRequest(std::string method, std::string url, std::string body);
  void Finish(std::string error);
  static size_t OnBody(char* data, size_t size, size_t n, void* self);
  static size_t OnHeader(char* data, size_t size, size_t n, void* self);

  std::string method_, url_, requestBody_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  void* easy_ = nullptr;     // CURL*
  void* headerList_ = nullptr;  // curl_slist*
  std::weak_ptr<WebTransfers> transfers_;
  bool sent_ = false, done_ = false, tooLarge_ = false;
  std::string error_, body_, statusLine_;
  int64_t code_ = 0;
  std::map<std::string, std::string> headers_;
  char errorBuffer_[256] = {};
};

// The transfers of one world, advanced once per frame; ended with the world.
class WebTransfers : public std::enable_shared_from_this<WebTransfers> {
 public:
  static std::shared_ptr<WebTransfers> Of(World& world);
  WebTransfers();
  ~WebTransfers();
  WebTransfers(const WebTransfers&) = delete;
  WebTransfers& operator=(const WebTransfers&) = delete;

  // Moves every transfer on without waiting; finished ones turn done.
  void Step();
  size_t active() const { return active_.size(); }

 private:
  friend class WebRequest;
  void Add(const std::shared_ptr<WebRequest>& request);
  void Remove(WebRequest& request);

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<WebRequest>> active_;
};

}  // namespace engine
