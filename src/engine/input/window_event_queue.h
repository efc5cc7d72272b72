#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/server_clock.h"

namespace zv {

// Takes the window's events in as they arrive and stamps each with the moment it
// happened, so that a press counts at its own time rather than at the next frame. Where
// the window system stamps its input (X11), its own time is used, mapped onto our clock;
// otherwise the moment we took the event in. Times are seconds on the steady clock.
class WindowEventQueue {
 public:
  using Clock = std::chrono::steady_clock;
  struct Stamped {
    SDL_Event event;
    double time;
  };

  WindowEventQueue();

  static double Seconds(Clock::time_point t);

  // Takes in every event waiting now.
  void Poll();
  // Takes events in as they arrive until the deadline (the frame-pacing sleep).
  void WaitUntil(Clock::time_point deadline);
  // The events taken in so far, oldest first, leaving the queue empty.
  std::vector<Stamped> Take();

 private:
  void Add(const SDL_Event& event, double arrival);
  // Asks the window system for its time now and then, so that the clocks' offset is
  // known before the first press, however late the window's own events came in.
  void SampleServerClock();

  ServerClock serverClock_;
  // The server's time of the last X input event, for the SDL event made from it next.
  enum class Source { Unset, Key, Button };
  Source pendingSource_ = Source::Unset;
  double pendingTime_ = 0.0;
  std::vector<Stamped> events_;
  std::optional<double> lastSample_;
};

}  // namespace zv
