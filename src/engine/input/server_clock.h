#pragma once

#include <cstdint>
#include <optional>

namespace zv {

// Maps the window system's own event times (milliseconds on the server's clock, wrapping
// at 2^32) onto our clock (seconds). The offset between the clocks is the smallest gap
// seen between an event's server time and the moment we took it in: every delay in
// delivery only makes the gap larger, so the smallest one is the nearest to the clocks'
// true offset.
class ServerClock {
 public:
  // Notes an event the server stamped serverMs that we took in at arrival.
  void Observe(std::uint32_t serverMs, double arrival);
  // When, on our clock, an event the server stamped serverMs happened; never later than
  // its arrival. Observes the event first.
  double ToLocal(std::uint32_t serverMs, double arrival);

 private:
  // Server time at the reference point, and the reference on our clock, so that the
  // wrapping millisecond count is only ever compared over short spans.
  std::optional<std::uint32_t> baseServerMs_;
  double baseLocal_ = 0.0;
  // Seconds from a server time (as seconds past baseServerMs_) to our clock.
  double offset_ = 0.0;

  double ServerSeconds(std::uint32_t serverMs) const;
};

}  // namespace zv
