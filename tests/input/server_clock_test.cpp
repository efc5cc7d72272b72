#include "engine/input/server_clock.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zv {
namespace {

// The server's clock runs 1000 s behind ours; events reach us after a delivery delay.
constexpr double kOffset = 1000.0;

double Arrival(std::uint32_t serverMs, double delay) {
  return kOffset + serverMs / 1000.0 + delay;
}

TEST(ServerClock, TheQuickestDeliveryFixesTheOffsetAndLateEventsKeepTheirOwnTime) {
  ServerClock clock;
  clock.Observe(100, Arrival(100, 0.004));
  clock.Observe(200, Arrival(200, 0.0002));
  clock.Observe(300, Arrival(300, 0.009));
  // An event delivered 14 ms late (taken in after a frame's drawing) counts at its own
  // time, to within the server's millisecond and the quickest delivery seen.
  const double at = clock.ToLocal(400, Arrival(400, 0.014));
  EXPECT_NEAR(at, kOffset + 0.400, 0.001);
}

TEST(ServerClock, NeverLaterThanTheArrivalAndSteadyAcrossTheWrap) {
  ServerClock clock;
  const std::uint32_t nearWrap = 0xFFFFFF00u;
  clock.Observe(nearWrap, 50.0);
  // Our first sample came late; a quicker one moves the offset back.
  EXPECT_LE(clock.ToLocal(nearWrap + 10, 50.0 + 0.010 + 0.0001), 50.0 + 0.010 + 0.0001);
  // 0x100 ms after nearWrap the count wraps to 0; 300 ms after it reads 44.
  const double wrapped = clock.ToLocal(44u, 50.300 + 0.020);
  EXPECT_NEAR(wrapped, 50.300, 0.0015);
}

}  // namespace
}  // namespace zv
