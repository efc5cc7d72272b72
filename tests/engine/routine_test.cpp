/*
 * Runs coroutine routines on a headless engine and checks when they resume, what ends them and how
 * they nest. StartRoutine runs a body up to its first wait, and the scheduler then resumes it
 * during later frames once the awaited thing is ready. A routine is tied to a host component, or
 * to none when the host is null, and ends for good with that host. The small coroutines here write
 * through raw pointers into locals of the test, so those locals must outlive the last resume.
 */
#include "engine/routine/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/headless_driver.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace zv {
namespace {

struct Host : Component {};

Routine Steps(std::vector<std::string>* log) {
  log->push_back("start");
  co_await NextFrame();
  log->push_back("frame");
  co_await WaitSeconds(0.1);
  log->push_back("end");
}

// Takes the wait by value, so that it lives in the coroutine frame and survives the suspension.
// This lets one helper serve timed waits, conditions and shared pointers.
template <typename W>
Routine AwaitThenFlag(W wait, bool* flag) {
  co_await wait;
  *flag = true;
}

// Counts once on starting and once per frame after that, so a routine alive for n frames shows n +
// 1 ticks.
Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame();
  }
}

class RoutineTest : public ::testing::Test {
 protected:
  // The host sits under an extra holder node, so a test can deactivate a parent without touching
  // the scene root.
  void SetUp() override {
    hostNode = driver.scene().root()->CreateChild("holder")->CreateChild("host");
    host = hostNode->AddComponent<Host>();
  }
  HeadlessDriver driver;
  Node* hostNode = nullptr;
  Host* host = nullptr;
};

TEST_F(RoutineTest, StartRunsTheBodyAtOnceUpToItsFirstWait) {
  std::vector<std::string> log;
  RoutineHandle h = StartRoutine(host, Steps(&log));
  EXPECT_EQ(log, (std::vector<std::string>{"start"}));
  EXPECT_TRUE(h.running());
  driver.RunFrames(1);
  EXPECT_EQ(log.back(), "frame");
  // The wait began in frame 1, so frames 2 to 6 add up to only 0.083 s and the log must not grow.
  driver.RunFrames(5);
  EXPECT_EQ(log.size(), 2u);
  driver.RunFrames(1);  // 0.1 s is six frames after the wait began
  EXPECT_EQ(log.back(), "end");
  EXPECT_FALSE(h.running());
}

enum class Clock { Game, Real, Frames };

struct ClockCase {
  const char* name;
  Clock clock;
  double seconds;  // frames for Clock::Frames
  double timeScale;
  int framesToResume;  // -1: never within 240 frames
};

class RoutineClockTest : public RoutineTest, public ::testing::WithParamInterface<ClockCase> {};

// Counts the frames until the awaited clock lets the routine go on. The limit of 240 keeps a wait
// on frozen game time from looping for ever; such a case is reported as -1.
TEST_P(RoutineClockTest, WaitFollowsItsClock) {
  const ClockCase& c = GetParam();
  driver.SetTimeScale(c.timeScale);
  bool done = false;
  switch (c.clock) {
    case Clock::Game:
      StartRoutine(host, AwaitThenFlag(WaitSeconds(c.seconds), &done));
      break;
    case Clock::Real:
      StartRoutine(host, AwaitThenFlag(WaitRealSeconds(c.seconds), &done));
      break;
    case Clock::Frames:
      StartRoutine(host, AwaitThenFlag(WaitFrames(static_cast<int>(c.seconds)), &done));
      break;
  }
  int frames = 0;
  while (!done && frames < 240) {
    driver.RunFrames(1);
    ++frames;
  }
  EXPECT_EQ(done ? frames : -1, c.framesToResume);
}

