#pragma once

#include <chrono>
#include <set>
#include <string>

namespace zv::platform {

// Spaces out the retries of a write that keeps failing (1 s, doubling up to a minute), and
// tells which failure causes are new, so each is logged once rather than on every try.
// Not locked: its owner guards it.
class WriteBackOff {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kFirstDelay = std::chrono::seconds(1);
  static constexpr Clock::duration kLongestDelay = std::chrono::seconds(60);

  // True when a write may be tried now: nothing failed, or the delay has passed.
  bool Due(Clock::time_point now) const { return !failing_ || now >= next_; }
  // Records a failure; true when its cause was not seen before.
  bool Failed(const std::string& cause, Clock::time_point now);
  void Succeeded();

  bool failing() const { return failing_; }
  Clock::duration delay() const { return delay_; }
  Clock::time_point next() const { return next_; }
  int failures() const { return failures_; }

 private:
  bool failing_ = false;
  Clock::duration delay_{0};
  Clock::time_point next_{};
  int failures_ = 0;
  std::set<std::string> causes_;
};

}  // namespace zv::platform
