/*
 * Runs posted tasks on one dedicated thread, ordered by due time. Post and Stop change the shared
 * state under lock_ and signal wake_, on which Run sleeps until a task is due; Run signals idle_
 * when nothing is due, which is what WaitIdle waits for. Tasks run with the lock released, so they
 * may call Post themselves.
 */
#include "platform/ads/ad_callback_thread.h"

#include <exception>

#include "engine/core/log.h"

namespace zv::platform {

AdCallbackThread::AdCallbackThread() {
  thread_ = std::thread(&AdCallbackThread::Run, this);
  id_ = thread_.get_id();
}

AdCallbackThread::~AdCallbackThread() {
  Stop();
}

void AdCallbackThread::Post(Task task, double delaySeconds) {
  auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                std::chrono::duration<double>(delaySeconds > 0 ? delaySeconds : 0));
  {
    std::lock_guard lock(lock_);
    // A task posted after Stop is dropped silently.
    if (stopping_) return;
    tasks_.emplace(due, std::move(task));
  }
  wake_.notify_all();
}

bool AdCallbackThread::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(lock_);
  // The time is taken once, so tasks that fall due during the wait do not prolong it.
  auto now = Clock::now();
  return idle_.wait_for(lock, timeout, [&] {
    return stopping_ || (!running_ && (tasks_.empty() || tasks_.begin()->first > now));
  });
}

void AdCallbackThread::Stop() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
    tasks_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  if (thread_.joinable()) {
    // A task may call Stop, and a thread cannot join itself, so it is detached instead.
    if (onThisThread())
      thread_.detach();
    else
      thread_.join();
  }
}

void AdCallbackThread::Run() {
  std::unique_lock lock(lock_);
  while (!stopping_) {
    if (tasks_.empty()) {
      idle_.notify_all();
      wake_.wait(lock);
      continue;
    }
    auto next = tasks_.begin();
    if (next->first > Clock::now()) {
      idle_.notify_all();
      // A copy: the wait reads the time again after waking, when Stop may have dropped
      // the task it belongs to.
      const Clock::time_point due = next->first;
      wake_.wait_until(lock, due);
      continue;
    }
    // The task leaves the map before the lock is released, so Stop can clear the map meanwhile;
    // running_ tells WaitIdle that work is still under way.
    Task task = std::move(next->second);
    tasks_.erase(next);
    running_ = true;
    lock.unlock();
    // A listener's exception must not end the SDK's thread (and with it the process).
    try {
      task();
    } catch (const std::exception& e) {
      zv::Log::Report(zv::LogType::Exception, e.what(), {});
    } catch (...) {
      zv::Log::Report(zv::LogType::Exception, "unknown exception", {});
    }
    lock.lock();
    running_ = false;
  }
  idle_.notify_all();
}

}  // namespace zv::platform
