#include "services/thread_manager.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/scene.h"

namespace {

// Guards the instance pointer, so other threads never enqueue on a dispatcher that the
// main thread is disposing of.
std::mutex gInstanceLock;
ThreadManager* gInstance = nullptr;

constexpr const char* kNoInstance = "未实例化Loom对象";

void ReportException(const char* what) {
  zv::Log::Report(zv::LogType::Exception, what, {});
}

}  // namespace

ThreadManager::ThreadManager() : queues_(std::make_shared<Queues>()) {}

ThreadManager::~ThreadManager() {
  {
    std::lock_guard lock(gInstanceLock);
    if (gInstance == this) gInstance = nullptr;
  }
  ThreadStop();
}

ThreadManager* ThreadManager::instance() {
  std::lock_guard lock(gInstanceLock);
  return gInstance;
}

void ThreadManager::Awake() {
  {
    std::lock_guard lock(gInstanceLock);
    if (gInstance) return;
    gInstance = this;
  }
  ThreadStart();
}

void ThreadManager::Update() {
  // An action's exception ends this frame's pass, as an exception in any Update would;
  // it is reported, and the frame goes on.
  try {
    DoFunction();
  } catch (const std::exception& e) {
    ReportException(e.what());
  } catch (...) {
    ReportException("unknown exception");
  }
}

void ThreadManager::OnDestroy() {
  // Only the dispatcher in charge tears the dispatcher down; a stray second one must not.
  if (instance() == this) Dispose();
}

void ThreadManager::ThreadStart() {
  ThreadStop();
  std::uint64_t generation;
  {
    std::lock_guard lock(queues_->lock);
    generation = ++queues_->generation;
  }
  thread = std::thread(&ThreadManager::WorkerLoop, queues_, generation);
}

void ThreadManager::ThreadStop() {
  if (!thread.joinable()) return;
  bool onWorker;
  {
    std::lock_guard lock(queues_->lock);
    ++queues_->generation;
    onWorker = queues_->workerId == std::this_thread::get_id();
  }
  queues_->wake.notify_all();
  // A worker stopping itself cannot wait for itself; it ends after its current action.
  if (onWorker)
    thread.detach();
  else
    thread.join();
}

void ThreadManager::AsyncFunction(Action action) {
  {
    std::lock_guard lock(queues_->lock);
    queues_->asyncQueue.push_back(std::move(action));
  }
  queues_->wake.notify_one();
}

void ThreadManager::MainFunction(Action action) {
  std::lock_guard lock(queues_->lock);
  queues_->mainQueue.push_back(std::move(action));
}

void ThreadManager::InvokeAsync(Action action) {
  std::lock_guard lock(gInstanceLock);
  if (!gInstance) throw std::logic_error(kNoInstance);
  gInstance->AsyncFunction(std::move(action));
}

void ThreadManager::InvokeMain(Action action) {
  std::lock_guard lock(gInstanceLock);
  if (!gInstance) throw std::logic_error(kNoInstance);
  gInstance->MainFunction(std::move(action));
}

bool ThreadManager::IsAlive() {
  std::lock_guard lock(gInstanceLock);
  if (!gInstance) return false;
  std::lock_guard queueLock(gInstance->queues_->lock);
  return !gInstance->queues_->asyncQueue.empty() || !gInstance->queues_->mainQueue.empty();
}

void ThreadManager::Dispose() {
  ThreadManager* self;
  {
    std::lock_guard lock(gInstanceLock);
    self = gInstance;
    if (!self) return;
    gInstance = nullptr;
    std::lock_guard queueLock(self->queues_->lock);
    self->queues_->asyncQueue.clear();
    self->queues_->mainQueue.clear();
  }
  // Outside the instance lock: a worker action may be waiting on it in InvokeMain.
  self->ThreadStop();
  zv::Scene::Destroy(self);
}

void ThreadManager::DoFunction() {
  bool onWorker;
  {
    std::lock_guard lock(queues_->lock);
    onWorker = queues_->workerId == std::this_thread::get_id();
  }
  if (onWorker) {
    Action action;
    {
      std::lock_guard lock(queues_->lock);
      if (queues_->asyncQueue.empty()) return;
      action = std::move(queues_->asyncQueue.front());
      queues_->asyncQueue.pop_front();
    }
    action();
    return;
  }
  RunMainActions();
}

void ThreadManager::RunMainActions() {
  for (std::int32_t i = 0; i < doUpdate; ++i) {
    Action action;
    {
      std::lock_guard lock(queues_->lock);
      if (queues_->mainQueue.empty()) return;
      action = std::move(queues_->mainQueue.front());
      queues_->mainQueue.pop_front();
    }
    action();
  }
}

void ThreadManager::WorkerLoop(std::shared_ptr<Queues> queues, std::uint64_t generation) {
  {
    std::lock_guard lock(queues->lock);
    queues->workerId = std::this_thread::get_id();
  }
  while (RunOneAsync(*queues, generation)) {
  }
  zv::Log::Info("Thread Done");
}

bool ThreadManager::RunOneAsync(Queues& queues, std::uint64_t generation) {
  Action action;
  {
    std::unique_lock lock(queues.lock);
    // Blocks instead of polling; order and one action per pass are kept.
    queues.wake.wait(lock,
                     [&] { return queues.generation != generation || !queues.asyncQueue.empty(); });
    if (queues.generation != generation) return false;
    action = std::move(queues.asyncQueue.front());
    queues.asyncQueue.pop_front();
  }
  // An escaping exception would end the whole process from this thread; it is reported
  // as an exception instead and the worker carries on.
  try {
    action();
  } catch (const std::exception& e) {
    ReportException(e.what());
  } catch (...) {
    ReportException("unknown exception");
  }
  return true;
}
