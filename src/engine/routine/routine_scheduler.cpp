/*
 * Moves started coroutines from one wait to the next and frees their frames when they end. Launch
 * takes over a frame, lists its state and runs it at once through Resume; from then on Tick polls
 * Ready and resumes those whose wait is over. Finish destroys a frame unless it is executing, when
 * it just marks the state and Resume calls it again after the suspension. Finished entries stay
 * listed until Compact, which does nothing during Tick so that indices hold.
 */
#include "engine/routine/routine_scheduler.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "engine/scene/component.h"

namespace zv {

namespace detail {
// Comparing the epoch as well as the pointer ends routines from an earlier life of the same
// component: one started at epoch 3 is invalid once lifeEpoch() gives 4.
bool RoutineState::HostValid() const {
  if (!hasHost) return true;
  const Component* c = host.get();
  return c && c->lifeEpoch() == hostEpoch;
}
}  // namespace detail

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler scheduler;
  return scheduler;
}

RoutineHandle RoutineScheduler::Start(Component* host, Routine routine,
                                      std::shared_ptr<void> keepAlive) {
  if (!routine.valid()) return {};
  if (host && (!host->alive() || !host->node() || !host->node()->activeInHierarchy())) {
    Log::Errorf("cannot start a routine on an inactive or destroyed component of node '{}'",
                host->node() ? host->node()->name() : std::string());
    return {};
  }
  std::uint32_t epoch = host ? host->lifeEpoch() : 0;
  return RoutineHandle(
      Launch(host, host != nullptr, epoch, std::move(routine), std::move(keepAlive)));
}

std::shared_ptr<detail::RoutineState> RoutineScheduler::StartChild(detail::RoutineState& parent,
                                                                   Routine routine) {
  // The child takes the parent's stored epoch, not the host's current one, so both become invalid
  // together.
  return Launch(parent.host.get(), parent.hasHost, parent.hostEpoch, std::move(routine));
}

std::shared_ptr<detail::RoutineState> RoutineScheduler::Launch(Component* host, bool hasHost,
                                                               std::uint32_t epoch, Routine routine,
                                                               std::shared_ptr<void> keepAlive) {
  auto coro = routine.Release();
  if (!coro) return nullptr;
  auto state = std::make_shared<detail::RoutineState>();
  state->coro = coro;
  state->hasHost = hasHost;
  state->host.Reset(host);
  state->hostEpoch = epoch;
  state->keepAlive = std::move(keepAlive);
  if (host) host->hostsRoutines_ = true;
  coro.promise().state = state;
  routines_.push_back(state);
  Resume(state);
  return state;
}

bool RoutineScheduler::Ready(const detail::RoutineState& s) const {
  const Time& t = Engine::Instance().time();
  // A small tolerance keeps sums of 1/60 s steps from missing an exact deadline.
  constexpr double kEpsilon = 1e-9;
  const detail::Wait& w = s.wait;
  switch (w.kind) {
    case detail::WaitKind::None:
      return true;
    case detail::WaitKind::GameTime:
      // The frame test applies even when the deadline has passed, so a zero-second wait cannot end
      // before frameCount exceeds w.frame.
      return t.frameCount > w.frame && t.time + kEpsilon >= w.until;
    case detail::WaitKind::RealTime:
      return t.frameCount > w.frame && t.unscaledTime + kEpsilon >= w.until;
    case detail::WaitKind::Frame:
      return t.frameCount > w.frame;
    case detail::WaitKind::Condition:
      return !w.condition || w.condition();
    case detail::WaitKind::Routine: {
      auto other = w.routine.lock();
      return !other || !other->running();
    }
  }
  return true;
}

void RoutineScheduler::Resume(std::shared_ptr<detail::RoutineState> s) {
  if (s->executing || s->finished || !s->coro) return;
  // Cleared before resuming, because the body can set its next wait while it runs.
  s->wait = {};
  s->child.reset();
  s->executing = true;
  s->coro.resume();
  s->executing = false;
  // Read before Finish, which sets finished and empties coro. A routine stopped during its own
  // last step is not completed, so its waiters are left for Tick to release.
  bool completed = s->coro.done() && !s->finished;
  if (s->coro.done() || !s->running()) Finish(*s);
  if (!completed) return;
  // Whoever waited for this routine goes on in the same frame.
  auto waiters = std::move(s->waiters);
  for (auto& w : waiters) {
    auto waiter = w.lock();
    if (!waiter || !waiter->running() || waiter->wait.kind != detail::WaitKind::Routine) continue;
    if (waiter->wait.routine.lock() == s) Resume(waiter);
  }
}

void RoutineScheduler::Finish(detail::RoutineState& s) {
  s.finished = true;
  dirty_ = true;
  if (s.executing) return;  // the frame goes once it suspends
  // The handle is emptied before destroy() because destructors of the frame's locals can lead back
  // here; a second call then finds nothing to destroy.
  if (s.coro) std::exchange(s.coro, {}).destroy();
  // Stop may compact and so release s itself, which is why the child moves to a local and s is not
  // used afterwards.
  if (auto child = std::move(s.child)) Stop(*child);
}

void RoutineScheduler::Stop(detail::RoutineState& state) {
  if (state.finished && !state.coro) return;
  Finish(state);
  Compact();
}

void RoutineScheduler::StopAll(const Component* host) {
  if (!host) return;
  // Copy: finishing a routine can start or stop others.
  auto all = routines_;
  for (auto& s : all)
    if (s->hasHost && s->host.get() == host) Finish(*s);
  Compact();
}

void RoutineScheduler::OnHostStopped(const Component* host) {
  StopAll(host);
}

void RoutineScheduler::Tick() {
  ticking_ = true;
  // Fixing the count leaves routines started during this pass for the next one: with 3 listed, a
  // fourth added by the first is not visited.
  const std::size_t count = routines_.size();
  for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
    std::shared_ptr<detail::RoutineState> s = routines_[i];
    if (s->finished) {
      if (s->coro && !s->executing) Finish(*s);
      continue;
    }
    if (!s->HostValid()) {
      Finish(*s);
      continue;
    }
    if (!s->executing && Ready(*s)) Resume(s);
  }
  ticking_ = false;
  Compact();
}

void RoutineScheduler::Clear() {
  auto all = routines_;
  for (auto& s : all) Finish(*s);
  Compact();
}

void RoutineScheduler::Compact() {
  if (!dirty_ || ticking_) return;
  // An entry that still has a frame stays, since Finish has yet to destroy it.
  std::erase_if(routines_, [](const std::shared_ptr<detail::RoutineState>& s) {
    return s->finished && !s->coro;
  });
  dirty_ = false;
}

std::size_t RoutineScheduler::runningCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(),
                    [](const std::shared_ptr<detail::RoutineState>& s) { return s->running(); }));
}

}  // namespace zv
