#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests of the game's web requests. Each path answers
// as its route says; every request it got is kept for the test to read.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct HttpRequestSeen {
  std::string method, path, body;
  std::map<std::string, std::string> headers;  // names in lower case
};

struct HttpAnswer {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  double delaySeconds = 0;   // waits before answering (cut short when the server stops)
  size_t repeatBody = 1;     // the body sent this many times, for enormous answers
};

class LoopbackHttpServer {
 public:
  using Route = std::function<HttpAnswer(const HttpRequestSeen&)>;
  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  void On(std::string path, Route route);
  void On(std::string path, HttpAnswer answer);
  // "http://127.0.0.1:PORT" followed by the path.
  std::string Url(std::string_view path) const;
  std::vector<HttpRequestSeen> Seen() const;

  // An address on the loopback where nothing listens: connecting is refused.
  static std::string RefusedUrl();

 private:
  void Serve();
  void Handle(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  bool stopping_ = false;
  mutable std::mutex mutex_;
  std::map<std::string, Route> routes_;
  std::vector<HttpRequestSeen> seen_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace testing_support
