/*
 * Reads the system clock as UTC ticks of 100 ns and derives local time by adding the zone's offset
 * at that moment.
 */
#include "services/date_time.h"

#include <chrono>
#include <ctime>

DateTime DateTime::UtcNow() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  auto units =
      std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(
          since);
  return {kUnixEpochTicks + units.count()};
}

DateTime DateTime::Now() {
  DateTime utc = UtcNow();
  std::int64_t unixSeconds = (utc.ticks - kUnixEpochTicks) / kTicksPerSecond;
  return {utc.ticks + LocalOffsetSeconds(unixSeconds) * kTicksPerSecond};
}

std::int64_t DateTime::LocalOffsetSeconds(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // Seconds east of UTC, so 28800 for UTC+8; the failure case above makes local time equal UTC.
  return local.tm_gmtoff;
}
