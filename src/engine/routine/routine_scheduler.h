#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"

namespace zv {

namespace detail {

struct RoutineState {
  Routine::CoroutineHandle coro{};
  Handle<Component> host;
  bool hasHost = false;
  std::uint32_t hostEpoch = 0;
  Wait wait;
  bool executing = false;
  bool finished = false;
  // The nested routine this one is waiting for (started by co_await Routine).
  std::shared_ptr<RoutineState> child;
  // Routines waiting for this one to end; resumed as soon as it finishes its body.
  std::vector<std::weak_ptr<RoutineState>> waiters;
  std::shared_ptr<void> keepAlive;

  bool HostValid() const;
  bool running() const { return !finished && HostValid(); }
};

}  // namespace detail

// Keeps every started routine and resumes the waiting ones once per frame (the engine
// calls Tick in its after-update phase, before tweens advance).
class RoutineScheduler {
 public:
  static RoutineScheduler& Instance();

  // keepAlive is held until the routine ends (the lambda a routine was made from).
  RoutineHandle Start(Component* host, Routine routine, std::shared_ptr<void> keepAlive = {});
  // Starts a routine nested in parent (same host; stops with parent).
  std::shared_ptr<detail::RoutineState> StartChild(detail::RoutineState& parent, Routine routine);
  void Stop(detail::RoutineState& state);
  void StopAll(const Component* host);
  // Called by the scene when a component that hosts routines is disabled or destroyed.
  void OnHostStopped(const Component* host);

  void Tick();
  // Drops every routine without resuming it (engine reset).
  void Clear();

  std::size_t runningCount() const;

 private:
  RoutineScheduler() = default;
  std::shared_ptr<detail::RoutineState> Launch(Component* host, bool hasHost, std::uint32_t epoch,
                                               Routine routine,
                                               std::shared_ptr<void> keepAlive = {});
  bool Ready(const detail::RoutineState& s) const;
  void Resume(std::shared_ptr<detail::RoutineState> s);
  void Finish(detail::RoutineState& s);
  void Compact();

  std::vector<std::shared_ptr<detail::RoutineState>> routines_;
  bool ticking_ = false;
  bool dirty_ = false;
};

}  // namespace zv
