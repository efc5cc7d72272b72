#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace online_test {

// An HTTP/1.1 server on 127.0.0.1 serving set answers by path, one connection per
// request; it remembers which paths were asked for, in order.
class DocServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    int delayMs = 0;
  };

  DocServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 64) != 0)
      std::abort();
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }
  ~DocServer() {
    stop_ = true;
    acceptor_.join();
    ::close(listener_);
    std::lock_guard guard(lock_);
    for (auto& t : connections_) t.join();
  }
  DocServer(const DocServer&) = delete;
  DocServer& operator=(const DocServer&) = delete;

  void Set(const std::string& path, Answer answer) {
    std::lock_guard guard(lock_);
    answers_[path] = std::move(answer);
  }
  void Set(const std::string& path, std::string body) {
    Set(path, Answer{200, std::move(body), 0});
  }
  std::string Root() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return Root() + path; }
  std::vector<std::string> requests() const {
    std::lock_guard guard(lock_);
    return requests_;
  }
  int CountOf(const std::string& path) const {
    std::lock_guard guard(lock_);
    int n = 0;
    for (const auto& r : requests_) n += r == path;
    return n;
  }

 private:
  void AcceptLoop() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::lock_guard guard(lock_);
      connections_.emplace_back([this, fd] {
        Serve(fd);
        ::close(fd);
      });
    }
  }

  static void Send(int fd, std::string_view data) {
    while (!data.empty()) {
      const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
  }

  void Serve(int fd) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (stop_ || ::poll(&p, 1, 2000) <= 0) return;
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ') + 1;
    const std::string target = request.substr(start, request.find(' ', start) - start);
    const std::string path = target.substr(0, target.find('?'));
    Answer answer{404, "no such document", 0};
    {
      std::lock_guard guard(lock_);
      requests_.push_back(path);
      if (auto it = answers_.find(path); it != answers_.end()) answer = it->second;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
    while (!stop_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Send(fd, "HTTP/1.1 " + std::to_string(answer.status) +
                 " Answer\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                 std::to_string(answer.body.size()) + "\r\nConnection: close\r\n\r\n");
    Send(fd, answer.body);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread acceptor_;
  mutable std::mutex lock_;
  std::vector<std::thread> connections_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
};

}  // namespace online_test
