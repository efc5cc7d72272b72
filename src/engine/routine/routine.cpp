/*
 * Starts and stops coroutines through the one RoutineScheduler and decides at each co_await
 * whether the coroutine parks or runs on. The awaiters reach the routine's shared state through
 * its promise and record there what it waits for; returning true leaves it suspended, returning
 * false continues it at once. The state is held weakly, so it is locked before each use.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"
#include "engine/routine/routine_scheduler.h"
#include "engine/runtime/engine.h"

namespace zv {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (coro_) coro_.destroy();
    // Emptying other keeps its destructor from destroying the same coroutine frame again.
    coro_ = std::exchange(other.coro_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (coro_) coro_.destroy();
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    // Rethrows the exception in flight to sort it by type; once caught, the coroutine goes on to
    // its final suspend point.
    throw;
  } catch (const std::exception& e) {
    Log::Report(LogType::Exception, fmt::format("routine failed: {}", e.what()), {});
  } catch (...) {
    Log::Report(LogType::Exception, "routine failed with an unknown exception", {});
  }
}

bool RoutineHandle::running() const {
  auto s = state_.lock();
  return s && s->running();
}

void RoutineHandle::Stop() {
  if (auto s = state_.lock()) RoutineScheduler::Instance().Stop(*s);
}

RoutineHandle StartRoutine(Component* host, Routine routine) {
  return RoutineScheduler::Instance().Start(host, std::move(routine));
}

void StopRoutine(RoutineHandle& handle) {
  handle.Stop();
}

void StopAllRoutines(Component* host) {
  RoutineScheduler::Instance().StopAll(host);
}

namespace detail {

RoutineHandle StartKeeping(Component* host, Routine routine, std::shared_ptr<void> keepAlive) {
  return RoutineScheduler::Instance().Start(host, std::move(routine), std::move(keepAlive));
}

Wait MakeTimeWait(WaitKind kind, double seconds) {
  const Time& t = Engine::Instance().time();
  Wait w;
  w.kind = kind;
  w.frame = t.frameCount;
  // An absolute deadline: 1.5 seconds asked for at clock 10 gives 11.5.
  w.until = (kind == WaitKind::GameTime ? t.time : t.unscaledTime) + seconds;
  return w;
}

// Counts below 1 act as 1. At frame 10, a wait of 1 stores 10 and ends at frame 11; a wait of 3
// stores 12 and ends at 13.
Wait MakeFrameWait(int frames) {
  Wait w;
  w.kind = WaitKind::Frame;
  // Ready once frameCount passes w.frame.
  w.frame =
      Engine::Instance().time().frameCount + static_cast<std::uint64_t>(std::max(frames, 1) - 1);
  return w;
}

Wait MakeConditionWait(std::function<bool()> condition) {
  Wait w;
  w.kind = WaitKind::Condition;
  w.condition = std::move(condition);
  return w;
}

bool WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto state = h.promise().state.lock();
  if (!state || !state->running()) return true;  // stopped: the scheduler drops it
  // An empty condition, or one that already holds, continues without parking.
  if (wait.kind == WaitKind::Condition && (!wait.condition || wait.condition())) return false;
  state->wait = std::move(wait);
  return true;
}

bool ChildAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto parent = h.promise().state.lock();
  if (!parent || !parent->running()) return true;
  auto child_state = RoutineScheduler::Instance().StartChild(*parent, std::move(child));
  // Checked again because the parent may have been stopped during StartChild; it must then stay
  // suspended.
  if (!parent->running()) return true;
  if (!child_state || !child_state->running()) return false;
  parent->child = child_state;
  parent->wait = {};
  parent->wait.kind = WaitKind::Routine;
  parent->wait.routine = child_state;
  // Both directions are linked: the parent records its child, and the child lists who waits for
  // it.
  child_state->waiters.push_back(parent);
  return true;
}

}  // namespace detail

bool RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
  auto self = h.promise().state.lock();
  if (!self || !self->running()) return true;
  auto other = target.state_.lock();
  if (!other || !other->running()) return false;
  if (other == self) {
    Log::Error("a routine cannot wait for itself");
    return false;
  }
  self->wait = {};
  self->wait.kind = detail::WaitKind::Routine;
  self->wait.routine = other;
  other->waiters.push_back(self);
  return true;
}

}  // namespace zv
