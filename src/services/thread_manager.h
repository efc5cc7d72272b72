#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/scene/component.h"

// The main-thread dispatcher: one background worker with its queue, and a queue drained
// on the main thread at most `doUpdate` actions per frame. Code running on other threads
// (the advertising SDK's callbacks) reaches game state only through InvokeMain.
class ThreadManager : public zv::Component {
 public:
  using Action = std::function<void()>;

  static constexpr std::int32_t doUpdate = 5;

  ThreadManager();
  ~ThreadManager() override;

  // The one live dispatcher; nullptr before creation and after disposal. Only for the
  // main thread: other threads go through InvokeAsync / InvokeMain.
  static ThreadManager* instance();

  void ThreadStart();
  void ThreadStop();
  void AsyncFunction(Action action);
  void MainFunction(Action action);

  // Throw std::logic_error "未实例化Loom对象" when no dispatcher exists. Safe from any thread.
  static void InvokeAsync(Action action);
  static void InvokeMain(Action action);
  // True when a dispatcher exists and either queue holds an action.
  static bool IsAlive();
  // Drops both queues, stops the worker and destroys the dispatcher.
  static void Dispose();

  // One dispatch pass: on the worker one async action, on any other thread up to
  // doUpdate main-thread actions. An action's exception leaves the pass; the actions
  // still queued stay queued.
  void DoFunction();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Shared with the worker thread, so a worker that is told to stop from inside one of
  // its own actions can finish that action after the component is gone.
  struct Queues {
    std::mutex lock;
    std::condition_variable wake;
    std::deque<Action> asyncQueue;
    std::deque<Action> mainQueue;
    std::uint64_t generation = 0;  // a worker runs while this equals its own value
    std::thread::id workerId;
  };

  static void WorkerLoop(std::shared_ptr<Queues> queues, std::uint64_t generation);
  static bool RunOneAsync(Queues& queues, std::uint64_t generation);
  void RunMainActions();

  std::shared_ptr<Queues> queues_;
  std::thread thread;
};
