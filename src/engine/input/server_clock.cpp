#include "engine/input/server_clock.h"

#include <algorithm>

namespace zv {

namespace {

// The server counts whole milliseconds: an event stamped t happened within [t, t + 1).
constexpr double kHalfTick = 0.0005;

}  // namespace

double ServerClock::ServerSeconds(std::uint32_t serverMs) const {
  // A signed difference, so that a count that wrapped since the base still reads right.
  const auto ms = static_cast<std::int32_t>(serverMs - *baseServerMs_);
  return static_cast<double>(ms) / 1000.0;
}

void ServerClock::Observe(std::uint32_t serverMs, double arrival) {
  if (!baseServerMs_) {
    baseServerMs_ = serverMs;
    baseLocal_ = arrival;
    offset_ = arrival;
    return;
  }
  // Re-base now and then, long before the signed difference could overflow (24 days).
  if (arrival - baseLocal_ > 3600.0) {
    const double shift = ServerSeconds(serverMs);
    baseServerMs_ = serverMs;
    baseLocal_ = arrival;
    offset_ += shift;
  }
  offset_ = std::min(offset_, arrival - ServerSeconds(serverMs));
}

double ServerClock::ToLocal(std::uint32_t serverMs, double arrival) {
  Observe(serverMs, arrival);
  return std::min(arrival, offset_ + ServerSeconds(serverMs) + kHalfTick);
}

}  // namespace zv