// At half speed a frame adds 1/120 s of game time, so 0.5 s takes 60 frames. Real waits ignore the
// scale and stay at 30 frames. Waits of zero length still give up one frame.
INSTANTIATE_TEST_SUITE_P(Clocks, RoutineClockTest,
                         ::testing::Values(ClockCase{"GameHalfSecond", Clock::Game, 0.5, 1.0, 30},
                                           ClockCase{"GameAtHalfSpeed", Clock::Game, 0.5, 0.5, 60},
                                           ClockCase{"GameFrozen", Clock::Game, 0.5, 0.0, -1},
                                           ClockCase{"RealWhileFrozen", Clock::Real, 0.5, 0.0, 30},
                                           ClockCase{"RealAtDoubleSpeed", Clock::Real, 0.5, 2.0,
                                                     30},
                                           ClockCase{"ZeroWaitsOneFrame", Clock::Game, 0.0, 1.0, 1},
                                           ClockCase{"FramesWhileFrozen", Clock::Frames, 3, 0.0, 3},
                                           ClockCase{"NoFramesWaitsOne", Clock::Frames, 0, 1.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, WaitUntilChecksAtOnceAndThenEveryFrame) {
  // The condition already holds, so the body runs to its end inside StartRoutine without a frame
  // being run.
  bool flag = false, ready = true;
  StartRoutine(host, AwaitThenFlag(WaitUntil([&] { return ready; }), &flag));
  EXPECT_TRUE(flag);
  flag = false;
  ready = false;
  StartRoutine(host, AwaitThenFlag(WaitUntil([&] { return ready; }), &flag));
  driver.RunFrames(3);
  EXPECT_FALSE(flag);
  ready = true;
  driver.RunFrames(1);
  EXPECT_TRUE(flag);
}

struct HostCase {
  const char* name;
  std::function<void(Node*, Host*)> end;
};

class RoutineHostTest : public RoutineTest, public ::testing::WithParamInterface<HostCase> {};

TEST_P(RoutineHostTest, RoutineOfAGoneHostNeverResumes) {
  int ticks = 0;
  RoutineHandle h = StartRoutine(host, Forever(&ticks));
  driver.RunFrames(2);
  ASSERT_EQ(ticks, 3);
  // Some cases destroy the node or the component, after which the raw pointers must not be used;
  // the handles read empty instead and guard the steps below.
  Handle<Node> node(hostNode);
  Handle<Host> component(host);
  GetParam().end(hostNode, host);
  EXPECT_FALSE(h.running());
  driver.RunFrames(3);
  // Coming back to life does not bring the routine back.
  if (node) node->SetActive(true);
  if (node && node->parent()) node->parent()->SetActive(true);
  if (component) component->SetEnabled(true);
  driver.RunFrames(3);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(h.running());
}

// Each case ends the host in another way. The last one leaves node and component alive and enabled
// and stops only the routines.
INSTANTIATE_TEST_SUITE_P(
    Hosts, RoutineHostTest,
    ::testing::Values(
        HostCase{"NodeDeactivated", [](Node* n, Host*) { n->SetActive(false); }},
        HostCase{"ParentDeactivated", [](Node* n, Host*) { n->parent()->SetActive(false); }},
        HostCase{"ComponentDisabled", [](Node*, Host* h) { h->SetEnabled(false); }},
        HostCase{"ComponentDestroyed",
                 [](Node*, Host* h) { Engine::Instance().scene().DestroyImmediate(h); }},
        HostCase{"NodeDestroyed",
                 [](Node* n, Host*) { Engine::Instance().scene().DestroyImmediate(n); }},
        HostCase{"HandleStopped", [](Node*, Host* h) { StopAllRoutines(h); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, DeferredDestroyStopsAtTheEndOfTheFrame) {
  int ticks = 0;
  RoutineHandle h = StartRoutine(host, Forever(&ticks));
  // The destroy is carried out at the end of the next frame, so the routine gets one more tick
  // after the one it made on starting.
  Scene::Destroy(hostNode);
  EXPECT_TRUE(h.running());
  driver.RunFrames(1);  // still alive during this frame's routine phase
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(h.running());
  driver.RunFrames(2);
  EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, StopByHandleAndStopAllKeepOtherHosts) {
  Host* other = driver.scene().root()->CreateChild("other")->AddComponent<Host>();
  int a = 0, b = 0, c = 0;
  RoutineHandle ha = StartRoutine(host, Forever(&a));
  StartRoutine(host, Forever(&b));
  RoutineHandle hc = StartRoutine(other, Forever(&c));
  StopRoutine(ha);
  driver.RunFrames(1);
  StopAllRoutines(host);
  driver.RunFrames(2);
  // One tick comes from starting, the rest from frames: a is stopped before any frame, b after
  // one, and c on the other host lives through three.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 4);
  EXPECT_TRUE(hc.running());
}

TEST_F(RoutineTest, InactiveHostRefusesToStart) {
  Log::SetQuiet(true);
  // StartRoutine turns the routine down before its body runs, so not even the first tick is
  // counted.
  hostNode->SetActive(false);
  int ticks = 0;
  RoutineHandle h = StartRoutine(host, Forever(&ticks));
  Log::SetQuiet(false);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(ticks, 0);
}

// With frames at 0 it finishes without suspending, which lets the parent go on within the same
// call.
Routine Child(std::vector<std::string>* log, int frames) {
  log->push_back("child");
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  log->push_back("child done");
}

// The last entry carries the frame number, which shows in which frame the parent went on after its
// child.
Routine Parent(std::vector<std::string>* log, int childFrames) {
  log->push_back("parent");
  co_await Child(log, childFrames);
  log->push_back("parent " + std::to_string(Engine::Instance().time().frameCount));
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndParentGoesOnInTheSameFrame) {
  std::vector<std::string> log;
  StartRoutine(host, Parent(&log, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child", "child done", "parent 0"}));
  log.clear();
  StartRoutine(host, Parent(&log, 2));
  // The child waits for two frames and ends in frame 2. The parent also logs 2, so no extra frame
  // passes between them.
  driver.RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child", "child done", "parent 2"}));
}

TEST_F(RoutineTest, StoppingTheParentStopsTheNestedRoutine) {
  std::vector<std::string> log;
  RoutineHandle h = StartRoutine(host, Parent(&log, 5));
  driver.RunFrames(1);
  // The child still has four waits left here. Stopping the outer handle must end it too, or "child
  // done" would appear during the next ten frames.
  h.Stop();
  driver.RunFrames(10);
  EXPECT_EQ(log, (std::vector<std::string>{"parent", "child"}));
  EXPECT_EQ(RoutineScheduler::Instance().runningCount(), 0u);
}

Routine WaitFor(RoutineHandle other, bool* flag) {
  co_await other;
  *flag = true;
}

TEST_F(RoutineTest, AwaitingAnotherRoutineEndsWhenItEndsOrIsStopped) {
  int ticks = 0;
  bool flag = false;
  RoutineHandle forever = StartRoutine(host, Forever(&ticks));
  // A null host gives a routine without an owner. It sees that the other one has ended in the
  // frame after the stop.
  StartRoutine(nullptr, WaitFor(forever, &flag));
  driver.RunFrames(3);
  EXPECT_FALSE(flag);
  forever.Stop();
  driver.RunFrames(1);
  EXPECT_TRUE(flag);
}

// A const done() is all an object needs to be awaited.
struct Request {
  bool finished = false;
  bool done() const { return finished; }
};

// Awaits the caller's object by reference, so the request must stay alive until the wait is over.
// The shared pointer in the test below is held by the routine itself instead.
Routine AwaitRequest(const Request* request, bool* flag) {
  co_await *request;
  *flag = true;
}

TEST_F(RoutineTest, AnythingWithDoneCanBeAwaited) {
  Request request;
  bool flag = false;
  StartRoutine(host, AwaitRequest(&request, &flag));
  auto shared = std::make_shared<Request>();
  bool sharedFlag = false;
  StartRoutine(host, AwaitThenFlag(shared, &sharedFlag));
  driver.RunFrames(2);
  EXPECT_FALSE(flag);
  EXPECT_FALSE(sharedFlag);
  request.finished = true;
  shared->finished = true;
  driver.RunFrames(1);
  EXPECT_TRUE(flag);
  EXPECT_TRUE(sharedFlag);
}

Routine AwaitTween(TweenHandle tween, std::uint64_t* frame) {
  co_await tween;
  *frame = Engine::Instance().time().frameCount;
}

TEST_F(RoutineTest, AwaitingATweenEndsAfterItCompletes) {
  float v = 0;
  TweenHandle t = TweenFromTo(0.0f, 1.0f, 0.25, [&](float x) { v = x; });
  std::uint64_t frame = 0;
  StartRoutine(host, AwaitTween(t, &frame));
  driver.RunFrames(20);
  // The tween completes in frame 15; routines resume before tweens advance.
  EXPECT_EQ(frame, 16u);
  EXPECT_FLOAT_EQ(v, 1.0f);
}

// Destroys its host while its own body is running. The coroutine frame has to stay valid up to the
// next wait, because the line after the destroy still uses it.
Routine DestroysItsHost(Node* n, int* after) {
  co_await NextFrame();
  Engine::Instance().scene().DestroyImmediate(n);
  ++*after;  // the body runs on to its next wait, then stops
  co_await NextFrame();
  ++*after;
}

Routine StopsAll(Host* h, int* after) {
  StopAllRoutines(h);
  ++*after;
  co_await NextFrame();
  ++*after;
}

TEST_F(RoutineTest, RoutineEndingItsOwnHostStopsSafely) {
  int a = 0, b = 0;
  // The routine stops itself during its first stretch, inside StartRoutine, so b is already 1 on
  // return. The host stays usable, and the next routine can start on it.
  StartRoutine(host, StopsAll(host, &b));
  EXPECT_EQ(b, 1);
  StartRoutine(host, DestroysItsHost(hostNode, &a));
  driver.RunFrames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(RoutineScheduler::Instance().runningCount(), 0u);
}

// Throws only after a wait, so the exception comes up while the driver runs a frame and not inside
// StartRoutine.
Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ExceptionIsReportedAndEndsTheRoutine) {
  std::vector<std::string> messages;
  Log::SetQuiet(true);
  auto id = Log::Subscribe([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Exception) messages.push_back(m);
  });
  RoutineHandle h = StartRoutine(host, Throws());
  driver.RunFrames(2);
  // The subscriber refers to the local messages vector, so it has to be removed before the test
  // returns.
  Log::Unsubscribe(id);
  Log::SetQuiet(false);
  EXPECT_FALSE(h.running());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, LambdaRoutineKeepsItsCaptures) {
  std::string seen;
  std::string word = "kept";
  // The captures of a lambda coroutine live in the closure object, not in the coroutine frame. The
  // closure is a temporary here, so it must be kept until the body has finished, or word would
  // dangle after the first wait.
  StartRoutine(host, [word, &seen]() -> Routine {
    co_await NextFrame();
    seen = word;
  });
  word.clear();
  driver.RunFrames(1);
  EXPECT_EQ(seen, "kept");
}

TEST_F(RoutineTest, ResetDropsEveryRoutine) {
  int ticks = 0;
  // With no host to lose, only the reset can end this routine; the single tick is the one from
  // starting.
  StartRoutine(nullptr, Forever(&ticks));
  Engine::Instance().Reset();
  driver.RunFrames(2);
  EXPECT_EQ(ticks, 1);
}

}  // namespace
}  // namespace zv
