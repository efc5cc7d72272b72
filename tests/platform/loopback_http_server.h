#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zv::test {

// A small HTTP/1.1 server on 127.0.0.1 with a fixed set of answers, each showing one way
// a real server behaves (or misbehaves). Every connection is answered on its own thread
// and closed after one response. Paths:
//   /ok                 200 "hello"
//   /missing, /fail     404, 500 with a short body
//   /bytes?n=N          200 with N bytes (Content-Length)
//   /chunked?n=N        200 with N bytes in chunks, no length announced
//   /drop               announces 1000 bytes, sends 10, closes
//   /slow               announces 1000 bytes, trickles one every 100 ms
//   /delay?ms=M         200 with the path as body after M ms
//   /to-file            302 to a file:// URL
class LoopbackHttpServer {
 public:
  LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 256) != 0) {
      std::abort();
    }
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  ~LoopbackHttpServer() {
    stop_ = true;
    acceptor_.join();
    ::close(listener_);
    std::lock_guard guard(lock_);
    for (auto& t : connections_) t.join();
  }

  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  int requestsServed() const { return served_; }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard guard(lock_);
      connections_.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  static long Query(std::string_view target, std::string_view key) {
    const std::string needle = std::string(key) + "=";
    const std::size_t at = target.find(needle);
    if (at == std::string_view::npos) return 0;
    return std::strtol(std::string(target.substr(at + needle.size())).c_str(), nullptr, 10);
  }

  static std::string Body(std::size_t n) {
    std::string body(n, '\0');
    for (std::size_t i = 0; i < n; ++i) body[i] = static_cast<char>('a' + i % 26);
    return body;
  }

  bool Send(int fd, std::string_view data) {
    while (!data.empty()) {
      ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  void Respond(int fd, int status, std::string_view reason, std::string_view body,
               std::string_view extraHeaders = {}) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                       "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n";
    if (Send(fd, head)) Send(fd, body);
  }

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (stop_ || ::poll(&p, 1, 2000) <= 0) return;
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    ++served_;
    const std::size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    const std::string path = target.substr(0, target.find('?'));

    if (path == "/ok") {
      Respond(fd, 200, "OK", "hello");
    } else if (path == "/fail") {
      Respond(fd, 500, "Internal Server Error", "broken");
    } else if (path == "/bytes") {
      Respond(fd, 200, "OK", Body(static_cast<std::size_t>(Query(target, "n"))));
    } else if (path == "/chunked") {
      if (!Send(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n"))
        return;
      std::size_t left = static_cast<std::size_t>(Query(target, "n"));
      char size[32];
      while (left > 0) {
        const std::size_t n = std::min<std::size_t>(left, 16384);
        std::snprintf(size, sizeof size, "%zx\r\n", n);
        if (!Send(fd, size) || !Send(fd, Body(n)) || !Send(fd, "\r\n")) return;
        left -= n;
      }
      Send(fd, "0\r\n\r\n");
    } else if (path == "/drop") {
      Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n0123456789");
    } else if (path == "/slow") {
      if (!Send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\n")) return;
      for (int i = 0; i < 1000 && !stop_; ++i) {
        if (!Send(fd, "x")) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    } else if (path == "/delay") {
      const auto until =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(Query(target, "ms"));
      while (!stop_ && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Respond(fd, 200, "OK", target);
    } else if (path == "/to-file") {
      Respond(fd, 302, "Found", "", "Location: file:///etc/hostname\r\n");
    } else {
      Respond(fd, 404, "Not Found", "no such page");
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread acceptor_;
  std::mutex lock_;
  std::vector<std::thread> connections_;
};

}  // namespace zv::test
