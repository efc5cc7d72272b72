#pragma once

#include <string_view>

namespace zv {

// An opt-in record of when the game holds each press and release to have happened, for
// measuring input timing from outside: with ZORVANE_PRESS_LOG set to a file, one line per
// press or release is appended there,
//   <what> <which> <clock>
// e.g. "key-down space 5123.456789012" or "pointer-up 0 5123.501234567", where clock is
// seconds on the steady clock (CLOCK_MONOTONIC). Without the variable nothing is written.
class PressLog {
 public:
  static bool enabled();
  static void Write(std::string_view what, std::string_view which, double clock);
};

}  // namespace zv
