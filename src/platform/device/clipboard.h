#pragma once

#include <string>
#include <string_view>

namespace zv::platform {

// The system clipboard while a window is open; headless, a clipboard of the process
// (so automation and tests can read back what the game copied).
class Clipboard {
 public:
  static void SetText(std::string_view text);
  static std::string GetText();
};

}  // namespace zv::platform
