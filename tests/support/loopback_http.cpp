/*
 * Runs a small threaded web server on the loopback. One thread accepts connections and hands each
 * to a worker, which reads the request, records it, looks up its route and sends the answer.
 * Routes, recorded requests and the stop flag are shared between these threads and the test under
 * one mutex. Destruction raises the flag and joins the threads before the listening socket is
 * closed.
 */
#include "support/loopback_http.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testing_support {

namespace {

int BindLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("loopback server: no socket");
  int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free port, so servers running side by side don't collide; the
  // chosen number is read back below.
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    throw std::runtime_error("loopback server: cannot bind");
  }
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string Trim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? "" : s.substr(i);
}

// One send may take only part of the data, so it repeats with the rest. MSG_NOSIGNAL turns a
// connection closed by the client into a false result instead of a SIGPIPE that would end the test
// process.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    data.remove_prefix(size_t(n));
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

}  // namespace

// Listening starts before the thread does, so a client may connect as soon as the constructor
// returns; its connection waits in the backlog.
LoopbackHttpServer::LoopbackHttpServer() {
  listenFd_ = BindLoopback(port_);
  ::listen(listenFd_, 16);
  acceptor_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  // The acceptor is joined first because it alone adds workers; after that the list can be walked
  // without the lock.
  acceptor_.join();
  for (std::thread& t : workers_) t.join();
  ::close(listenFd_);
}

void LoopbackHttpServer::On(std::string path, Route route) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[std::move(path)] = std::move(route);
}

void LoopbackHttpServer::On(std::string path, HttpAnswer answer) {
  On(std::move(path), [answer](const HttpRequestSeen&) { return answer; });
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

std::vector<HttpRequestSeen> LoopbackHttpServer::Seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

std::string LoopbackHttpServer::RefusedUrl() {
  int port = 0;
  int fd = BindLoopback(port);
  ::close(fd);  // bound but never listening, then closed: nothing answers there
  return "http://127.0.0.1:" + std::to_string(port) + "/";
}

void LoopbackHttpServer::Serve() {
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    pollfd p{listenFd_, POLLIN, 0};
    // The 20 ms timeout brings the loop back to the stop flag even when no client connects.
    if (::poll(&p, 1, 20) <= 0) continue;
    int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    workers_.emplace_back([this, fd] {
      Handle(fd);
      ::close(fd);
    });
  }
}

void LoopbackHttpServer::Handle(int fd) {
  std::string in;
  char buf[4096];
  size_t headEnd = std::string::npos;
  while ((headEnd = in.find("\r\n\r\n")) == std::string::npos) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    in.append(buf, size_t(n));
  }
  HttpRequestSeen req;
  size_t lineEnd = in.find("\r\n");
  const std::string requestLine = in.substr(0, lineEnd);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4, "/a".
  size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
  req.method = requestLine.substr(0, sp1);
  req.path = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
  // Each pass takes one header line. The last one ends exactly at headEnd, so the next start lies
  // past it and the loop stops.
  for (size_t at = lineEnd + 2; at < headEnd;) {
    size_t end = in.find("\r\n", at);
    const std::string line = in.substr(at, end - at);
    if (size_t colon = line.find(':'); colon != std::string::npos)
      req.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
    at = end + 2;
  }
  size_t length = req.headers.count("content-length") ? std::stoul(req.headers["content-length"]) : 0;
  // Body bytes may have arrived together with the head; only the remainder up to Content-Length is
  // still read.
  req.body = in.substr(headEnd + 4);
  while (req.body.size() < length) {
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    req.body.append(buf, size_t(n));
  }

  // The route is copied out so that it runs without the lock; a handler may therefore call On or
  // Seen itself without deadlocking.
  Route route;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    seen_.push_back(req);
    // Routes match without the query: "/a?x=1" finds "/a", while the recorded path keeps the
    // query.
    std::string path = req.path.substr(0, req.path.find('?'));
    auto it = routes_.find(path);
    if (it != routes_.end()) route = it->second;
  }
  HttpAnswer answer = route ? route(req) : HttpAnswer{404, "no such path", {}, 0, 1};
  // The delay is slept in 10 ms slices so that a stopping server does not wait for it to finish.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(answer.delaySeconds);
  while (std::chrono::steady_clock::now() < until) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + Reason(answer.status) + "\r\n";
  for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
  // The length covers all repeats: a 1000-byte body sent 3 times announces 3000. The body is sent
  // piece by piece and never built whole in memory.
  head += "Content-Length: " + std::to_string(answer.body.size() * answer.repeatBody) + "\r\nConnection: close\r\n\r\n";
  if (!SendAll(fd, head)) return;
  for (size_t i = 0; i < answer.repeatBody; ++i) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) return;
    }
    if (!SendAll(fd, answer.body)) return;
  }
}

}  // namespace testing_support
