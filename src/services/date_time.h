#pragma once

#include <cstdint>

// A calendar date-time as 100-nanosecond ticks counted from 0001-01-01 00:00:00 of the
// clock it was read from (local wall-clock time for Now()). Save time stamps and the
// timestamp utilities are defined on this scale.
struct DateTime {
  std::int64_t ticks = 0;

  static constexpr std::int64_t kTicksPerSecond = 10'000'000;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  // The current local date-time.
  static DateTime Now();
  // The current date-time in UTC.
  static DateTime UtcNow();
  // The device's offset of local time from UTC at the given Unix second, in seconds.
  static std::int64_t LocalOffsetSeconds(std::int64_t unixSeconds);

  constexpr bool operator==(const DateTime&) const = default;
};
