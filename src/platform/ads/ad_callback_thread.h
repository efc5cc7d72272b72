#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace zv::platform {

// The advertising SDK's own thread: runs posted tasks when they fall due, one at a time,
// in due order (posting order for equal times).
class AdCallbackThread {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;

  AdCallbackThread();
  ~AdCallbackThread();
  AdCallbackThread(const AdCallbackThread&) = delete;
  AdCallbackThread& operator=(const AdCallbackThread&) = delete;

  void Post(Task task, double delaySeconds = 0.0);
  // Waits until every task posted so far that is due by now has run; false on timeout.
  bool WaitIdle(std::chrono::milliseconds timeout);
  // Drops pending tasks and joins the thread (the running task, if any, finishes first).
  void Stop();
  bool onThisThread() const { return std::this_thread::get_id() == id_; }

 private:
  void Run();

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::multimap<Clock::time_point, Task> tasks_;
  bool stopping_ = false;
  bool running_ = false;
  std::thread::id id_;
  std::thread thread_;
};

}  // namespace zv::platform
