/*
 * Runs tasks on a worker thread by due time rather than posting order, and stops that worker under
 * a pending wait. One test sleeps past the longest delay and waits for idle before reading what
 * the tasks wrote; the other stops the thread while its task is still seconds away.
 */
#include "platform/ads/ad_callback_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace zv::platform {
namespace {

using namespace std::chrono_literals;

TEST(AdCallbackThreadTest, RunsTasksOffTheCallerThreadInDueOrder) {
  AdCallbackThread thread;
  std::vector<int> order;
  std::atomic<bool> offCaller{true};
  const auto caller = std::this_thread::get_id();
  // Posted first but due 60 ms later, so it has to land behind the two immediate tasks, which keep
  // their posting order.
  thread.Post([&] { order.push_back(3); }, 0.06);
  thread.Post([&] { order.push_back(1); });
  thread.Post([&] {
    order.push_back(2);
    if (std::this_thread::get_id() == caller) offCaller = false;
  });
  std::this_thread::sleep_for(100ms);
  // The vector has no lock, so it is read after the worker has reported idle.
  ASSERT_TRUE(thread.WaitIdle(2s));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(offCaller);
}

TEST(AdCallbackThreadTest, StopWhileWaitingForALaterTaskEndsAtOnceAndDropsIt) {
  for (int round = 0; round < 20; ++round) {
    std::atomic<bool> ran{false};
    const auto started = std::chrono::steady_clock::now();
    {
      AdCallbackThread thread;
      thread.Post([&] { ran = true; }, 5.0);
      // Let the thread settle into its wait for the task, then stop under it.
      std::this_thread::sleep_for(1ms);
      thread.Stop();
      thread.Post([&] { ran = true; });  // after Stop: refused
    }
    // The task was due after 5 s; ending within 1 s shows that Stop did not wait it out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    EXPECT_FALSE(ran);
  }
}

}  // namespace
}  // namespace zv::platform
