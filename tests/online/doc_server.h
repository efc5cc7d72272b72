#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/loopback_listener.h"

namespace online_test {

// An HTTP/1.1 server on 127.0.0.1 serving set answers by path, one connection per
// request; it remembers which paths were asked for, in order.
class DocServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    int delayMs = 0;
    // A file the answer waits for as well (made by the game under test at a known moment).
    std::string heldUntil = {};
  };

  // Replaces an earlier answer, so a test can serve good documents and then break one.
  void Set(const std::string& path, Answer answer) {
    std::lock_guard guard(lock_);
    answers_[path] = std::move(answer);
  }
  void Set(const std::string& path, std::string body) {
    Set(path, Answer{200, std::move(body), 0});
  }
  std::string Root() const { return listener_.Root(); }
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
  void Serve(int fd, const std::string& target) {
    const std::string path = target.substr(0, target.find('?'));
    Answer answer{404, "no such document", 0};
    {
      std::lock_guard guard(lock_);
      requests_.push_back(path);
      if (auto it = answers_.find(path); it != answers_.end()) answer = it->second;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer.delayMs);
    auto held = [&answer] {
      std::error_code ec;
      return !answer.heldUntil.empty() && !std::filesystem::exists(answer.heldUntil, ec);
    };
    while (!listener_.stopping() && (std::chrono::steady_clock::now() < until || held()))
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    using zv::test::LoopbackListener;
    LoopbackListener::Send(fd, "HTTP/1.1 " + std::to_string(answer.status) +
                                   " Answer\r\nContent-Type: application/octet-stream\r\n"
                                   "Content-Length: " +
                                   std::to_string(answer.body.size()) +
                                   "\r\nConnection: close\r\n\r\n");
    LoopbackListener::Send(fd, answer.body);
  }

  mutable std::mutex lock_;
  std::map<std::string, Answer> answers_;
  std::vector<std::string> requests_;
  // Last, so that its connections end before the members they use.
  zv::test::LoopbackListener listener_{
      [this](int fd, const std::string& target) { Serve(fd, target); }};
};

}  // namespace online_test
