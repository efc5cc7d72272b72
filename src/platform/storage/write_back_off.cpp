/*
 * Sets the retry delay of failing writes to 1, 2, 4, 8, 16, 32, then 60 seconds; a success
 * restarts the delays but keeps the failure count and known causes.
 */
#include "platform/storage/write_back_off.h"

#include <algorithm>

namespace zv::platform {

bool WriteBackOff::Failed(const std::string& cause, Clock::time_point now) {
  ++failures_;
  delay_ = failing_ ? std::min(delay_ * 2, kLongestDelay) : kFirstDelay;
  failing_ = true;
  next_ = now + delay_;
  return causes_.insert(cause).second;
}

void WriteBackOff::Succeeded() {
  failing_ = false;
  delay_ = Clock::duration{0};
}

}  // namespace zv::platform
