/*
 * Checks the dispatcher that carries work between threads: main actions run during frames, async
 * actions on one worker thread. Tests add a dispatcher to the scene, queue actions through it or
 * through the static Invoke calls, and run frames until the effects show. The later tests dispose
 * the dispatcher with work queued, from inside an action and under fire from another thread.
 * Without a dispatcher the Invoke calls throw std::logic_error.
 */
#include <atomic>
#include <stdexcept>

#include "sdk_test_env.h"

namespace sdktest {
namespace {

using ThreadManagerTest = SdkTest;

// A frame runs at most five actions, so twelve are done in steps of 5, 5 and 2, and the fourth
// frame finds nothing. The running totals are 5, 10, 12 and 12.
TEST_F(ThreadManagerTest, MainActionsRunFivePerFrameInOrder) {
  ThreadManager* dispatcher = AddDispatcher();
  std::vector<int> ran;
  for (int i = 0; i < 12; ++i) dispatcher->MainFunction([&ran, i] { ran.push_back(i); });
  std::vector<std::size_t> perFrame;
  for (int frame = 0; frame < 4; ++frame) {
    Frame();
    perFrame.push_back(ran.size());
  }
  EXPECT_EQ(perFrame, (std::vector<std::size_t>{5, 10, 12, 12}));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(ran[i], i);
}

// Both ways in must fail with the same message, since callers on other threads rely on the
// exception to learn that there is no dispatcher.
TEST_F(ThreadManagerTest, InvokeWithoutDispatcherFails) {
  for (auto invoke : {&ThreadManager::InvokeMain, &ThreadManager::InvokeAsync}) {
    try {
      invoke([] {});
      ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& e) {
      EXPECT_STREQ(e.what(), "未实例化Loom对象");
    }
  }
  EXPECT_FALSE(ThreadManager::IsAlive());
}

TEST_F(ThreadManagerTest, SecondDispatcherLeavesTheFirstInCharge) {
  LogRecorder log;
  ThreadManager* first = AddDispatcher();
  Frame();
  ThreadManager* second = AddDispatcher();
  Frame();
  EXPECT_EQ(ThreadManager::instance(), first);
  // Destroying the stray one must not tear down the one in charge; it had no worker of
  // its own to end.
  zv::Scene::Destroy(second->node());
  Frame();
  EXPECT_EQ(ThreadManager::instance(), first);
  EXPECT_EQ(log.Count("Thread Done"), 0);
  std::atomic<bool> ran{false};
  // Shows that the first dispatcher's worker still takes jobs after the stray one is gone.
  ThreadManager::InvokeAsync([&] { ran = true; });
  EXPECT_TRUE(FramesUntil([&] { return ran.load(); }));
  ThreadManager::Dispose();
  // The line is counted right after the call, so Dispose must not return before the worker has
  // ended.
  EXPECT_EQ(log.Count("Thread Done"), 1);
}

// Comparing each thread id with the first shows that a single worker runs the actions, which is
// what keeps them in order.
TEST_F(ThreadManagerTest, AsyncActionsRunInOrderOnTheWorker) {
  AddDispatcher();
  std::mutex lock;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 20; ++i)
    ThreadManager::InvokeAsync([&, i] {
      std::lock_guard guard(lock);
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  ASSERT_TRUE(FramesUntil([&] {
    std::lock_guard guard(lock);
    return order.size() == 20;
  }));
  std::lock_guard guard(lock);
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(order[i], i);
    EXPECT_NE(threads[i], std::this_thread::get_id());
    EXPECT_EQ(threads[i], threads[0]);
  }
}

TEST_F(ThreadManagerTest, WorkerHandsResultsBackToTheMainThread) {
  AddDispatcher();
  std::atomic<bool> done{false};
  std::thread::id ranOn;
  ThreadManager::InvokeAsync([&] {
    int result = 6 * 7;
    // result is copied because it is a local of the worker action, which may be over before the
    // main thread runs this one.
    ThreadManager::InvokeMain([&, result] {
      EXPECT_EQ(result, 42);
      ranOn = std::this_thread::get_id();
      done = true;
    });
  });
  ASSERT_TRUE(FramesUntil([&] { return done.load(); }));
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// An action leaves the queue before it can throw, so it is not run again, and those behind it wait
// for the next run. Calling DoFunction directly lets the exception out: 1 has run and 3 is still
// queued.
TEST_F(ThreadManagerTest, ThrowingActionLeavesTheRestQueued) {
  ThreadManager* dispatcher = AddDispatcher();
  std::vector<int> ran;
  dispatcher->MainFunction([&] { ran.push_back(1); });
  dispatcher->MainFunction([] { throw std::runtime_error("boom"); });
  dispatcher->MainFunction([&] { ran.push_back(3); });
  EXPECT_THROW(dispatcher->DoFunction(), std::runtime_error);
  EXPECT_EQ(ran, std::vector<int>{1});
  EXPECT_TRUE(ThreadManager::IsAlive());
  // Through the frame loop the exception is reported and the game goes on.
  LogRecorder log;
  dispatcher->MainFunction([] { throw std::runtime_error("again"); });
  // This frame runs the waiting 3 first and then the action that throws.
  Frame();
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(log.Count("again"), 1);
}

// The action is queued but no frame runs before Dispose, so it must be dropped, and the frame
// afterwards must not bring it back.
TEST_F(ThreadManagerTest, DisposeDropsQueuedWorkAndTheInstance) {
  ThreadManager* dispatcher = AddDispatcher();
  Frame();
  bool ran = false;
  dispatcher->MainFunction([&] { ran = true; });
  EXPECT_TRUE(ThreadManager::IsAlive());
  LogRecorder log;
  ThreadManager::Dispose();
  EXPECT_EQ(ThreadManager::instance(), nullptr);
  EXPECT_FALSE(ThreadManager::IsAlive());
  EXPECT_EQ(log.Count("Thread Done"), 1);
  Frame();
  EXPECT_FALSE(ran);
  EXPECT_THROW(ThreadManager::InvokeMain([] {}), std::logic_error);
}

// Dispose is called from an action the dispatcher is running at that moment, so it must not wait
// for that action or go on using its queue afterwards.
TEST_F(ThreadManagerTest, MainActionMayDisposeTheDispatcher) {
  AddDispatcher();
  std::atomic<bool> disposed{false};
  ThreadManager::InvokeAsync([&] {
    ThreadManager::InvokeMain([&] {
      ThreadManager::Dispose();
      disposed = true;
    });
  });
  ASSERT_TRUE(FramesUntil([&] { return disposed.load(); }));
  EXPECT_EQ(ThreadManager::instance(), nullptr);
}

// Four threads queue 50 actions of each sort, 400 in all. The 200 main ones need at least 40
// frames at five per frame.
TEST_F(ThreadManagerTest, ManyThreadsEnqueueSafely) {
  AddDispatcher();
  std::atomic<int> count{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < 4; ++t)
    producers.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        ThreadManager::InvokeMain([&] { ++count; });
        ThreadManager::InvokeAsync([&] { ++count; });
      }
    });
  for (auto& p : producers) p.join();
  EXPECT_TRUE(FramesUntil([&] { return count.load() == 400; }));
}

// The producer keeps calling across the moment of disposal. Each call must either be accepted or
// throw std::logic_error, and the test goes on only after at least one refusal.
TEST_F(ThreadManagerTest, OtherThreadsMayKeepInvokingWhileTheDispatcherGoesAway) {
  AddDispatcher();
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  std::thread producer([&] {
    while (!stop) {
      try {
        ThreadManager::InvokeMain([] {});
        ThreadManager::InvokeAsync([] {});
      } catch (const std::logic_error&) {
        ++refused;
      }
    }
  });
  Frames(3);
  ThreadManager::Dispose();
  while (refused == 0) std::this_thread::yield();
  stop = true;
  producer.join();
  EXPECT_EQ(ThreadManager::instance(), nullptr);
  EXPECT_FALSE(ThreadManager::IsAlive());
}

}  // namespace
}  // namespace sdktest
