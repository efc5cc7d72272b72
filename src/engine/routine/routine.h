#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/object.h"

namespace zv {

class Component;
class RoutineHandle;

namespace detail {
struct RoutineState;
}

// A resumable routine on C++20 coroutines. A function returning Routine may co_await
// the waits below; it does nothing until StartRoutine runs it, at once, up to its first
// wait. Later steps are resumed by the engine once per frame, before tweens advance.
//
//   zv::Routine Blink(Node* n) {
//     n->SetActive(false);
//     co_await zv::WaitSeconds(0.5);
//     n->SetActive(true);
//   }
//   zv::StartRoutine(this, Blink(node));
class Routine {
 public:
  struct promise_type;
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : coro_(std::exchange(other.coro_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(coro_); }

 private:
  friend class RoutineScheduler;
  explicit Routine(CoroutineHandle h) : coro_(h) {}
  CoroutineHandle Release() { return std::exchange(coro_, {}); }
  CoroutineHandle coro_{};
};

// A weak reference to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  // True until the routine ends, is stopped, or its host is destroyed or deactivated.
  bool running() const;
  bool done() const { return !running(); }
  explicit operator bool() const { return running(); }
  void Stop();
  void Reset() { state_.reset(); }

 private:
  friend class RoutineScheduler;
  friend struct RoutineAwaiter;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  std::weak_ptr<detail::RoutineState> state_;
};

// Starts a routine owned by host: it runs at once up to its first wait and stops for
// good when host is destroyed or deactivated. A null host means the routine belongs to
// no component and lives until it ends, is stopped, or the engine is reset. A host that
// is gone or not active in the scene refuses the routine (logged, empty handle).
RoutineHandle StartRoutine(Component* host, Routine routine);
// Starts a coroutine lambda, keeping the lambda (and so its captures) alive for as long
// as the routine runs. A capturing lambda must be started this way: called in place,
// `StartRoutine(host, [this] () -> Routine { ... }())`, its captures die with the
// temporary while the routine still uses them.
template <typename F>
requires std::is_invocable_r_v<Routine, F&> RoutineHandle StartRoutine(Component* host, F body);
void StopRoutine(RoutineHandle& handle);
void StopAllRoutines(Component* host);

// ---- waits ----

// Seconds of game time (stops while the time scale is 0). Zero or less waits one frame.
struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
};
// Seconds of real time, whatever the time scale.
struct WaitRealSeconds {
  explicit WaitRealSeconds(double s) : seconds(s) {}
  double seconds;
};
// Resumes in the next frame.
struct NextFrame {};
// Resumes once this many frames have begun, whatever the time scale (1 or less: the
// next frame).
struct WaitFrames {
  explicit WaitFrames(int n) : frames(n) {}
  int frames;
};
// Resumes once the condition holds (checked at once and then once per frame).
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};
// Resumes once the condition stops holding.
struct WaitWhile {
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
};

// Anything with a `bool done() const` can be awaited (tween handles, routine handles,
// web requests); so can a pointer or smart pointer to one.
template <typename T>
concept Waitable = requires(const T& t) {
  { t.done() } -> std::convertible_to<bool>;
};
template <typename T>
concept WaitablePointer = requires(const T& p) {
  { (*p).done() } -> std::convertible_to<bool>;
  { static_cast<bool>(p) } -> std::convertible_to<bool>;
};

namespace detail {

RoutineHandle StartKeeping(Component* host, Routine routine, std::shared_ptr<void> keepAlive);

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frame, Condition, Routine };

struct Wait {
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  std::uint64_t frame = 0;
  std::function<bool()> condition;
  std::weak_ptr<RoutineState> routine;
};

Wait MakeTimeWait(WaitKind kind, double seconds);
Wait MakeFrameWait(int frames = 1);
Wait MakeConditionWait(std::function<bool()> condition);

// Suspends the routine on a wait; resumes at once when the wait is already over.
struct WaitAwaiter {
  Wait wait;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

// Starts a nested routine on the same host and waits for it; stopping the outer routine
// stops the nested one.
struct ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

}  // namespace detail

// Waits for another started routine to end (finished or stopped).
struct RoutineAwaiter {
  RoutineHandle target;
  bool await_ready() const noexcept { return false; }
  bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
  void await_resume() const noexcept {}
};

struct Routine::promise_type {
  std::weak_ptr<detail::RoutineState> state;

  Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;

  detail::WaitAwaiter await_transform(WaitSeconds w) {
    return {detail::MakeTimeWait(detail::WaitKind::GameTime, w.seconds)};
  }
  detail::WaitAwaiter await_transform(WaitRealSeconds w) {
    return {detail::MakeTimeWait(detail::WaitKind::RealTime, w.seconds)};
  }
  detail::WaitAwaiter await_transform(NextFrame) { return {detail::MakeFrameWait()}; }
  detail::WaitAwaiter await_transform(WaitFrames w) { return {detail::MakeFrameWait(w.frames)}; }
  detail::WaitAwaiter await_transform(WaitUntil w) {
    return {detail::MakeConditionWait(std::move(w.condition))};
  }
  detail::WaitAwaiter await_transform(WaitWhile w) {
    return {detail::MakeConditionWait([c = std::move(w.condition)] { return !c || !c(); })};
  }
  detail::ChildAwaiter await_transform(Routine&& child) { return {std::move(child)}; }
  RoutineAwaiter await_transform(const RoutineHandle& h) { return {h}; }
  // The awaited object outlives the suspension: a named object by the caller's
  // guarantee, a temporary because it lives to the end of the full expression.
  template <Waitable T>
  requires(!std::same_as<std::remove_cvref_t<T>, RoutineHandle>) detail::WaitAwaiter
      await_transform(const T& waitable) {
    const T* p = &waitable;
    return {detail::MakeConditionWait([p] { return static_cast<bool>(p->done()); })};
  }
  template <WaitablePointer P>
  requires(!Waitable<P>) detail::WaitAwaiter await_transform(const P& pointer) {
    const P* p = &pointer;
    return {detail::MakeConditionWait(
        [p] { return !static_cast<bool>(*p) || static_cast<bool>((**p).done()); })};
  }
};

template <typename F>
requires std::is_invocable_r_v<Routine, F&> RoutineHandle StartRoutine(Component* host, F body) {
  auto keep = std::make_shared<F>(std::move(body));
  Routine routine = (*keep)();
  return detail::StartKeeping(host, std::move(routine), std::move(keep));
}

}  // namespace zv
