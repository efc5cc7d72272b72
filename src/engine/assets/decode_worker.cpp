#include "engine/assets/decode_worker.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace zv {
namespace {

class Worker {
 public:
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      jobs_.clear();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  void Add(std::function<void()> job) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      jobs_.push_back(std::move(job));
      if (started_ && !thread_.joinable()) StartThread();
    }
    wake_.notify_one();
  }
  void Start() {
    {
      std::lock_guard lock(mutex_);
      if (started_ || stopping_) return;
      started_ = true;
      if (!jobs_.empty()) StartThread();
    }
    wake_.notify_one();
  }
  bool OnWorker() {
    std::lock_guard lock(mutex_);
    return thread_.joinable() && std::this_thread::get_id() == id_;
  }

 private:
  // Called with the mutex held.
  void StartThread() {
#if defined(__GLIBC__)
    // Pictures are decoded here and let go on the main thread. glibc keeps what a thread
    // frees in the heap it came from, which would hold every picture's pixels twice over a
    // run; buffers from a quarter of a megabyte up get mappings of their own instead,
    // which go back to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    thread_ = std::thread([this] { Loop(); });
    id_ = thread_.get_id();
  }
  void Loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  bool started_ = false;
  std::thread thread_;
  std::thread::id id_;
};

Worker& Instance() {
  static Worker worker;
  return worker;
}

}  // namespace

void DecodeWorker::Run(std::function<void()> job) {
  Instance().Add(std::move(job));
}

void DecodeWorker::FirstFrameDrawn() {
  Instance().Start();
}

bool DecodeWorker::OnWorker() {
  return Instance().OnWorker();
}

}  // namespace zv
