#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "loopback_listener.h"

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
  int port() const { return listener_.port(); }
  std::string Url(std::string_view path) const { return listener_.Root() + std::string(path); }
  int requestsServed() const { return served_; }

 private:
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

  static bool Send(int fd, std::string_view data) { return LoopbackListener::Send(fd, data); }

  static void Respond(int fd, int status, std::string_view reason, std::string_view body,
                      std::string_view extraHeaders = {}) {
    std::string head = "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                       "\r\nContent-Length: " + std::to_string(body.size()) +
                       "\r\nConnection: close\r\n" + std::string(extraHeaders) + "\r\n";
    if (Send(fd, head)) Send(fd, body);
  }

  void Serve(int fd, const std::string& target) {
    ++served_;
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
      for (int i = 0; i < 1000 && !listener_.stopping(); ++i) {
        if (!Send(fd, "x")) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    } else if (path == "/delay") {
      const auto until =
          std::chrono::steady_clock::now() + std::chrono::milliseconds(Query(target, "ms"));
      while (!listener_.stopping() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      Respond(fd, 200, "OK", target);
    } else if (path == "/to-file") {
      Respond(fd, 302, "Found", "", "Location: file:///etc/hostname\r\n");
    } else {
      Respond(fd, 404, "Not Found", "no such page");
    }
  }

  std::atomic<int> served_{0};
  // Last, so that its connections end before the members they use.
  LoopbackListener listener_{[this](int fd, const std::string& target) { Serve(fd, target); }};
};

}  // namespace zv::test
