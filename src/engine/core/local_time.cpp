/*
 * Formats the current wall-clock time in the local zone; text that needs over 63 characters comes
 * back empty.
 */
#include "engine/core/local_time.h"

#include <ctime>

namespace zv {

std::string LocalTimeText(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64];
  const std::size_t n = std::strftime(buffer, sizeof buffer, format, &local);
  return std::string(buffer, n);
}

}  // namespace zv
